#pragma once
// One event run for instance after instance, as PerformInstanceEvent runs it, by a walk
// that visits many instances (drawing): the handlers, the event context and the action
// flag are found once, and single code actions run through one InstanceCodeRunner.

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
      : type_(type), number_(number), handlers_(type, number), context_(CurrentEventContext()),
        relative_(ActionRelative()) {}
  EventRunner(const EventRunner&) = delete;
  EventRunner& operator=(const EventRunner&) = delete;

  // PerformInstanceEvent(inst, inst, type, number).
  void Perform(CInstance* inst) {
    if (RoomChangePending()) return;
    const FoundEvent found = handlers_.For(inst->object_index);
    if (!found.event) return;
    const EventContext saved = context_;
    context_.objectIndex = found.owner;
    context_.eventType = type_;
    context_.eventNumber = number_;
    if (IsSingleCodeAction(*found.event)) {
      RunSingleCodeAction(inst, *found.event, context_, relative_, runner_);
    } else {
      ExecuteActionsFrom(inst, inst, *found.event, 0);
    }
    // The action index stays as the event left it.
    context_.objectIndex = saved.objectIndex;
    context_.eventType = saved.eventType;
    context_.eventNumber = saved.eventNumber;
  }

 private:
  const int32_t type_, number_;
  EventHandlers handlers_;
  EventContext& context_;
  bool& relative_;
  // Every event run counts as a running action list; the walk is one.
  RunningActionList running_;
  InstanceCodeRunner runner_;
};

}  // namespace hearth
