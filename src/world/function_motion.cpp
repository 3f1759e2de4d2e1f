#include "world/function_motion.h"

#include <cmath>

#include "code/function_registry.h"
#include "world/collision.h"
#include "world/instance.h"
#include "world/motion.h"
#include "world/path_following.h"

namespace hearth {

namespace {

int32_t Int(const RValue& v) { return static_cast<int32_t>(std::nearbyint(v.real)); }
bool Bool(const RValue& v) { return v.real >= 0.5; }

// Handlers for functions that act on the calling instance; nothing happens without one.
#define SELF_FUNCTION(name, body)                                      \
  void name(CInstance* self, CInstance* other, int, RValue* a, RValue& r) { \
    (void)other;                                                       \
    (void)a;                                                           \
    (void)r;                                                           \
    if (!self) return;                                                 \
    CInstance& inst = *self;                                           \
    body;                                                              \
  }

SELF_FUNCTION(FnMoveRandom, MoveRandom(inst, a[0].real, a[1].real))
SELF_FUNCTION(FnPlaceSnapped, r = RValue(PlaceSnapped(inst, a[0].real, a[1].real) ? 1.0 : 0.0))
SELF_FUNCTION(FnMoveSnap, SnapToGrid(inst, a[0].real, a[1].real))
SELF_FUNCTION(FnMoveTowardsPoint, MoveTowardsPoint(inst, a[0].real, a[1].real, a[2].real))
SELF_FUNCTION(FnMoveContactSolid, MoveContact(inst, false, a[1].real, a[0].real))
SELF_FUNCTION(FnMoveContactAll, MoveContact(inst, true, a[1].real, a[0].real))
SELF_FUNCTION(FnMoveOutsideSolid, r = RValue(MoveOutside(inst, false, a[1].real, a[0].real) ? 1.0 : 0.0))
SELF_FUNCTION(FnMoveOutsideAll, r = RValue(MoveOutside(inst, true, a[1].real, a[0].real) ? 1.0 : 0.0))
SELF_FUNCTION(FnMoveBounceSolid, MoveBounce(inst, Bool(a[0]), false))
SELF_FUNCTION(FnMoveBounceAll, MoveBounce(inst, Bool(a[0]), true))
SELF_FUNCTION(FnMoveWrap, WrapByMargin(inst, Bool(a[0]), Bool(a[1]), a[2].real))
SELF_FUNCTION(FnMotionAdd, MotionAdd(inst, a[0].real, a[1].real))
SELF_FUNCTION(FnDistanceToPoint, r = RValue(DistanceToPoint(inst, a[0].real, a[1].real)))
SELF_FUNCTION(FnDistanceToObject, r = RValue(DistanceToObject(inst, other, Int(a[0]))))
SELF_FUNCTION(FnPathStart, PathStart(inst, Int(a[0]), !Bool(a[3]), Int(a[2]), 0, 1, a[1].real))
SELF_FUNCTION(FnPathEnd, PathStart(inst, -1, false, 0, 0, 1, 0))

#undef SELF_FUNCTION

void FnMoveContact(CInstance* self, CInstance*, int, RValue* a, RValue&) {
  if (!self) return;
  if (PlaceFree(*self, self->x, self->y)) {
    MoveContact(*self, false, 1000, a[0].real);
  } else {
    MoveOutside(*self, false, 1000, a[0].real);
  }
}

void FnMotionSet(CInstance* self, CInstance*, int, RValue* a, RValue&) {
  if (!self) return;
  self->SetDirection(a[0].real);
  self->SetSpeed(a[1].real);
}

}  // namespace

void RegisterMotionFunctions() {
  RegisterFunction("move_random", &FnMoveRandom, 2);
  RegisterFunction("place_snapped", &FnPlaceSnapped, 2);
  RegisterFunction("move_snap", &FnMoveSnap, 2);
  RegisterFunction("move_towards_point", &FnMoveTowardsPoint, 3);
  RegisterFunction("move_contact", &FnMoveContact, 1);
  RegisterFunction("move_contact_solid", &FnMoveContactSolid, 2);
  RegisterFunction("move_contact_all", &FnMoveContactAll, 2);
  RegisterFunction("move_outside_solid", &FnMoveOutsideSolid, 2);
  RegisterFunction("move_outside_all", &FnMoveOutsideAll, 2);
  RegisterFunction("move_bounce", &FnMoveBounceSolid, 1);
  RegisterFunction("move_bounce_solid", &FnMoveBounceSolid, 1);
  RegisterFunction("move_bounce_all", &FnMoveBounceAll, 1);
  RegisterFunction("move_wrap", &FnMoveWrap, 3);
  RegisterFunction("motion_set", &FnMotionSet, 2);
  RegisterFunction("motion_add", &FnMotionAdd, 2);
  RegisterFunction("distance_to_point", &FnDistanceToPoint, 2);
  RegisterFunction("distance_to_object", &FnDistanceToObject, 1);
  RegisterFunction("path_start", &FnPathStart, 4);
  RegisterFunction("path_end", &FnPathEnd, 0);
}

}  // namespace hearth
