/*
 * Implements the motion and path script functions as thin wrappers over the motion, collision and
 * path-following routines. Each wrapper works on the calling instance and does nothing, or answers
 * false or 0, when there is none. Templates on a bool choose whether all instances or only solid
 * ones take part. The wrappers also reorder arguments to fit the order of the underlying calls.
 */
#include "world/function_motion.h"

#include "code/builtin.h"
#include "world/collision.h"
#include "world/instance.h"
#include "world/motion.h"
#include "world/path_following.h"

namespace hearth {

namespace {

void MoveContactAny(Self self, double dir) {
  CInstance* inst = self.instance;
  if (!inst) return;
  // If the current place is free, the instance moves up to contact. If not, it first moves out.
  // Both use a fixed limit of 1000 and the solid-only mode.
  if (PlaceFree(*inst, inst->x, inst->y)) {
    MoveContact(*inst, false, 1000, dir);
  } else {
    MoveOutside(*inst, false, 1000, dir);
  }
}

template <bool kAll>
void MoveContactOf(Self self, double dir, double maxdist) {
  // The script order (dir, maxdist) is swapped into MoveContact's (maxdist, dir).
  if (self.instance) MoveContact(*self.instance, kAll, maxdist, dir);
}

template <bool kAll>
bool MoveOutsideOf(Self self, double dir, double maxdist) {
  // Answers false without an instance. Otherwise it gives MoveOutside's own answer.
  return self.instance && MoveOutside(*self.instance, kAll, maxdist, dir);
}

template <bool kAll>
void MoveBounceOf(Self self, bool advanced) {
  // kAll is passed after advanced, matching MoveBounce's order.
  if (self.instance) MoveBounce(*self.instance, advanced, kAll);
}

void PathStartOf(Self self, int32_t path, double speed, int32_t endaction, bool absolute) {
  // absolute is inverted because PathStart takes a relative flag.
  if (self.instance) PathStart(*self.instance, path, !absolute, endaction, 0, 1, speed);
}

}  // namespace

// The motion functions act on the calling instance; without one nothing happens.
void RegisterMotionFunctions() {
  RegisterFunctions("motion", {
      Builtin("move_random",
              [](Self self, double hsnap, double vsnap) {
                if (self.instance) MoveRandom(*self.instance, hsnap, vsnap);
              }),
      Builtin("place_snapped",
              [](Self self, double hsnap, double vsnap) {
                return self.instance && PlaceSnapped(*self.instance, hsnap, vsnap);
              }),
      Builtin("move_snap",
              [](Self self, double hsnap, double vsnap) {
                if (self.instance) SnapToGrid(*self.instance, hsnap, vsnap);
              }),
      Builtin("move_towards_point",
              [](Self self, double x, double y, double speed) {
                if (self.instance) MoveTowardsPoint(*self.instance, x, y, speed);
              }),
      Builtin<&MoveContactAny>("move_contact"),
      Builtin<&MoveContactOf<false>>("move_contact_solid"),
      Builtin<&MoveContactOf<true>>("move_contact_all"),
      Builtin<&MoveOutsideOf<false>>("move_outside_solid"),
      Builtin<&MoveOutsideOf<true>>("move_outside_all"),
      Builtin<&MoveBounceOf<false>>("move_bounce"),
      Builtin<&MoveBounceOf<false>>("move_bounce_solid"),
      Builtin<&MoveBounceOf<true>>("move_bounce_all"),
      Builtin("move_wrap",
              [](Self self, bool hor, bool vert, double margin) {
                if (self.instance) WrapByMargin(*self.instance, hor, vert, margin);
              }),
      Builtin("motion_set",
              [](Self self, double dir, double speed) {
                if (!self.instance) return;
                self.instance->SetDirection(dir);
                self.instance->SetSpeed(speed);
              }),
      Builtin("motion_add",
              [](Self self, double dir, double speed) {
                if (self.instance) MotionAdd(*self.instance, dir, speed);
              }),
      Builtin("distance_to_point",
              [](Self self, double x, double y) {
                return self.instance ? DistanceToPoint(*self.instance, x, y) : 0.0;
              }),
      Builtin("distance_to_object",
              [](Self self, Other other, int32_t object) {
                return self.instance ? DistanceToObject(*self.instance, other.instance, object) : 0.0;
              }),
      Builtin<&PathStartOf>("path_start"),
      Builtin("path_end",
              [](Self self) {
                // Path -1 with speed 0 is passed to end the current path.
                if (self.instance) PathStart(*self.instance, -1, false, 0, 0, 1, 0);
              }),
  });
}

}  // namespace hearth
