#pragma once
// The language ready for fuzzed code: built-in variables, the runner's hooks and the
// built-in constants, headless, with every error ignored instead of shown or written.
#include "base/runner_state.h"
#include "code/builtin_variables.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "runner/assemble.h"

inline void PrepareQuietLanguage() {
  using namespace hearth;
  RegisterBuiltinVariables();
  InstallHooks();
  DefineBuiltinConstants();
  Runner().options.headless = true;
  Runner().GameSettings.DisplayErrors = false;
  Runner().GameSettings.WriteErrors = false;
  Runner().GameSettings.AbortOnError = false;
  SetErrorPresenter([](std::string_view, bool) { return ErrorAnswer::Ignore; });
}
