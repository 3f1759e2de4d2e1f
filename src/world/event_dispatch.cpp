#include "world/event_dispatch.h"

#include "code/builtin.h"
#include "code/event_context.h"
#include "world/action_list.h"
#include "world/event_handlers.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object.h"
#include "world/retired_code.h"

namespace hearth {

namespace {

void RunFoundEvent(CInstance* self, CInstance* other, const FoundEvent found, int32_t type, int32_t number) {
  EventContext& context = CurrentEventContext();
  const EventContext saved = context;
  context.objectIndex = found.owner;
  context.eventType = type;
  context.eventNumber = number;
  ExecuteActionList(self, other, *found.event);
  // The action index stays as the inner event left it.
  context.objectIndex = saved.objectIndex;
  context.eventType = saved.eventType;
  context.eventNumber = saved.eventNumber;
}

}  // namespace

void PerformEvent(CInstance* self, CInstance* other, int32_t object, int32_t type, int32_t number) {
  if (RoomChangePending()) return;
  const FoundEvent found = FindEvent(object, type, number);
  if (found.event) RunFoundEvent(self, other, found, type, number);
}

void PerformResolvedEvent(CInstance* self, CInstance* other, const FoundEvent& found, int32_t type, int32_t number) {
  if (RoomChangePending() || !self || !found.event) return;
  RunFoundEvent(self, other, found, type, number);
}

void PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t number) {
  if (RoomChangePending() || !self) return;
  PerformEvent(self, other, self->object_index, type, number);
}

void PerformEventForAll(int32_t type, int32_t number) {
  if (RoomChangePending()) return;
  const auto& list = RoomInstances().All();
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    CInstance* inst = list[i];
    if (!inst->destroyed) PerformInstanceEvent(inst, inst, type, number);
  }
}

void DispatchEvent(int32_t type, int32_t number) {
  EventHandlers handlers(type, number);
  // What every instance's run reads is looked up once for the pass. Between two
  // instances the event context is back where the pass found it (the action index
  // aside), so it is set for each instance and put back once at the end; the pass
  // counts as one running action list.
  const GameState& game = Game();
  EventContext& context = CurrentEventContext();
  bool& relative = ActionRelative();
  const EventContext saved = context;
  RunningActionList running;
  InstanceCodeRunner runner;
  for (int32_t object : EventObjects(type, number)) {
    const auto& list = RoomInstances().OfExactObject(object);
    // What the list's own object runs, worked out once for the list while objects stay as
    // they are (every change to events or parents makes a new generation): when it is
    // one plain code action the runner takes, each instance just runs that code.
    const FoundEvent own = handlers.For(object);
    const uint64_t generation = ObjectsGeneration();
    const CCode* plain = nullptr;
    bool plainRelative = false;
    if (own.event && IsSingleCodeAction(*own.event)) {
      const CAction& action = own.event->actions[0];
      if (action.code && runner.Prepare(action.code.get())) {
        plain = action.code.get();
        plainRelative = action.mayBeRelative && action.relative;
      }
    }
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
      CInstance* inst = list[i];
      // Nothing runs once a room change is pending.
      if (game.NewRoomRequest != kNoRequest) break;
      if (inst->destroyed) continue;
      if (plain && inst->object_index == object && ObjectsGeneration() == generation) [[likely]] {
        // As RunSingleCodeAction runs it.
        context.objectIndex = own.owner;
        context.eventType = type;
        context.eventNumber = number;
        context.actionIndex = 0;
        const bool saved = relative;
        relative = plainRelative;
        runner.RunPrepared(inst, plain, &inst->localVariables);
        relative = saved;
        if (own.event->Count() > 1) ExecuteActionsFrom(inst, inst, *own.event, 1);
        continue;
      }
      // An instance changed into another object in this pass runs that object's event.
      const FoundEvent found = handlers.For(inst->object_index);
      if (!found.event) continue;
      context.objectIndex = found.owner;
      context.eventType = type;
      context.eventNumber = number;
      if (IsSingleCodeAction(*found.event)) {
        RunSingleCodeAction(inst, *found.event, context, relative, runner);
      } else {
        ExecuteActionList(inst, inst, *found.event);
      }
    }
    if (game.NewRoomRequest != kNoRequest) break;
  }
  // The action index stays as the last event left it.
  context.objectIndex = saved.objectIndex;
  context.eventType = saved.eventType;
  context.eventNumber = saved.eventNumber;
}

namespace {

void EventInherited(Self self, Other other) {
  const EventContext& context = CurrentEventContext();
  const CObject* object = GetObject(context.objectIndex);
  if (!object || !ObjectExists(object->parent)) return;
  PerformEvent(self.instance, other.instance, object->parent, context.eventType, context.eventNumber);
}

}  // namespace

void RegisterEventFunctions() {
  RegisterFunctions("events", {
      Builtin("event_perform",
              [](Self self, Other other, int32_t type, int32_t number) {
                PerformInstanceEvent(self.instance, other.instance, type, number);
              }),
      Builtin("event_perform_object",
              [](Self self, Other other, int32_t object, int32_t type, int32_t number) {
                PerformEvent(self.instance, other.instance, object, type, number);
              }),
      // User events are numbered from 10 among the other events.
      Builtin("event_user",
              [](Self self, Other other, int32_t user) {
                const int32_t number = user <= INT32_MAX - 10 ? user + 10 : INT32_MAX;
                PerformInstanceEvent(self.instance, other.instance, ev_other, number);
              }),
      Builtin<&EventInherited>("event_inherited"),
  });
}

}  // namespace hearth
