/*
 * Runs one script file headlessly for the scripting language's command line and turns the outcome
 * into a process exit status. It sets the runner to report errors on standard error without
 * aborting, builds the runner, and defines the built-in constants. If a scripts directory was
 * given, it loads and compiles every script in it. It then compiles the eval file and executes it
 * as a single temporary instance in an emptied room. The result is 0 on success, 1 on a compile or
 * run error, and 2 when a file or directory cannot be read.
 */
#include "runner/eval_mode.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "code/builtin_variables.h"
#include "code/code.h"
#include "code/code_functions.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/interpreter.h"
#include "code/scripts.h"
#include "code/variables.h"
#include "base/runner_state.h"
#include "world/instance_lists.h"
#include "runner/assemble.h"

namespace hearth {

namespace {

namespace fs = std::filesystem;

// Id of the one instance the eval code runs as, both as self and as other.
constexpr int32_t kEvalInstanceId = 100001;

// Every DIR/NAME.hsc, in name order.
bool LoadScriptDirectory(const std::string& dir) {
  std::error_code ec;
  // On a missing path or a plain file this fails with exit status 2 before anything is read.
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "hearth: --scripts %s: not a directory\n", dir.c_str());
    return false;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // The extension test is case-sensitive, so "A.HSC" is skipped. The error_code forms keep a bad
    // entry from throwing.
    if (entry.is_regular_file(ec) && entry.path().extension() == ".hsc") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    // Names sort by byte value, so "B.hsc" comes before "a.hsc". The script order therefore does
    // not depend on directory listing order.
    return a.filename().string() < b.filename().string();
  });
  std::vector<std::optional<ScriptSource>> sources;
  for (const fs::path& file : files) {
    std::string text;
    if (!ReadCodeFile(file.string(), text)) {
      std::fprintf(stderr, "hearth: cannot read %s\n", file.string().c_str());
      // One unreadable file stops the whole load, and no scripts are installed.
      return false;
    }
    // The script's name is the file stem, so "move.hsc" becomes the script "move".
    sources.push_back(ScriptSource{file.stem().string(), std::move(text)});
  }
  SetScriptsFromSources(sources);
  return true;
}

}  // namespace

int RunEvalMode(const CommandLine& commandLine) {
  RunnerState& runner = Runner();
  // The language's own command line: errors go to standard error, never to a window,
  // and one error does not stop the program by itself.
  runner.options.headless = true;
  runner.GameSettings.DisplayErrors = true;
  runner.GameSettings.WriteErrors = false;
  runner.GameSettings.AbortOnError = false;
  AssembleRunner();
  DefineBuiltinConstants();

  // Scripts are loaded and compiled before the eval file so that the eval code can call them. A
  // directory error returns 2, while a compile error returns 1.
  if (!commandLine.scriptsDir.empty()) {
    if (!LoadScriptDirectory(commandLine.scriptsDir)) return 2;
    if (!CompileScripts()) return 1;
  }
  std::string text;
  if (!ReadCodeFile(commandLine.evalFile, text)) {
    std::fprintf(stderr, "hearth: --eval %s: cannot read the file\n", commandLine.evalFile.c_str());
    return 2;
  }
  CCode code(std::move(text), false);
  if (!code.Compile()) {
    ReportError("COMPILATION ERROR in " + commandLine.evalFile + "\r" + ErrorText(), false);
    return 1;
  }
  InstanceLists& room = RoomInstances();
  // The room starts empty, so the eval instance is the only one present while the code runs.
  room.Clear();
  CInstance* self = room.Add(std::make_unique<CInstance>(kEvalInstanceId, -1));
  RValue result;
  // This clears any flag left over from setup, so that only errors from this run count.
  GetErrorState().occurred = false;
  // The game may set "error_occurred" back to 0 after an error; the run still failed.
  const int64_t reportedBefore = GetErrorState().reportedCount;
  const bool ok = ExecuteCodeReported(self, self, &code, result);
  // Output is flushed before the room is torn down and the status returned, so printed text is not
  // lost if the process ends right after.
  std::fflush(stdout);
  room.Clear();
  // This parses as (ok && count unchanged) ? 0 : 1. Any error reported during the run gives 1,
  // even when execution itself returned true.
  return ok && GetErrorState().reportedCount == reportedBefore ? 0 : 1;
}

}  // namespace hearth
