#pragma once
// Preparing actions (compiling their code and arguments) and running an event's
// action list for a self and an other instance: blocks, questions, else, repeat,
// exit and the "applies to" targets.

#include <cstdint>
#include <string>

#include "base/game_runtime.h"
#include "code/event_context.h"
#include "code/interpreter.h"
#include "world/object.h"

namespace hearth {

class CInstance;

inline constexpr int32_t StopIndex = 10000000;

namespace action_detail {
struct ActionRelativeState {
  bool relative = false;
};
}  // namespace action_detail

// Set while a function action runs, for the action functions that honour "relative".
// Inline: actions ask for it several times each.
inline bool& ActionRelative() { return RuntimePart<action_detail::ActionRelativeState>().relative; }

// Runs `run` with `relative` (ActionRelative(), read once by the caller) set as the action
// asks, then gives it back the value it had: an action run by another's code, through an
// event that code causes, must leave the outer action's flag as it found it. Inline, as
// is `run`: it wraps every single code action of a step.
template <typename Run>
[[gnu::always_inline]] inline void WithActionRelative(bool& relative, const CAction& action, Run&& run) {
  const bool saved = relative;
  relative = action.mayBeRelative && action.relative;
  run();
  relative = saved;
}

bool PrepareAction(CAction& action);
// Every action of every object, in object, event type, number and action order.
bool PrepareObjectActions();
// Appends a code action with the text as argument 0; the caller prepares it.
CAction& AddCodeAction(CEvent& event, const std::string& text);

void ExecuteActionList(CInstance* self, CInstance* other, CEvent& event);

// Whether the list is one plain code action run for the instance itself (no arguments,
// no other target). Most events are such lists; they run without the walk over blocks,
// questions and targets.
inline bool IsSingleCodeAction(const CEvent& event) {
  if (event.actions.size() != 1) return false;
  const CAction& a = event.actions[0];
  return a.kind == ActionNormal && !a.isQuestion && a.execType == ExecCode && a.argumentCount <= 0 &&
         (!a.canApplyTo || a.appliesTo == -1);
}
// The walk over the list from action i on, as ExecuteActionList runs it.
void ExecuteActionsFrom(CInstance* self, CInstance* other, CEvent& event, int32_t i);
// Runs such a list as ExecuteActionList would, for a caller that has marked an action
// list running, found no room change pending and read ActionRelative() and the event
// context (once for many instances); execute(code) runs the action's code. Inline: it
// runs once per instance of a pass.
template <class Execute>
inline void RunSingleCodeActionBy(CInstance* self, CInstance* other, CEvent& event, EventContext& context,
                                  bool& relative, Execute&& execute) {
  const CAction& action = event.actions[0];
  context.actionIndex = 0;
  WithActionRelative(relative, action, [&] {
    if (action.code) execute(action.code.get());
  });
  // Actions the code added to its own list run after it, as the walk would run them.
  if (event.Count() > 1) ExecuteActionsFrom(self, other, event, 1);
}

inline void RunSingleCodeAction(CInstance* self, CInstance* other, CEvent& event, EventContext& context,
                                bool& relative) {
  RValue result;
  RunSingleCodeActionBy(self, other, event, context, relative,
                        [&](const CCode* code) { ExecuteCodeReported(self, other, code, result); });
}

// The same for the instance as its own other, its code run by the runner of an event pass.
inline void RunSingleCodeAction(CInstance* self, CEvent& event, EventContext& context, bool& relative,
                                InstanceCodeRunner& runner) {
  RunSingleCodeActionBy(self, self, event, context, relative, [&](const CCode* code) { runner.Run(self, code); });
}

// Runs the library initialization code once per game start.
bool RunLibraryInitCode();

// Runs code text as a statement list for a temporary instance that belongs to no room
// (id 0, object 0, at 0,0); on a compile error reports heading + "\r" + the error.
bool RunCodeWithTemporaryInstance(const std::string& text, const std::string& heading, bool fatal);

}  // namespace hearth
