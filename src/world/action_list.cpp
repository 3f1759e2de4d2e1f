/*
 * Runs the action lists of object events and compiles them before play. ExecuteActionList either
 * takes the single-code-action path or walks the list through ExecuteActionAt. ExecuteActionAt and
 * SkipActionAt each return the index after the action or block they handled, or StopIndex, so
 * blocks, repeats, questions and else nest by recursion. RunOnTargets applies an action to self,
 * to other or to each instance of an object, and RunOnce evaluates the arguments and calls a
 * function or runs code. Each level stops once a room change is pending.
 */
#include "world/action_list.h"

#include "base/game_runtime.h"

#include <cmath>
#include <memory>

#include "code/conversions.h"
#include "code/code.h"
#include "code/error_report.h"
#include "code/event_context.h"
#include "code/function_registry.h"
#include "code/interpreter.h"
#include "code/scripts.h"
#include "base/sections.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/retired_code.h"

namespace hearth {

namespace {

// The run-time argument lists hold 7 values, whatever a record stores.
constexpr int kRunArguments = 7;

// A stored count of 9 runs with 7 arguments, and -1 runs with 0.
int RunArgumentCount(const CAction& a) { return std::clamp<int>(a.argumentCount, 0, kRunArguments); }

// Constant arguments, and arguments with no compiled code, give their stored value; the others run
// their code with this self and other.
void ComputeArgument(const CAction& a, int i, CInstance* self, CInstance* other, RValue& out) {
  if (a.argumentKinds[i] == ArgConstant || !a.argumentCodes[i]) {
    out = a.argumentValues[i];
    return;
  }
  ExecuteCodeReported(self, other, a.argumentCodes[i].get(), out);
}

// Calls a built-in function, script or extension function by its reference.
void CallByReference(int32_t ref, CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
  // Reset first, so a reference that matches nothing gives a default RValue.
  result = RValue();
  if (ref >= 500000) return;  // extension functions arrive with extension packages
  if (ref >= 100000) {
    // For example, ref 100003 runs script 3.
    CallScript(ref - 100000, self, other, result, args, argc);
    return;
  }
  const auto& functions = RegisteredFunctions();
  // Negative references and references past the end of the table do nothing.
  if (ref >= 0 && static_cast<size_t>(ref) < functions.size()) functions[ref].handler(self, other, argc, args, result);
}

// Runs one action for one (self, other) pair; the result of the call or the code.
RValue RunOnce(const CAction& a, CInstance* self, CInstance* other) {
  RValue result;
  if (a.execType == ExecFunction) {
    RValue args[kMaxFunctionArguments];
    const int argc = RunArgumentCount(a);
    // The arguments are evaluated inside the same WithActionRelative call as the function itself.
    WithActionRelative(ActionRelative(), a, [&] {
      for (int i = 0; i < argc; ++i) ComputeArgument(a, i, self, other, args[i]);
      CallByReference(a.functionRef, self, other, argc, args, result);
    });
  } else if (a.execType == ExecCode && RunArgumentCount(a) == 0) {
    // Code without arguments (every code action) leaves the argument slots alone.
    WithActionRelative(ActionRelative(), a, [&] {
      if (a.code) ExecuteCodeReported(self, other, a.code.get(), result);
    });
  } else if (a.execType == ExecCode) {
    auto& slots = ScriptArguments();
    const int argc = RunArgumentCount(a);
    RValue saved[kRunArguments];
    // The caller's script arguments are saved here and put back after the code runs, so a nested
    // action does not overwrite them.
    for (int i = 0; i < argc; ++i) saved[i] = slots[i];
    WithActionRelative(ActionRelative(), a, [&] {
      // Each argument goes straight into its slot, so later ones see earlier ones.
      for (int i = 0; i < argc; ++i) ComputeArgument(a, i, self, other, slots[i]);
      if (a.code) ExecuteCodeReported(self, other, a.code.get(), result);
      for (int i = 0; i < argc; ++i) slots[i] = saved[i];
    });
  }
  return result;
}

bool Answer(const CAction& a, const RValue& value) {
  if (a.execType == ExecNone) return false;
  // A result of 0.5 or more answers yes; with negate set, 0.5 answers no.
  const bool yes = value.real >= 0.5;
  return a.negate ? !yes : yes;
}

// Runs a normal action or a question on its targets; for a question the answer (all
// targets answer true; no target at all is true).
bool RunOnTargets(const CAction& a, CInstance* self, CInstance* other) {
  // With appliesTo -1, or when the action cannot apply to others, it runs on self; with -2, other
  // runs as self and self as other. An object that does not exist answers true without running
  // anything.
  if (!a.canApplyTo || a.appliesTo == -1) return Answer(a, RunOnce(a, self, other));
  if (a.appliesTo == -2) return Answer(a, RunOnce(a, other, self));
  if (!ObjectExists(a.appliesTo)) return true;
  const auto& list = RoomInstances().OfObject(a.appliesTo);
  // The size is taken once, so instances created while the loop runs are not visited; the second
  // bound stops the loop if the list shrinks.
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    CInstance* target = list[i];
    if (target->destroyed) continue;
    const bool yes = Answer(a, RunOnce(a, target, other));
    // A question stops at the first target that answers no, while a normal action runs on every
    // target.
    if (a.isQuestion && !yes) return false;
    if (RoomChangePending()) break;
  }
  return true;
}

int32_t SkipActionAt(CEvent& e, int32_t i);

int32_t ExecuteActionAt(CInstance* self, CInstance* other, CEvent& e, int32_t i) {
  // Past the end, or once a room change is pending, the whole list stops.
  if (i >= e.Count() || RoomChangePending()) return StopIndex;
  CAction& a = e.actions[i];
  if (a.kind == ActionBeginBlock) {
    int32_t j = i + 1;
    // The block's actions run until its end mark, and the index after that mark is returned.
    while (j < e.Count() && e.actions[j].kind != ActionEndBlock) {
      j = ExecuteActionAt(self, other, e, j);
      if (j == StopIndex || RoomChangePending()) return StopIndex;
    }
    return j + 1;
  }
  if (a.kind == ActionRepeat) {
    // The index is set before the count is evaluated, so an error in it names this action.
    CurrentEventContext().actionIndex = i;
    RValue countValue;
    ComputeArgument(a, 0, self, other, countValue);
    // The count rounds half to even, so 2.5 runs twice and 3.5 four times, and a count of zero or
    // less runs nothing. Afterwards the repeated action is skipped, which gives the index that
    // follows it.
    const double n = RoundHalfEven(countValue.real);
    if (RoomChangePending()) return StopIndex;
    for (double k = 0; k < n; ++k) {
      const int32_t r = ExecuteActionAt(self, other, e, i + 1);
      if (r == StopIndex || RoomChangePending()) return StopIndex;
    }
    return SkipActionAt(e, i + 1);
  }
  if (a.isQuestion) {
    CurrentEventContext().actionIndex = i;
    const bool yes = RunOnTargets(a, self, other);
    // A yes runs the next action and a no skips it; if an else follows, the opposite choice is
    // made for the action after the else.
    int32_t r = yes ? ExecuteActionAt(self, other, e, i + 1) : SkipActionAt(e, i + 1);
    if (r < e.Count() && e.actions[r].kind == ActionElse) {
      r = yes ? SkipActionAt(e, r + 1) : ExecuteActionAt(self, other, e, r + 1);
    }
    return RoomChangePending() ? StopIndex : r;
  }
  if (a.kind == ActionExit) return StopIndex;
  CurrentEventContext().actionIndex = i;
  // The answer of a normal action is not used.
  RunOnTargets(a, self, other);
  return RoomChangePending() ? StopIndex : i + 1;
}

int32_t SkipActionAt(CEvent& e, int32_t i) {
  if (i >= e.Count()) return StopIndex;
  const CAction& a = e.actions[i];
  if (a.kind == ActionBeginBlock) {
    int32_t j = i + 1;
    while (j < e.Count() && e.actions[j].kind != ActionEndBlock) j = SkipActionAt(e, j);
    // A block with no end mark ends the list while skipping.
    return j >= e.Count() ? StopIndex : j + 1;
  }
  // A question or repeat is skipped together with the action it governs.
  if (a.isQuestion || a.kind == ActionRepeat) return SkipActionAt(e, i + 1);
  return i + 1;
}

std::unique_ptr<CCode> CompileOrReport(const std::string& text, bool expression, const std::string& heading,
                                       bool fatal) {
  auto code = std::make_unique<CCode>(text, expression);
  if (code->Compile()) return code;
  ReportError(heading + "\r" + ErrorText(), fatal);
  return nullptr;
}

}  // namespace

