#include "world/step_phases.h"

#include <cmath>
#include <cstdint>

#include "resources/sprite_list.h"
#include "world/event_dispatch.h"
#include "world/event_handlers.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/motion.h"
#include "world/path_following.h"
#include "world/room_runtime.h"

namespace hearth {

namespace {

constexpr int32_t kOutsideRoom = 0, kIntersectBoundary = 1, kAnimationEnd = 7, kEndOfPath = 8;
constexpr int32_t kOutsideView = 40, kBoundaryView = 50;

struct Box {
  double left, top, right, bottom;
};

// Whether the instance is entirely outside the box, and whether it is not entirely
// inside it. An instance with a sprite or mask is its bounding box; one without is
// its position.
void Examine(const CInstance& inst, const Box& box, bool& outside, bool& crossing) {
  if (SpriteExists(inst.CollisionSprite())) {
    const InstanceBox& b = inst.Box();
    outside = b.right < box.left || box.right < b.left || b.bottom < box.top || box.bottom < b.top;
    crossing = b.left < box.left || box.right < b.right || b.top < box.top || box.bottom < b.bottom;
  } else {
    outside = inst.x < box.left || inst.x > box.right || inst.y < box.top || inst.y > box.bottom;
    crossing = outside;
  }
}

// Runs the other event for every instance of the listed objects for which the test
// holds.
template <class Test>
void RunOtherEvent(int32_t number, Test test) {
  EventHandlers handlers(ev_other, number);
  for (int32_t object : EventObjects(ev_other, number)) {
    const auto& list = RoomInstances().OfExactObject(object);
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
      CInstance* inst = list[i];
      if (!inst->destroyed && test(*inst)) {
        PerformResolvedEvent(inst, inst, handlers.For(inst->object_index), ev_other, number);
      }
    }
  }
}

}  // namespace

void StorePreviousPositions() {
  for (CInstance* inst : RoomInstances().All()) {
    inst->xprevious = inst->x;
    inst->yprevious = inst->y;
    inst->path_positionprevious = inst->path_position;
  }
}

void StepAlarms() {
  InstanceLists& room = RoomInstances();
  // Objects none of whose instances has an alarm set are passed over; with no alarm set
  // at all no event can run.
  room.TidyWork(kAlarmWork);
  if (!room.AnyWorking(kAlarmWork)) return;
  for (int32_t n = 0; n < kAlarmCount; ++n) {
    EventHandlers handlers(ev_alarm, n);
    for (int32_t object : EventObjects(ev_alarm, n)) {
      if (!room.MayHaveAlarms(object)) continue;
      const auto& list = room.OfExactObject(object);
      const size_t count = list.size();
      for (size_t i = 0; i < count && i < list.size(); ++i) {
        CInstance* inst = list[i];
        if (inst->destroyed || inst->alarm[n] < 0) continue;
        // Counters keep counting down while a room change is pending; only the
        // events stop (PerformInstanceEvent runs nothing then).
        if (--inst->alarm[n] == 0) PerformResolvedEvent(inst, inst, handlers.For(inst->object_index), ev_alarm, n);
      }
    }
  }
}

void ApplyFrictionGravity(CInstance& inst) {
  if (inst.friction != 0) {
    const double t = inst.speed > 0 ? inst.speed - inst.friction : inst.speed + inst.friction;
    if ((inst.speed > 0 && t < 0) || (inst.speed < 0 && t > 0)) {
      inst.SetSpeed(0);
    } else if (inst.speed != 0) {
      inst.SetSpeed(t);
    }
  }
  if (inst.gravity != 0) MotionAdd(inst, inst.gravity_direction, inst.gravity);
}

void StepMotion() {
  InstanceLists& room = RoomInstances();
  room.ForEachWorking(kMotionWork, [](CInstance* inst) {
    if (!HasStepWork(*inst, kMotionWork)) return;
    ApplyFrictionGravity(*inst);
    if (PathAdvance(*inst)) PerformInstanceEvent(inst, inst, ev_other, kEndOfPath);
    inst->SetPosition(inst->x + inst->hspeed, inst->y + inst->vspeed);
  });
  room.TidyWork(kMotionWork);
}

