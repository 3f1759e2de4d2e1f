#pragma once
// A room with one instance, fresh settings and captured error reports, for running
// code in tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/game_runtime.h"
#include "code/builtin_variables.h"
#include "code/code.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/interpreter.h"
#include "code/scripts.h"
#include "code/variables.h"
#include "base/runner_state.h"
#include "world/instance_lists.h"
#include "runner/assemble.h"

namespace hearth::test {

class CodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGameRuntime();
    AssembleRunner();
    DefineBuiltinConstants();
    Runner().GameSettings = GameSettingsRecord{};
    Runner().GameSettings.DisplayErrors = true;
    for (auto& a : ScriptArguments()) a = RValue();
    self = AddInstance(100001, 0);
    SetErrorPresenter([this](std::string_view text, bool fatal) {
      reports.emplace_back(text);
      fatalReports.push_back(fatal);
      return answer;
    });
  }
  void TearDown() override {
    SetErrorPresenter(nullptr);
    RoomInstances().Clear();
    ClearScripts();
  }

  CInstance* AddInstance(int32_t id, int32_t object) {
    return RoomInstances().Add(std::make_unique<CInstance>(id, object));
  }

  // Compiles and runs a program for self; returns "" or the error text.
  std::string Run(const std::string& text, RValue* resultOut = nullptr) {
    CCode code(text, false);
    if (!code.Compile()) return "compile: " + ErrorText();
    RValue result;
    const bool ok = ExecuteCode(self, self, &code, result);
    if (resultOut) *resultOut = result;
    return ok ? std::string() : ErrorText();
  }

  // The error text of compiling the text ("" when it compiles).
  static std::string CompileError(const std::string& text, bool expression = false) {
    CCode code(text, expression);
    return code.Compile() ? std::string() : ErrorText();
  }

  // Evaluates an expression for self; on failure the result is the string "ERROR:"
  // followed by the error text.
  RValue Eval(const std::string& text) {
    CCode code(text, true);
    if (!code.Compile()) return RValue("COMPILE:" + ErrorText());
    RValue result;
    if (!ExecuteCode(self, self, &code, result)) return RValue("ERROR:" + ErrorText());
    return result;
  }

  RValue Get(CInstance* inst, const std::string& name, int32_t index = 0) {
    RValue v;
    if (!GetInstanceVariable(inst, FindVariableId(name), index, v)) return RValue("<unset>");
    return v;
  }

  CInstance* self = nullptr;
  std::vector<std::string> reports;
  std::vector<bool> fatalReports;
  ErrorAnswer answer = ErrorAnswer::Ignore;
};

// The message part of a program error text (after "at position N: ").
inline std::string MessageOf(const std::string& errorText) {
  const size_t at = errorText.find(": ", errorText.rfind("at position"));
  return at == std::string::npos ? errorText : errorText.substr(at + 2);
}

}  // namespace hearth::test
