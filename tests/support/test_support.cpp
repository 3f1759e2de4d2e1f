/*
 * Helpers for files, child processes, captured runner messages and direct calls to built-in
 * functions. RunProgramCapture spawns a program with stdin from /dev/null and stdout and stderr
 * sent to files in a TempDir, waits for it, then reads both files back. Its environment comes from
 * EnvironmentWith. RunSelfUnderXvfb reruns this binary through it under xvfb-run. CallRegistered
 * calls AssembleRunner before every lookup.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include "base/executable_search.h"
#include "runner/assemble.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <climits>

#include <fstream>
#include <random>

#include "base/messages.h"

extern char** environ;

namespace hearth::test {

TempDir::TempDir() {
  std::random_device rd;
  // The process id plus a random number keep folders apart across concurrent test processes and
  // across TempDirs in one process.
  path_ = std::filesystem::temp_directory_path() / ("hearth_test_" + std::to_string(getpid()) + "_" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

MessageCapture::MessageCapture() {
  // The sink captures this, which is why the destructor hands SetMessageSink nullptr before the
  // object goes.
  SetMessageSink([this](std::string_view text) { messages_.emplace_back(text); });
}

MessageCapture::~MessageCapture() { SetMessageSink(nullptr); }

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes;
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  return bytes;
}


RunResult RunProgramCapture(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& extraEnv) {
  TempDir dir;
  const auto outPath = dir / "out", errPath = dir / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  // cargs and cenv point into argv and env, which must outlive the posix_spawn call.
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::vector<std::string> env = EnvironmentWith(extraEnv);
  std::vector<char*> cenv;
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  RunResult result;
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, cargs.data(), cenv.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal becomes 128 plus its number, so SIGKILL (9) gives 137; when posix_spawn fails,
    // exitCode stays -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  auto bytes = ReadFile(outPath);
  result.out.assign(bytes.begin(), bytes.end());
  bytes = ReadFile(errPath);
  result.err.assign(bytes.begin(), bytes.end());
  return result;
}

RValue CallRegistered(std::string_view name, const std::vector<RValue>& arguments, CInstance* self,
                      CInstance* other, bool checkCount) {
  AssembleRunner();
  RValue result;
  const int index = FindBuiltinFunction(name);
  if (index < 0) {
    ADD_FAILURE() << "no built-in function " << name;
    return result;
  }
  const RegisteredFunction& f = RegisteredFunctions()[static_cast<size_t>(index)];
  const int argc = static_cast<int>(arguments.size());
  if (checkCount) {
    // A negative argumentCount is never checked against the number given.
    EXPECT_TRUE(f.argumentCount < 0 || f.argumentCount == argc) << name << " takes " << f.argumentCount;
  }
  RValue slots[kMaxFunctionArguments];
  for (int i = 0; i < argc && i < kMaxFunctionArguments; ++i) slots[i] = arguments[static_cast<size_t>(i)];
  f.handler(self, other, argc, slots, result);
  return result;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Only the part before '=' is compared, so "PATH=/x" drops the inherited PATH, and the extra
    // entries come after the inherited ones.
    for (const auto& x : extra) replaced = replaced || x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

bool OnPath(const std::string& program) { return !FindOnPath(program).empty(); }

RunResult RunSelfUnderXvfb(const std::string& childFilter, const std::filesystem::path& dir,
                           const std::vector<std::string>& extraEnv, int salt) {
  char self[PATH_MAX];
  // readlink writes no terminator, hence the byte kept free for self[n].
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  self[n] = 0;
  std::vector<std::string> env{"HEARTH_XVFB_CHILD=1", "SDL_VIDEODRIVER=x11",
                               // The X libraries keep a few allocations for the life of the process.
                               std::string("LSAN_OPTIONS=suppressions=") + HEARTH_SOURCE_DIR + "/tests/lsan.supp"};
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  RunResult r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Each try moves the display within 200..899 by 7: pid 1000 with salt 0 gives 500, then 507
    // and 514.
    const std::string server = std::to_string(200 + (getpid() + attempt * 7 + salt) % 700);
    // posix_spawn does not search PATH, so /usr/bin/env finds xvfb-run.
    r = RunProgramCapture("/usr/bin/env",
                          {"xvfb-run", "-a", "-n", server, "-f", (dir / ".Xauthority").string(), "-s",
                           "-screen 0 800x600x24", self, "--gtest_filter=" + childFilter},
                          env);
    // Any nonzero exit, failing child tests included, leads to another try; the last result is
    // returned.
    if (r.exitCode == 0) break;
  }
  return r;
}

std::string HearthExecutable() {
  const char* exe = std::getenv("HEARTH_EXE");
  if (exe && *exe) return exe;
  return std::string(HEARTH_BINARY_DIR) + "/hearth";
}

}  // namespace hearth::test
