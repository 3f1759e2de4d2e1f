/*
 * Registers the "action" functions that create, change and destroy instances and set how the
 * running instance shows its sprite. Every create action goes through CreateForAction. It checks
 * the object, places the instance at a point moved by RelativeX and RelativeY, lets a callback set
 * the instance up, and only then runs its create event. The sprite actions do nothing when there
 * is no instance to act on.
 */
#include "world/function_action_instances.h"

#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "code/random_generator.h"
#include "world/action_support.h"
#include "world/event_dispatch.h"
#include "world/event_names.h"
#include "world/instance_lists.h"
#include "world/instance_ops.h"
#include "world/named_function.h"
#include "world/object.h"

namespace hearth {

namespace {

// A new instance whose create event runs after `prepare` has set it up.
template <class Prepare>
void CreateForAction(CInstance* self, int32_t object, double x, double y, Prepare prepare) {
  if (!ObjectExists(object)) {
    ReportRunError("Creating instance for non-existing object: " + std::to_string(object), false);
    return;
  }
  // The callback runs before the create event, so any speed and direction set here are already in
  // place when the event runs, and the event may override them.
  CInstance* created = AddInstance(object, RelativeX(self, x), RelativeY(self, y));
  prepare(*created);
  // The new instance is both self and other of its own create event.
  PerformInstanceEvent(created, created, ev_create, 0);
}

void CreateObject(Self self, int32_t object, double x, double y) {
  CreateForAction(self.instance, object, x, y, [](CInstance&) {});
}

void CreateObjectMotion(Self self, int32_t object, double x, double y, double speed, double direction) {
  CreateForAction(self.instance, object, x, y, [&](CInstance& created) {
    created.SetSpeed(speed);
    created.SetDirection(direction);
  });
}

// One of up to four objects, drawn until an existing one comes up; silent when none
// of them exists.
void CreateObjectRandom(Self self, int32_t o1, int32_t o2, int32_t o3, int32_t o4, double x, double y) {
  const int32_t objects[4] = {o1, o2, o3, o4};
  bool any = false;
  for (int32_t o : objects) any = any || ObjectExists(o);
  if (!any) return;
  // A draw that lands on an object that does not exist is redrawn. The loop ends because the check
  // above proved at least one object exists. An object given twice fills two of the four slots.
  uint32_t slot = RandomInteger(4);
  while (!ObjectExists(objects[slot])) slot = RandomInteger(4);
  CreateObject(self, objects[slot], x, y);
}

void KillPosition(Self self, Other other, double x, double y) {
  static NamedFunction positionDestroy("position_destroy");
  positionDestroy.Call(self.instance, other.instance, {RelativeX(self.instance, x), RelativeY(self.instance, y)});
}

void SpriteSet(Self self, int32_t sprite, double subimage, double speed) {
  if (!self.instance || !SetActionSprite(*self.instance, sprite)) return;
  // A negative subimage keeps the current image_index; the speed is set either way.
  if (subimage >= 0) self.instance->image_index = subimage;
  self.instance->image_speed = speed;
  NoteStepWork(*self.instance);
}

void SpriteTransform(Self self, double xscale, double yscale, double angle, int32_t mirror) {
  if (!self.instance) return;
  CInstance& inst = *self.instance;
  inst.SetImageXScale(xscale);
  inst.SetImageYScale(yscale);
  inst.SetImageAngle(angle);
  // Mirroring negates the scales just set: xscale 2 with mirror 1 ends as -2, mirror 3 negates
  // both scales, and 0 or any other value leaves them as set.
  if (mirror == 1 || mirror == 3) inst.SetImageXScale(-inst.image_xscale);
  if (mirror == 2 || mirror == 3) inst.SetImageYScale(-inst.image_yscale);
}

}  // namespace

// action_change_object passes perform > 0 as its flag. action_sprite_color writes image_blend and
// image_alpha as plain fields rather than through setters.
void RegisterActionInstanceFunctions() {
  RegisterFunctions("action", {
      Builtin<&CreateObject>("action_create_object"),
      Builtin<&CreateObjectMotion>("action_create_object_motion"),
      Builtin<&CreateObjectRandom>("action_create_object_random"),
      Builtin("action_change_object",
              [](Self self, int32_t object, int32_t perform) { ChangeInstance(self.instance, object, perform > 0); }),
      Builtin("action_kill_object", [](Self self) { DestroyInstance(self.instance); }),
      Builtin<&KillPosition>("action_kill_position"),
      Builtin<&SpriteSet>("action_sprite_set"),
      Builtin<&SpriteTransform>("action_sprite_transform"),
      Builtin("action_sprite_color",
              [](Self self, int32_t colour, double alpha) {
                if (!self.instance) return;
                self.instance->image_blend = colour;
                self.instance->image_alpha = alpha;
              }),
  });
}

}  // namespace hearth
