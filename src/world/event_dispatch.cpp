#include "world/event_dispatch.h"

#include <cmath>

#include "code/event_context.h"
#include "code/function_registry.h"
#include "world/action_list.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object.h"

namespace hearth {

void PerformEvent(CInstance* self, CInstance* other, int32_t object, int32_t type, int32_t number) {
  if (RoomChangePending()) return;
  const FoundEvent found = FindEvent(object, type, number);
  if (!found.event) return;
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
  for (int32_t object : EventObjects(type, number)) {
    const auto& list = RoomInstances().OfExactObject(object);
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
      CInstance* inst = list[i];
      if (!inst->destroyed) PerformInstanceEvent(inst, inst, type, number);
    }
  }
}

namespace {

int32_t Int(const RValue& v) { return static_cast<int32_t>(std::nearbyint(v.real)); }

void FnEventPerform(CInstance* self, CInstance* other, int, RValue* args, RValue&) {
  PerformInstanceEvent(self, other, Int(args[0]), Int(args[1]));
}

void FnEventPerformObject(CInstance* self, CInstance* other, int, RValue* args, RValue&) {
  PerformEvent(self, other, Int(args[0]), Int(args[1]), Int(args[2]));
}

void FnEventUser(CInstance* self, CInstance* other, int, RValue* args, RValue&) {
  PerformInstanceEvent(self, other, ev_other, 10 + Int(args[0]));
}

void FnEventInherited(CInstance* self, CInstance* other, int, RValue*, RValue&) {
  const EventContext& context = CurrentEventContext();
  const CObject* object = GetObject(context.objectIndex);
  if (!object || !ObjectExists(object->parent)) return;
  PerformEvent(self, other, object->parent, context.eventType, context.eventNumber);
}

}  // namespace

void RegisterEventFunctions() {
  RegisterFunction("event_perform", &FnEventPerform, 2);
  RegisterFunction("event_perform_object", &FnEventPerformObject, 3);
  RegisterFunction("event_user", &FnEventUser, 1);
  RegisterFunction("event_inherited", &FnEventInherited, 0);
}

}  // namespace hearth
