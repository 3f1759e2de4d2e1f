#include "runner/startup.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "base/game_runtime.h"
#include "code/builtin_variables.h"
#include "code/error_report.h"
#include "runner/eval_mode.h"
#include "code/function_registry.h"
#include "code/variables.h"
#include "graphics/screenshot.h"
#include "runner/command_line.h"
#include "runner/debug_window.h"
#include "runner/game_loader.h"
#include "base/executable_search.h"
#include "base/messages.h"
#include "runner/prepare_game.h"
#include "base/runner_state.h"
#include "base/secure_mode.h"
#include "base/temp_directory.h"
#include "system/program_execution.h"
#include "world/input_script.h"
#include "world/main_loop.h"
#include "runner/assemble.h"

namespace hearth {

namespace {

void OnSignal(int sig) {
  // The temporary directory must not outlive the process, whatever ends it. The signal
  // may interrupt code that holds the allocator's lock, so nothing here allocates.
  RemoveTempDirectoryFromSignal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallCleanup() {
  std::atexit(&RemoveTempDirectory);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, &OnSignal);
}

// Asks for a game file with the desktop's file dialog; empty when cancelled or when
// no dialog program exists.
std::string AskForGameFile(bool& dialogShown) {
  dialogShown = false;
  std::vector<std::string> argv;
  if (!FindOnPath("zenity").empty()) {
    argv = {"zenity", "--file-selection", "--title=Open a game", "--file-filter=Game files | *.game *.exe",
            "--file-filter=All | *"};
  } else if (!FindOnPath("kdialog").empty()) {
    argv = {"kdialog", "--getopenfilename", ".", "Game files (*.game *.exe)"};
  } else {
    return {};
  }
  std::optional<std::string> chosen = CaptureProgramOutput(std::move(argv));
  dialogShown = chosen.has_value();
  return chosen.value_or(std::string());
}

ProjectPacker& Packer() {
  static ProjectPacker packer = nullptr;
  return packer;
}

// A game file, or a project folder packed in memory (nothing is written).
bool LoadGameOrProject(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec) || !Packer()) return LoadGameFile(path);
  std::vector<uint8_t> bytes;
  std::string error;
  if (!Packer()(path, bytes, error)) {
    ShowMessage(error);
    return false;
  }
  CStream game(std::move(bytes));
  return LoadGameFromStream(game);
}

}  // namespace

void SetProjectPacker(ProjectPacker packer) { Packer() = packer; }

bool StartLoadedGame() {
  if (Runner().DebugFlag) {
    RunDebugGame();
    return true;
  }
  RunGame();
  return true;
}

int RunProgram(const std::string& executablePath, const std::vector<std::string>& args) {
  std::string error;
  const auto parsed = ParseCommandLine(args, error);
  const bool runsItself = std::filesystem::path(executablePath).filename() != "hearth";
  if (!runsItself && !parsed) {
    std::fprintf(stderr, "hearth: %s\n\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  CommandLine cl = parsed.value_or(CommandLine{});
  if (!runsItself) {
    if (cl.mode == CommandLine::Mode::Help) {
      std::printf("%s", UsageText().c_str());
      return 0;
    }
    if (cl.mode == CommandLine::Mode::Version) {
      std::printf("hearth %s\n", HEARTH_VERSION);
      return 0;
    }
    if (cl.mode == CommandLine::Mode::ListFunctions) {
      AssembleRunner();
      const auto& functions = RegisteredFunctions();
      for (size_t i = 0; i < functions.size(); ++i) {
        const RegisteredFunction& f = functions[i];
        std::printf("%zu\t%s\t%d\t%s\n", i, f.name.c_str(), f.argumentCount, f.family.c_str());
      }
      return 0;
    }
  }

  RunnerState& runner = Runner();
  if (runsItself) {
    // A standalone game: every argument belongs to the game.
    cl = CommandLine{};
    cl.gameFile = executablePath;
    cl.options.gameArguments = args;
  }
  runner.options = cl.options;
  std::vector<std::string> badScreenshots;
  SetScreenshotRequests(cl.screenshots, &badScreenshots);
  if (!badScreenshots.empty()) {
    std::fprintf(stderr, "hearth: --screenshot needs N:FILE with a step N from 1, not '%s'\n",
                 badScreenshots.front().c_str());
    return 2;
  }

  if (!cl.inputFile.empty() || !cl.recordFile.empty()) {
    std::string inputError;
    if ((!cl.inputFile.empty() && !LoadInputScript(cl.inputFile, inputError)) ||
        (!cl.recordFile.empty() && !StartRecordingInput(cl.recordFile, inputError))) {
      std::fprintf(stderr, "hearth: %s\n", inputError.c_str());
      return 2;
    }
  }

  InstallCleanup();
  CreateTempDirectory();
  AssembleRunner();
  if (const auto missing = MissingHooks(); !missing.empty()) {
    std::string names;
    for (const auto& name : missing) names += "\n  " + name;
    std::fprintf(stderr, "hearth: the runner is not assembled; empty hooks:%s\n", names.c_str());
    return 1;
  }
  runner.SecureMode = ReadSecureMode(PreferencesFile());

  if (cl.mode == CommandLine::Mode::Eval) {
    const int status = RunEvalMode(cl);
    EndGameRuntime();
    RemoveTempDirectory();
    return status;
  }

  if (cl.gameFile.empty()) {
    bool dialogShown = false;
    if (HasDisplay()) cl.gameFile = AskForGameFile(dialogShown);
    if (cl.gameFile.empty()) {
      if (!dialogShown) std::fprintf(stderr, "%s", UsageText().c_str());
      return dialogShown ? 1 : 2;  // cancelling ends silently
    }
  }

  std::error_code pathError;
  runner.options.programPath = std::filesystem::absolute(cl.gameFile, pathError).string();
  bool ok = false;
  try {
    ok = LoadGameOrProject(cl.gameFile);
  } catch (const std::exception&) {
    ShowMessage("Failed to load the game data. File seems corrupted.");
    ok = false;
  }
  if (ok) {
    try {
      ok = PrepareGame() && StartLoadedGame();
      if (ok) ShutdownGame();
      // A game that a fatal error ended did not succeed.
      if (GetErrorState().ending) ok = false;
    } catch (const std::exception&) {
      ShowMessage("Unexpected error occured when running the game.");
      ok = false;
    }
  }
  // The game's state goes while the subsystems it reaches still exist: open files are
  // flushed, libraries freed, before the temporary directory is removed.
  EndGameRuntime();
  RemoveTempDirectory();
#ifdef __SANITIZE_ADDRESS__
  // SDL_Quit unloads the graphics driver, whose own leaks would then show without a
  // module name and escape the suppressions: look for leaks while it is still loaded.
  __lsan_do_leak_check();
#endif
  SDL_Quit();
  return ok ? 0 : 1;
}

}  // namespace hearth
