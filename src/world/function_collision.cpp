#include "world/function_collision.h"

#include <cmath>

#include "code/function_registry.h"
#include "world/collision.h"
#include "world/instance.h"

namespace hearth {

namespace {

constexpr int32_t kSelf = -1, kOther = -2, kNoOne = -4;

int32_t Int(const RValue& v) { return static_cast<int32_t>(std::nearbyint(v.real)); }
bool Bool(const RValue& v) { return v.real >= 0.5; }
RValue Truth(bool b) { return RValue(b ? 1.0 : 0.0); }

// -1 and -2 stand for the ids of self and other.
int32_t ResolveSelfOther(int32_t target, const CInstance* self, const CInstance* other) {
  if (target == kSelf) return self ? self->id : kNoOne;
  if (target == kOther) return other ? other->id : kNoOne;
  return target;
}

void FnPlaceFree(CInstance* self, CInstance*, int, RValue* a, RValue& r) {
  if (self) r = Truth(PlaceFree(*self, a[0].real, a[1].real));
}

void FnPlaceEmpty(CInstance* self, CInstance*, int, RValue* a, RValue& r) {
  if (self) r = Truth(PlaceEmpty(*self, a[0].real, a[1].real));
}

void FnPlaceMeeting(CInstance* self, CInstance* other, int, RValue* a, RValue& r) {
  if (!self) return;
  const int32_t target = ResolveSelfOther(Int(a[2]), self, other);
  r = Truth(InstancePlace(*self, a[0].real, a[1].real, target) != kNoOne);
}

void FnInstancePlace(CInstance* self, CInstance*, int, RValue* a, RValue& r) {
  r = RValue(self ? InstancePlace(*self, a[0].real, a[1].real, Int(a[2])) : kNoOne);
}

const CInstance* NotMe(const RValue& flag, const CInstance* self) { return Bool(flag) ? self : nullptr; }

void FnCollisionPoint(CInstance* self, CInstance*, int, RValue* a, RValue& r) {
  r = RValue(CollisionQuery(Shape::Point, a[0].real, a[1].real, 0, 0, Int(a[2]), Bool(a[3]), NotMe(a[4], self)));
}

template <Shape S>
void FnCollisionShape(CInstance* self, CInstance*, int, RValue* a, RValue& r) {
  r = RValue(
      CollisionQuery(S, a[0].real, a[1].real, a[2].real, a[3].real, Int(a[4]), Bool(a[5]), NotMe(a[6], self)));
}

void FnCollisionCircle(CInstance* self, CInstance*, int, RValue* a, RValue& r) {
  const double xc = a[0].real, yc = a[1].real, rad = a[2].real;
  r = RValue(CollisionQuery(Shape::Ellipse, xc - rad, yc - rad, xc + rad, yc + rad, Int(a[3]), Bool(a[4]),
                            NotMe(a[5], self)));
}

void FnInstancePosition(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  r = RValue(CollisionQuery(Shape::Point, a[0].real, a[1].real, 0, 0, Int(a[2]), true, nullptr));
}

void FnPositionEmpty(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  r = Truth(CollisionQuery(Shape::Point, a[0].real, a[1].real, 0, 0, -3, true, nullptr) == kNoOne);
}

void FnPositionMeeting(CInstance* self, CInstance* other, int, RValue* a, RValue& r) {
  const int32_t target = ResolveSelfOther(Int(a[2]), self, other);
  r = Truth(CollisionQuery(Shape::Point, a[0].real, a[1].real, 0, 0, target, true, nullptr) != kNoOne);
}

}  // namespace

void RegisterCollisionFunctions() {
  RegisterFunction("place_free", &FnPlaceFree, 2);
  RegisterFunction("place_empty", &FnPlaceEmpty, 2);
  RegisterFunction("place_meeting", &FnPlaceMeeting, 3);
  RegisterFunction("collision_point", &FnCollisionPoint, 5);
  RegisterFunction("collision_rectangle", &FnCollisionShape<Shape::Rectangle>, 7);
  RegisterFunction("collision_circle", &FnCollisionCircle, 6);
  RegisterFunction("collision_ellipse", &FnCollisionShape<Shape::Ellipse>, 7);
  RegisterFunction("collision_line", &FnCollisionShape<Shape::Line>, 7);
  RegisterFunction("instance_position", &FnInstancePosition, 3);
  RegisterFunction("instance_place", &FnInstancePlace, 3);
  RegisterFunction("position_empty", &FnPositionEmpty, 2);
  RegisterFunction("position_meeting", &FnPositionMeeting, 3);
}

}  // namespace hearth
