#pragma once
// When instances touch each other, a point, a rectangle, an ellipse or a line: the
// bounding box first, then the collision masks when precise checking is asked for and
// one of the sprites wants it. And the room-wide searches built on these tests.

#include <cstdint>

namespace hearth {

class CInstance;

bool InstancesCollide(const CInstance& a, const CInstance& b, bool precise);
bool InstanceMeetsPoint(const CInstance& inst, double px, double py, bool precise);
bool InstanceMeetsRectangle(const CInstance& inst, double x1, double y1, double x2, double y2, bool precise);
bool InstanceMeetsEllipse(const CInstance& inst, double x1, double y1, double x2, double y2, bool precise);
bool InstanceMeetsLine(const CInstance& inst, double x1, double y1, double x2, double y2, bool precise);

// The instance moved to (x, y), tested against the room, and put back.
bool PlaceFree(CInstance& inst, double x, double y);
bool PlaceEmpty(CInstance& inst, double x, double y);
// The first instance of target (-3 all, an object with its descendants, an id) that
// the instance would collide with at (x, y); -4 when none.
int32_t InstancePlace(CInstance& inst, double x, double y, int32_t target);

enum class Shape { Point, Rectangle, Ellipse, Line };
// The first instance of obj meeting the shape (a point uses x1, y1); -4 when none.
// notme skips self.
int32_t CollisionQuery(Shape shape, double x1, double y1, double x2, double y2, int32_t obj, bool precise,
                       const CInstance* notme);

}  // namespace hearth
