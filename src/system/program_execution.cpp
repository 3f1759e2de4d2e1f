/*
 * Starts other programs with posix_spawn, never through a shell. ExecuteProgram resolves the
 * program with ProgramFile, splits the arguments with SplitCommandLine and hands both to Spawn.
 * ExecuteShell either starts a program the same way or passes the target to xdg-open. Children
 * started without waiting are kept in RunningChildren and reaped at the start of each later Spawn.
 * CaptureProgramOutput runs a program through a pipe and waits for it.
 */
#include "system/program_execution.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "system/game_path.h"

// The spawn calls pass this, so each child gets the runner's own environment.
extern char** environ;

namespace hearth {

namespace {

// Children started without waiting; reaped whenever another program starts so that
// none lingers as a zombie.
std::vector<pid_t>& RunningChildren() {
  static std::vector<pid_t> children;
  return children;
}

void ReapFinishedChildren() {
  auto& children = RunningChildren();
  // With WNOHANG, waitpid gives 0 while a child still runs; its pid once it has exited, or -1 when
  // it is no longer a child, both drop it from the list.
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program named by a game: surrounding quotes go; a file that exists (in any
// letter case) is taken from its place, any other name is looked up in PATH.
std::string ProgramFile(std::string_view program, bool& searchPath) {
  std::string name(program);
  // E.g. "\"tool\"" becomes tool; an empty name stays empty, is marked for searching, and
  // ExecuteProgram refuses it.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  const std::string path = GamePath(name);
  // PATH is searched only for a bare name with no executable file of that name here: "tool" with
  // an executable ./Tool present becomes "./Tool", while "tool" with nothing present stays "tool".
  searchPath = !HasPathSeparator(name) && !IsExecutableFile(path);
  if (searchPath) return name;
  return HasPathSeparator(path) ? path : "./" + path;
}

bool Spawn(const std::string& file, bool searchPath, const std::vector<std::string>& words, bool wait) {
  ReapFinishedChildren();
  std::vector<std::string> argv = {file};
  argv.insert(argv.end(), words.begin(), words.end());
  std::vector<char*> cargs;
  // cargs points into argv's strings, which must stay alive until the spawn call returns.
  for (std::string& word : argv) cargs.push_back(word.data());
  cargs.push_back(nullptr);
  pid_t pid;
  const int error = searchPath ? posix_spawnp(&pid, file.c_str(), nullptr, nullptr, cargs.data(), environ)
                               : posix_spawn(&pid, file.c_str(), nullptr, nullptr, cargs.data(), environ);
  if (error != 0) return false;
  if (!wait) {
    RunningChildren().push_back(pid);
    return true;
  }
  // The wait polls every 50 ms instead of blocking and pumps SDL events when video is up, so the
  // window keeps answering. An interrupted waitpid is retried, any other failure ends the wait,
  // and the result is true either way.
  for (;;) {
    const pid_t done = waitpid(pid, nullptr, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool IsWebAddress(std::string_view text) {
  return text.find("://") != std::string_view::npos || text.starts_with("mailto:") || text.starts_with("www.");
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      size_t count = 0;
      while (i < text.size() && text[i] == '\\') {
        ++count;
        ++i;
      }
      if (i < text.size() && text[i] == '"') {
        // E.g. three backslashes before a quote give one backslash and a literal quote; two give
        // one backslash and leave the quote to open or close quoting.
        word.append(count / 2, '\\');
        if (count % 2 == 1) {
          word.push_back('"');
          ++i;
        }
      } else {
        word.append(count, '\\');
      }
      continue;
    }
    if (c == '"') {
      // Inside quotes a doubled quote is one literal quote, so "a""b" gives a"b.
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        word.push_back('"');
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    word.push_back(c);
    ++i;
  }
  // A word that was started counts even when empty, so "" alone yields one empty argument.
  if (inWord) words.push_back(std::move(word));
  return words;
}

bool ExecuteProgram(std::string_view program, std::string_view arguments, bool wait) {
  bool searchPath = false;
  const std::string file = ProgramFile(program, searchPath);
  if (file.empty()) return false;
  return Spawn(file, searchPath, SplitCommandLine(arguments), wait);
}

bool ExecuteShell(std::string_view file, std::string_view arguments) {
  if (file.empty()) return false;
  std::string target(file);
  if (!IsWebAddress(target)) {
    const std::string path = GamePath(target);
    // A local program is started without waiting, with the arguments split into words as
    // ExecuteProgram does.
    if (IsExecutableFile(path)) return ExecuteProgram(path, arguments, false);
    // For a file, the opener gets only the path as GamePath resolved it; the arguments are not
    // passed on.
    target = path;
    // The opener must not take a file name for one of its options.
    if (target.front() == '-') target = "./" + target;
  }
  // xdg-open is not waited for, so true means only that it started.
  return Spawn("xdg-open", true, {target}, false);
}

std::optional<std::string> CaptureProgramOutput(std::vector<std::string> argv) {
  if (argv.empty()) return std::nullopt;
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, and its copy of the read end is
  // closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end before reading, so read sees end of file once the child's copy
  // is gone.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A non-zero exit or death by a signal gives "", so a cancelled chooser reads as an empty
  // answer; e.g. output "/tmp/a.png\n" with exit 0 gives "/tmp/a.png".
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace hearth
