#include "world/event_dispatch.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "code/builtin.h"
#include "code/event_context.h"
#include "world/action_list.h"
#include "world/event_handlers.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/event_runner.h"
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

namespace {

// An event pass: the runner of its event, the context it found (put back at its end)
// and the room change request that stops it.
struct EventPass : EventRunner {
  EventPass(int32_t type, int32_t number) : EventRunner(type, number), game(Game()), saved(context) {}
  ~EventPass() { PutBack(saved); }

  bool Stopped() const { return game.NewRoomRequest != kNoRequest; }

  const GameState& game;
  const EventContext saved;
};

// The instances of one object's list whose event is one plain code action, run as
// RunSingleCodeAction would run it, one after the other by the runner; an instance
// changed into another object in this pass, or any instance after a change to objects,
// runs its event the general way in between.
class PlainCodePass final : public PassInstances {
 public:
  PlainCodePass(EventPass& pass, const std::vector<CInstance*>& list, int32_t object, const FoundEvent& own,
                bool relative)
      : pass_(pass), list_(list), count_(list.size()), object_(object), generation_(ObjectsGeneration()),
        own_(own), runContext_{own.owner, pass.type, pass.number, 0}, context_(pass.context),
        relative_(pass.relative), request_(pass.game.NewRoomRequest), actionRelative_(relative) {}

  // The usual step (the last run needs nothing more, the next instance is of the list's
  // own object, nothing changed) is kept apart from the rest, which takes a call.
  CInstance* Next(CVariableList*& variables) override {
    if (current_) {
      // What RunSingleCodeAction does after the code.
      relative_ = savedRelative_;
      if (MoreActions()) [[unlikely]] return AfterActionsThenNext(variables);
      current_ = nullptr;
    }
    if (at_ < count_ && at_ < list_.size()) [[likely]] {
      CInstance* inst = list_[at_];
      if (request_ == kNoRequest && !inst->destroyed && inst->object_index == object_ &&
          ObjectsGeneration() == generation_) [[likely]] {
        ++at_;
        return Start(inst, variables);
      }
    }
    return Search(variables);
  }

 private:
  // Whether code gave the event actions after its own (they run after it); its size
  // without a division, as it is asked once per instance.
  bool MoreActions() const {
    const std::vector<CAction>& actions = own_.event->actions;
    return reinterpret_cast<uintptr_t>(std::to_address(actions.end())) -
               reinterpret_cast<uintptr_t>(std::to_address(actions.begin())) >
           sizeof(CAction);
  }

  CInstance* Start(CInstance* inst, CVariableList*& variables) {
    context_ = runContext_;
    savedRelative_ = relative_;
    relative_ = actionRelative_;
    current_ = inst;
    variables = &inst->localVariables;
    return inst;
  }

  [[gnu::noinline]] CInstance* AfterActionsThenNext(CVariableList*& variables) {
    CInstance* done = current_;
    current_ = nullptr;
    ExecuteActionsFrom(done, done, *own_.event, 1);
    return Search(variables);
  }

  // The next instance to run the code for, running the events of those between that
  // run another way.
  [[gnu::noinline]] CInstance* Search(CVariableList*& variables) {
    while (at_ < count_ && at_ < list_.size()) {
      CInstance* inst = list_[at_++];
      // Nothing runs once a room change is pending.
      if (pass_.Stopped()) return nullptr;
      if (inst->destroyed) continue;
      if (inst->object_index != object_ || ObjectsGeneration() != generation_) {
        // The runner is under way: this run takes registers of its own.
        pass_.RunFor(inst, false);
        continue;
      }
      return Start(inst, variables);
    }
    return nullptr;
  }

  EventPass& pass_;
  const std::vector<CInstance*>& list_;
  const size_t count_;
  const int32_t object_;
  const uint64_t generation_;
  const FoundEvent own_;
  // The context each run has: the list's own event, from its first action.
  const EventContext runContext_;
  EventContext& context_;
  bool& relative_;
  const int32_t& request_;
  const bool actionRelative_;
  size_t at_ = 0;
  CInstance* current_ = nullptr;
  bool savedRelative_ = false;
};

}  // namespace

void DispatchEvent(int32_t type, int32_t number) {
  // What every instance's run reads is looked up once for the pass. Between two
  // instances the event context is back where the pass found it (the action index
  // aside), so it is set for each instance and put back once at the end.
  EventPass pass(type, number);
  InstanceCodeRunner& runner = pass.runner;
  for (int32_t object : EventObjects(type, number)) {
    const auto& list = RoomInstances().OfExactObject(object);
    // What the list's own object runs, worked out once for the list while objects stay as
    // they are (every change to events or parents makes a new generation): when it is
    // one plain code action the runner takes, the runner runs it for the instances in turn.
    const FoundEvent own = pass.handlers.For(object);
    if (own.event && IsSingleCodeAction(*own.event)) {
      const CAction& action = own.event->actions[0];
      if (action.code && runner.Prepare(action.code.get())) {
        PlainCodePass plain(pass, list, object, own, action.mayBeRelative && action.relative);
        runner.RunEach(action.code.get(), plain);
        if (pass.Stopped()) break;
        continue;
      }
    }
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
      CInstance* inst = list[i];
      if (pass.Stopped()) break;
      if (inst->destroyed) continue;
      // An instance changed into another object in this pass runs that object's event.
      pass.RunFor(inst, true);
    }
    if (pass.Stopped()) break;
  }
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