void OutsideAndBoundaryEvents() {
  const CRoom* room = CurrentRoom();
  const double width = room ? room->room_width : 640, height = room ? room->room_height : 480;
  const Box roomBox{0, 0, width, height};
  RunOtherEvent(kOutsideRoom, [&](const CInstance& inst) {
    bool outside, crossing;
    Examine(inst, roomBox, outside, crossing);
    return outside;
  });
  RunOtherEvent(kIntersectBoundary, [&](const CInstance& inst) {
    bool outside, crossing;
    Examine(inst, roomBox, outside, crossing);
    return crossing;
  });
  if (!room || !room->view_enabled) return;
  for (int pass = 0; pass < 2; ++pass) {
    for (int v = 0; v < kRoomViews; ++v) {
      if (!room->views[v].view_visible) continue;
      const CView& view = room->views[v];
      const Box viewBox{static_cast<double>(view.view_xview), static_cast<double>(view.view_yview),
                        static_cast<double>(view.view_xview) + view.view_wview,
                        static_cast<double>(view.view_yview) + view.view_hview};
      RunOtherEvent((pass == 0 ? kOutsideView : kBoundaryView) + v, [&](const CInstance& inst) {
        bool outside, crossing;
        Examine(inst, viewBox, outside, crossing);
        return pass == 0 ? outside : crossing;
      });
    }
  }
}

namespace {

// What AnimateInstances knows while it walks: the frame count of the sprite last asked
// for and the animation end event of the object last asked for, until an event runs
// (which may change sprites and objects).
struct AnimationWalk {
  static constexpr int32_t kNoObject = INT32_MIN;
  EventHandlers handlers{ev_other, kAnimationEnd};
  int32_t knownSprite = -1;
  bool known = false;
  double frames = 0;
  int32_t knownObject = kNoObject;
  FoundEvent objectEvent{};
  bool idleSeen = false;

  // An instance whose sprite or object is not the one known, or whose object has the
  // event. An instance without a sprite reaches its "end" at every step.
  [[gnu::noinline]] void Visit(CInstance* inst, double index, double speed) {
    if (!known || inst->sprite_index != knownSprite) {
      const CSprite* sprite = SpriteGet(inst->sprite_index);
      frames = sprite ? sprite->FrameCount() : 0;
      knownSprite = inst->sprite_index;
      known = true;
    }
    // Found ahead of need, so that the instances after it of the same object and sprite
    // take the short way.
    if (inst->object_index != knownObject) {
      objectEvent = handlers.For(inst->object_index);
      knownObject = inst->object_index;
    }
    // floor(index) >= frames, frames being whole: the index itself compares the same.
    if (index >= frames) {
      inst->image_index = index - frames;
      if (objectEvent.event) {
        known = false;
        knownObject = kNoObject;
        PerformResolvedEvent(inst, inst, objectEvent, ev_other, kAnimationEnd);
      }
    } else {
      inst->image_index = index;
      if (speed == 0) idleSeen = true;
    }
  }
};

}  // namespace

void AnimateInstances() {
  InstanceLists& room = RoomInstances();
  AnimationWalk walk;
  room.ForEachWorking(kAnimationWork, [&walk](CInstance* inst) {
    if (inst->destroyed) return;
    const double speed = inst->image_speed;
    const double index = inst->image_index + speed;
    if (walk.known && inst->sprite_index == walk.knownSprite && inst->object_index == walk.knownObject &&
        !walk.objectEvent.event) [[likely]] {
      if (index >= walk.frames) {
        inst->image_index = index - walk.frames;
      } else {
        inst->image_index = index;
        if (speed == 0) walk.idleSeen = true;
      }
      return;
    }
    walk.Visit(inst, index, speed);
  });
  // Instances that stopped animating leave the list (those that stop later in the step
  // are found in the next pass; until then their visit changes nothing).
  if (walk.idleSeen) room.TidyWork(kAnimationWork);
}

}  // namespace hearth
