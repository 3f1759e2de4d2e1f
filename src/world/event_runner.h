#pragma once
// One event run for instance after instance by a walk that visits many of them (an event
// pass, drawing): the handlers, the event context and the action flag are found once,
// single code actions run through one InstanceCodeRunner, and the walk counts as one
// running action list.

#include <cstdint>

#include "code/event_context.h"
#include "code/interpreter.h"
#include "world/action_list.h"
#include "world/event_handlers.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/retired_code.h"

namespace hearth {

class EventRunner {
 public:
  EventRunner(int32_t type, int32_t number)
      : type(type), number(number), handlers(type, number), context(CurrentEventContext()),
        relative(ActionRelative()) {}
  EventRunner(const EventRunner&) = delete;
  EventRunner& operator=(const EventRunner&) = delete;

  // PerformInstanceEvent(inst, inst, type, number).
  void Perform(CInstance* inst) {
    if (RoomChangePending()) return;
    const EventContext saved = context;
    RunFor(inst, true);
    PutBack(saved);
  }

  // The context as it was before the runs, the action index aside: that stays as the
  // last event left it.
  void PutBack(const EventContext& saved) {
    context.objectIndex = saved.objectIndex;
    context.eventType = saved.eventType;
    context.eventNumber = saved.eventNumber;
  }

  // The event of the instance's object as ExecuteActionList runs it, the context set for
  // it and left so; a single code action through the runner unless the runner is busy.
  void RunFor(CInstance* inst, bool throughRunner) {
    const FoundEvent found = handlers.For(inst->object_index);
    if (!found.event) return;
    SetContext(found.owner);
    if (!IsSingleCodeAction(*found.event)) {
      ExecuteActionsFrom(inst, inst, *found.event, 0);
    } else if (throughRunner) {
      RunSingleCodeAction(inst, *found.event, context, relative, runner);
    } else {
      RunSingleCodeAction(inst, inst, *found.event, context, relative);
    }
  }

  void SetContext(int32_t owner) {
    context.objectIndex = owner;
    context.eventType = type;
    context.eventNumber = number;
  }

  const int32_t type, number;
  EventHandlers handlers;
  EventContext& context;
  bool& relative;
  // Every event run counts as a running action list; the walk is one.
  RunningActionList running;
  InstanceCodeRunner runner;
};

}  // namespace hearth