bool PrepareAction(CAction& a) {
  if (a.kind == ActionVariable) {
    // For example, the texts "score" and "10" with relative set become "score += 10".
    a.codeText = a.argumentTexts[0] + (a.relative ? " += " : " = ") + a.argumentTexts[1];
    a.kind = ActionNormal;
    // With no arguments left, RunOnce takes its plain code path and leaves the script argument
    // slots untouched.
    a.argumentCount = 0;
  } else if (a.kind == ActionCode) {
    a.codeText = a.argumentTexts[0];
    a.kind = ActionNormal;
    a.argumentCount = 0;
  }
  if (a.execType == ExecCode) {
    auto code = CompileOrReport(a.codeText, false, "COMPILATION ERROR in code action", true);
    if (!code) return false;
    a.code = std::move(code);
  }
  a.codeText.clear();
  for (auto& c : a.argumentCodes) c.reset();
  for (int i = 0; i < a.argumentCount && i < kMaxActionArguments; ++i) {
    int32_t& kind = a.argumentKinds[i];
    const std::string& text = a.argumentTexts[i];
    // Kind 2 becomes 1 when the text is empty or does not start with a quote, and 0 otherwise.
    if (kind == 2) kind = (text.empty() || (text[0] != '\'' && text[0] != '"')) ? 1 : 0;
    // Kinds 1 and 15 keep the raw text as a string constant, without compiling it.
    if (kind == 1 || kind == 15) {
      a.argumentValues[i] = RValue(text);
      kind = ArgConstant;
    } else {
      kind = 0;
      auto code = CompileOrReport(text, true, "COMPILATION ERROR in argument " + std::to_string(i), true);
      if (!code) return false;
      // When the compiled code reports Kind 3, its Constant() is stored, so ComputeArgument never
      // has to run code for this argument.
      if (code->Kind() == 3) {
        a.argumentValues[i] = code->Constant();
        kind = ArgConstant;
      } else {
        a.argumentCodes[i] = std::move(code);
      }
    }
    a.argumentTexts[i].clear();
  }
  return true;
}

