/*
 * Implements the collision script functions on top of InstancePlace, PlaceFree, PlaceEmpty and
 * CollisionQuery. Each shape query is turned into one CollisionQuery call with a Shape and a
 * bounding pair of points. The notme flag decides whether the calling instance is passed to be
 * excluded. Some functions accept -1 and -2 as self and other through ResolveSelfOther, while
 * others pass the target as given.
 */
#include "world/function_collision.h"

#include "code/builtin.h"
#include "world/collision.h"
#include "world/instance.h"

namespace hearth {

namespace {

// kNoOne is also what the queries answer when nothing is hit.
constexpr int32_t kSelf = -1, kOther = -2, kNoOne = -4;

// -1 and -2 stand for the ids of self and other.
int32_t ResolveSelfOther(int32_t target, const CInstance* self, const CInstance* other) {
  // A missing self or other becomes kNoOne rather than its special value.
  if (target == kSelf) return self ? self->id : kNoOne;
  if (target == kOther) return other ? other->id : kNoOne;
  return target;
}

// With notme the calling instance is left out of the query.
const CInstance* Excluded(bool notme, Self self) { return notme ? self.instance : nullptr; }

bool PlaceMeeting(Self self, Other other, double x, double y, int32_t target) {
  if (!self.instance) return false;
  // Without a calling instance the answer is false.
  return InstancePlace(*self.instance, x, y, ResolveSelfOther(target, self.instance, other.instance)) != kNoOne;
}

int32_t CollisionPoint(Self self, double x, double y, int32_t target, bool precise, bool notme) {
  // A point has no second corner, so zeros fill the other two coordinates.
  return CollisionQuery(Shape::Point, x, y, 0, 0, target, precise, Excluded(notme, self));
}

template <Shape S>
int32_t CollisionShape(Self self, double x1, double y1, double x2, double y2, int32_t target, bool precise,
                       bool notme) {
  // One template serves rectangle, ellipse and line, which all take two corner points.
  return CollisionQuery(S, x1, y1, x2, y2, target, precise, Excluded(notme, self));
}

int32_t CollisionCircle(Self self, double xc, double yc, double radius, int32_t target, bool precise, bool notme) {
  // The circle is queried as the ellipse in its bounding square. For example, centre 100 and
  // radius 10 give 90 to 110 on each axis.
  return CollisionQuery(Shape::Ellipse, xc - radius, yc - radius, xc + radius, yc + radius, target, precise,
                        Excluded(notme, self));
}

bool PositionMeeting(Self self, Other other, double x, double y, int32_t target) {
  const int32_t resolved = ResolveSelfOther(target, self.instance, other.instance);
  // Always precise, and no instance is excluded. Unlike instance_position, -1 and -2 are resolved
  // first.
  return CollisionQuery(Shape::Point, x, y, 0, 0, resolved, true, nullptr) != kNoOne;
}

}  // namespace

// Registers the collision functions under the "collision" group.
void RegisterCollisionFunctions() {
  RegisterFunctions("collision", {
      Builtin("place_free",
              [](Self self, double x, double y) { return self.instance && PlaceFree(*self.instance, x, y); }),
      Builtin("place_empty",
              [](Self self, double x, double y) { return self.instance && PlaceEmpty(*self.instance, x, y); }),
      Builtin<&PlaceMeeting>("place_meeting"),
      Builtin<&CollisionPoint>("collision_point"),
      Builtin<&CollisionShape<Shape::Rectangle>>("collision_rectangle"),
      Builtin<&CollisionCircle>("collision_circle"),
      Builtin<&CollisionShape<Shape::Ellipse>>("collision_ellipse"),
      Builtin<&CollisionShape<Shape::Line>>("collision_line"),
      Builtin("instance_position",
              [](double x, double y, int32_t target) {
                // The target is passed without resolving -1 or -2.
                return CollisionQuery(Shape::Point, x, y, 0, 0, target, true, nullptr);
              }),
      Builtin("instance_place",
              [](Self self, double x, double y, int32_t target) {
                // Without a calling instance the answer is kNoOne.
                return self.instance ? InstancePlace(*self.instance, x, y, target) : kNoOne;
              }),
      Builtin("position_empty",
              [](double x, double y) { return CollisionQuery(Shape::Point, x, y, 0, 0, -3, true, nullptr) == kNoOne; }),
      Builtin<&PositionMeeting>("position_meeting"),
  });
}

}  // namespace hearth
