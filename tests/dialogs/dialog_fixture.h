#pragma once
// Dialogs as a headless run sees them: no window, the printed lines collected, answers
// from an input script, errors collected, and the registry in a folder of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/runner_state.h"
#include "code/error_report.h"
#include "dialogs/dialog_output.h"
#include "base/game_runtime.h"
#include "dialogs/dialog_state.h"
#include "runner/assemble.h"
#include "test_support.h"
#include "world/game_state.h"
#include "world/input_script.h"

namespace hearth::test {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGameRuntime();
    AssembleRunner();
    Runner().options.headless = true;
    Runner().GameId = 4242;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    hadXdg_ = xdg != nullptr;
    savedXdg_ = xdg ? xdg : "";
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    StopInputScript();
    SetDialogLineSink([this](std::string_view line) { lines.emplace_back(line); });
    SetErrorPresenter([this](std::string_view text, bool) {
      errors.emplace_back(text);
      return ErrorAnswer::Ignore;
    });
  }
  void TearDown() override {
    SetDialogLineSink(nullptr);
    SetErrorPresenter(nullptr);
    StopInputScript();
    Runner().options.headless = false;
    if (hadXdg_) {
      setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

  // Queues the answers for the dialogs of the game's start, in order.
  void Answers(const std::vector<std::string>& answers) {
    std::string script;
    for (const std::string& a : answers) script += "1 answer " + a + "\n";
    const auto file = dir_ / "answers.txt";
    std::ofstream(file) << script;
    std::string error;
    ASSERT_TRUE(LoadInputScript(file.string(), error)) << error;
  }

  TempDir dir_;
  std::vector<std::string> lines;
  std::vector<std::string> errors;

 private:
  bool hadXdg_ = false;
  std::string savedXdg_;
};

}  // namespace hearth::test