bool PrepareObjectActions() {
  EventContext& context = CurrentEventContext();
  for (int32_t o = 0; o < ObjectCount(); ++o) {
    CObject* object = GetObject(o);
    if (!object) continue;
    for (int type = 0; type < kEventTypeCount; ++type) {
      for (size_t number = 0; number < object->events[type].size(); ++number) {
        CEvent& event = object->events[type][number];
        for (int i = 0; i < event.Count(); ++i) {
          // The context is set before each action, so a compilation report can name the object,
          // the event type and number, and the action; the first failure stops everything.
          context = {o, type, static_cast<int32_t>(number), i};
          if (!PrepareAction(event.actions[i])) return false;
        }
      }
    }
  }
  return true;
}

CAction& AddCodeAction(CEvent& event, const std::string& text) {
  CAction a;
  a.kind = ActionCode;
  a.execType = ExecCode;
  a.argumentTexts[0] = text;
  a.argumentTextCount = 1;
  // The event may be running: its actions stay where they are, in the retired list,
  // while the live list becomes a longer copy.
  std::vector<CAction> longer;
  // The running list is retired rather than freed, so CAction references held by ExecuteActionAt
  // stay valid. The reference returned is valid until this list is replaced again.
  longer.reserve(event.actions.size() + 1);
  longer = event.actions;
  longer.push_back(std::move(a));
  RetireValue(std::move(event.actions));
  event.actions = std::move(longer);
  return event.actions.back();
}

// Not inlined: the single code action's run, inlined where it is called, stays small.
[[gnu::noinline]] void ExecuteActionsFrom(CInstance* self, CInstance* other, CEvent& event, int32_t i) {
  while (i < event.Count()) {
    if (RoomChangePending()) return;
    i = ExecuteActionAt(self, other, event, i);
  }
}

void ExecuteActionList(CInstance* self, CInstance* other, CEvent& event) {
  RunningActionList running;
  if (IsSingleCodeAction(event)) {
    // Skipped entirely once a room change is pending.
    if (!RoomChangePending()) RunSingleCodeAction(self, other, event, CurrentEventContext(), ActionRelative());
    return;
  }
  ExecuteActionsFrom(self, other, event, 0);
}

bool RunCodeWithTemporaryInstance(const std::string& text, const std::string& heading, bool fatal) {
  auto code = CompileOrReport(text, false, heading, fatal);
  if (!code) return false;
  // A temporary instance at (0, 0) serves as both self and other. Only a compilation failure gives
  // false; the result of running is discarded.
  CInstance temporary(0, 0);
  RValue result;
  ExecuteCodeReported(&temporary, &temporary, code.get(), result);
  return true;
}

bool RunLibraryInitCode() {
  // Empty texts are skipped, and the result is true whatever each run reports.
  for (const std::string& text : LibraryInitCode()) {
    if (!text.empty()) RunCodeWithTemporaryInstance(text, "COMPILATION ERROR in library initialization code", true);
  }
  return true;
}

}  // namespace hearth
