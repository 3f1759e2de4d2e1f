/*
 * WorldTest gives each test a fresh game runtime and runner, with error reports collected into
 * reports and answered Ignore, and global.log reset to empty; TearDown clears the presenter, room
 * instances and objects. Static helpers build CAction values for code, bare kinds, built-in calls
 * and repeats; NewObject and SetEvent attach them to objects and prepare each action. Run compiles
 * and runs code on a scratch instance, Log reads back what code appended to global.log.
 */
#pragma once
// Objects built in code, a room with instances, and a log that code appends to, for
// testing action lists and event dispatch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "base/game_runtime.h"
#include "code/builtin_variables.h"
#include "code/code.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/event_context.h"
#include "code/function_registry.h"
#include "code/interpreter.h"
#include "code/scripts.h"
#include "code/variables.h"
#include "base/runner_state.h"
#include "world/action_list.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/instance_ops.h"
#include "world/object.h"
#include "world/room.h"
#include "runner/assemble.h"

namespace hearth::test {

class WorldTest : public ::testing::Test {
 protected:
  // global.log is set last, once the runtime, runner and constants that code relies on exist.
  void SetUp() override {
    NewGameRuntime();
    AssembleRunner();
    DefineBuiltinConstants();
    Runner().GameSettings = GameSettingsRecord{};
    // Errors are recorded rather than shown, and Ignore lets the running code carry on, so a test
    // can check the text afterwards.
    SetErrorPresenter([this](std::string_view text, bool) {
      reports.emplace_back(text);
      return ErrorAnswer::Ignore;
    });
    Run("global.log = '';");
  }
  void TearDown() override {
    // The presenter captures this; clearing it keeps it from outliving the fixture.
    SetErrorPresenter(nullptr);
    RoomInstances().Clear();
    Objects().Clear();
  }

  // A code action: one argument, of kind 1, holding the source text.
  static CAction Code(const std::string& text) {
    CAction a;
    a.kind = ActionCode;
    a.execType = ExecCode;
    a.canApplyTo = true;
    a.argumentCount = 1;
    a.argumentKindCount = 1;
    a.argumentKinds[0] = 1;
    a.argumentTextCount = 1;
    a.argumentTexts[0] = text;
    return a;
  }
  static CAction Kind(int32_t kind) {
    CAction a;
    a.kind = kind;
    return a;
  }
  // A function action calling a built-in by name with expression arguments.
  static CAction Call(const std::string& function, std::vector<std::string> args, bool question = false) {
    CAction a;
    a.execType = ExecFunction;
    a.functionName = function;
    a.functionRef = FindBuiltinFunction(function);
    a.isQuestion = question;
    a.canApplyTo = true;
    a.argumentCount = static_cast<int32_t>(args.size());
    a.argumentKindCount = a.argumentCount;
    a.argumentTextCount = a.argumentCount;
    for (size_t i = 0; i < args.size(); ++i) a.argumentTexts[i] = args[i];
    return a;
  }
  // A repeat action whose single argument is the count expression.
  static CAction Repeat(const std::string& count) {
    CAction a = Kind(ActionRepeat);
    a.argumentCount = a.argumentKindCount = a.argumentTextCount = 1;
    a.argumentTexts[0] = count;
    return a;
  }

  int32_t NewObject(int32_t parent = -1) {
    const int32_t index = AddObject();
    GetObject(index)->parent = parent;
    return index;
  }
  void SetEvent(int32_t object, int type, int number, std::vector<CAction> actions) {
    CEvent* e = GetOrCreateEvent(object, type, number);
    e->actions = std::move(actions);
    // A failed preparation fails the test with ErrorText as the message and stops SetEvent at that
    // action.
    for (CAction& a : e->actions) ASSERT_TRUE(PrepareAction(a)) << ErrorText();
  }

  // Returns an empty string on success, "compile: " plus the error when compiling fails, or the
  // run-time error text; the scratch instance is both self and other.
  std::string Run(const std::string& text) {
    CCode code(text, false);
    if (!code.Compile()) return "compile: " + ErrorText();
    RValue result;
    CInstance scratch(0, 0);
    return ExecuteCode(&scratch, &scratch, &code, result) ? std::string() : ErrorText();
  }
  // Calls a built-in function as compiled code does, with any values (NaN included,
  // which game code only reaches through arithmetic).
  static RValue Invoke(CInstance* self, const std::string& function, const std::vector<RValue>& args = {}) {
    return CallRegistered(function, args, self, self);
  }
  // Reads global.log at index 0 as a string.
  std::string Log() {
    RValue v;
    GlobalVariables().GetValue(FindVariableId("log"), 0, v);
    return v.string.str();
  }

  // Every error text presented during the test, in order.
  std::vector<std::string> reports;
};

}  // namespace hearth::test
