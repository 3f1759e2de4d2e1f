/*
 * Answers whether an instance touches another instance, a point, a rectangle, an ellipse or a
 * line. Each test looks at the integer bounding box first, and then, when precise checking is
 * asked for and the box is marked precise, runs the per-pixel test of the collision sprite at the
 * instance's rounded position, scale and angle. The room searches walk the instance lists through
 * FirstOf and return the first live instance that passes. PlaceFree, PlaceEmpty and InstancePlace
 * test from a trial spot through TrialPosition, whose destructor puts the instance back on every
 * way out, exceptions included.
 */
#include "world/collision.h"

#include <algorithm>
#include <cmath>

#include "code/conversions.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "world/instance.h"
#include "world/instance_lists.h"

namespace hearth {

namespace {

// -3 makes FirstOf look at every instance; -4 is the id returned when nothing matches.
constexpr int32_t kAll = -3, kNoOne = -4;

BBoxRect BoxOf(const CInstance& i) {
  const InstanceBox& b = i.Box();
  return {b.left, b.top, b.right, b.bottom};
}

SpritePlacement PlacementOf(const CInstance& i) {
  SpritePlacement at;
  // The frame is image_index floored and then converted, so 2.7 gives frame 2 and -0.3 gives -1;
  // the position is rounded to whole pixels.
  at.frame = RoundToInt32(std::floor(i.image_index));
  at.x = RoundToInt32(i.x);
  at.y = RoundToInt32(i.y);
  at.xscale = i.image_xscale;
  at.yscale = i.image_yscale;
  at.angle = i.image_angle;
  return at;
}

// The collision sprite when it can be tested per pixel.
const CSprite* MaskSprite(const CInstance& i) {
  const CSprite* s = SpriteGet(i.CollisionSprite());
  // A sprite without frames gives nullptr, and the precise tests below then report no contact
  // rather than falling back to the box.
  return s && s->FrameCount() > 0 ? s : nullptr;
}

// A real span [lo, hi] against the box's half-open span [left, right + 1).
bool SpanMeets(double lo, double hi, int left, int right) { return hi >= left && lo < right + 1.0; }

// The coordinates may come in either order. For example, a box with left 10 and right 19 covers
// [10, 20), so an x span of 25 and 19.5 meets it but one of 20 to 25 does not.
bool RectangleSpansMeet(const CInstance& i, double x1, double y1, double x2, double y2) {
  const InstanceBox& b = i.Box();
  return SpanMeets(std::min(x1, x2), std::max(x1, x2), b.left, b.right) &&
         SpanMeets(std::min(y1, y2), std::max(y1, y2), b.top, b.bottom);
}

// Corners are put in order and then rounded, so (12.4, 3, 5.6, 8) becomes left 6, top 3, right 12,
// bottom 8.
BBoxRect RoundedRect(double x1, double y1, double x2, double y2) {
  return {RoundToInt32(std::min(x1, x2)), RoundToInt32(std::min(y1, y2)), RoundToInt32(std::max(x1, x2)),
          RoundToInt32(std::max(y1, y2))};
}

// Null entries and destroyed instances are skipped by every search.
bool Live(const CInstance* i) { return i && !i->destroyed; }

}  // namespace

bool InstancesCollide(const CInstance& a, const CInstance& b, bool precise) {
  // An instance never collides with itself, and a destroyed instance collides with nothing.
  if (&a == &b || a.destroyed || b.destroyed) return false;
  // Boxes include their right and bottom edges; compared without adding, which would
  // overflow for boxes at the end of the range.
  const InstanceBox &ba = a.Box(), &bb = b.Box();
  if (!(ba.right >= bb.left && bb.right >= ba.left && ba.bottom >= bb.top && bb.bottom >= ba.top)) return false;
  // Overlapping boxes are enough unless precision is asked for and at least one box wants it; then
  // both masks are tested, even if only one box is precise.
  if (!precise || (!ba.precise && !bb.precise)) return true;
  const CSprite* sa = MaskSprite(a);
  const CSprite* sb = MaskSprite(b);
  // When either side has no usable mask sprite, a precise test finds no contact.
  if (!sa || !sb) return false;
  return CollideSprites(*sa, PlacementOf(a), BoxOf(a), *sb, PlacementOf(b), BoxOf(b));
}

bool InstanceMeetsPoint(const CInstance& i, double px, double py, bool precise) {
  if (i.destroyed) return false;
  const InstanceBox& b = i.Box();
  // A point anywhere in the last column or row counts: with right 19, x may go up to just below
  // 20.
  if (!(px >= b.left && px < b.right + 1.0 && py >= b.top && py < b.bottom + 1.0)) return false;
  if (!precise || !b.precise) return true;
  const CSprite* s = MaskSprite(i);
  return s && CollidePoint(*s, PlacementOf(i), RoundToInt32(px), RoundToInt32(py));
}

bool InstanceMeetsRectangle(const CInstance& i, double x1, double y1, double x2, double y2, bool precise) {
  if (i.destroyed || !RectangleSpansMeet(i, x1, y1, x2, y2)) return false;
  if (!precise || !i.Box().precise) return true;
  const CSprite* s = MaskSprite(i);
  return s && CollideRectangle(*s, PlacementOf(i), BoxOf(i), RoundedRect(x1, y1, x2, y2));
}

bool InstanceMeetsEllipse(const CInstance& i, double x1, double y1, double x2, double y2, bool precise) {
  if (i.destroyed) return false;
  // When the rounded width or height is zero, the ellipse has collapsed to a line or point and is
  // tested as that rectangle. This also keeps rx and ry below from being zero.
  if (RoundToInt32(x1) == RoundToInt32(x2) || RoundToInt32(y1) == RoundToInt32(y2)) {
    return InstanceMeetsRectangle(i, x1, y1, x2, y2, precise);
  }
  if (!RectangleSpansMeet(i, x1, y1, x2, y2)) return false;
  const BBoxRect r = RoundedRect(x1, y1, x2, y2);
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const InstanceBox& b = i.Box();
  const bool outsideX = !(cx >= b.left && cx < b.right + 1.0);
  const bool outsideY = !(cy >= b.top && cy < b.bottom + 1.0);
  // When the centre lies within the box's span on at least one axis, meeting spans already mean
  // the ellipse reaches the box. Only when the centre is outside on both axes can the spans meet
  // while the ellipse misses the box.
  if (outsideX && outsideY) {
    // Only a corner of the box can reach into the ellipse.
    const double ecx = (r.left + r.right) / 2.0, ecy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    auto inside = [&](double px, double py) {
      // The corners are the box's inclusive edges, without the +1 used elsewhere, and they are
      // measured against the rounded ellipse.
      const double u = (px - ecx) / rx, v = (py - ecy) / ry;
      return u * u + v * v <= 1.0;
    };
    if (!inside(b.left, b.top) && !inside(b.right, b.top) && !inside(b.left, b.bottom) && !inside(b.right, b.bottom)) {
      return false;
    }
  }
  if (!precise || !b.precise) return true;
  const CSprite* s = MaskSprite(i);
  return s && CollideEllipse(*s, PlacementOf(i), BoxOf(i), r);
}

bool InstanceMeetsLine(const CInstance& i, double x1, double y1, double x2, double y2, bool precise) {
  if (i.destroyed || !RectangleSpansMeet(i, x1, y1, x2, y2)) return false;
  // (xa, ya) is the end with the smaller x.
  double xa = x1, ya = y1, xb = x2, yb = y2;
  if (xa > xb) {
    std::swap(xa, xb);
    std::swap(ya, yb);
  }
  const InstanceBox& b = i.Box();
  const double left = b.left, right = b.right + 1.0;
  // A vertical line is not clipped; only its y range is checked against the box below.
  if (xb != xa) {
    const double slope = (yb - ya) / (xb - xa);
    // The ends are slid along the line onto the box's x span. For example, (0, 0) to (20, 10)
    // against left 10 and right 14 becomes (10, 5) to (15, 7.5).
    if (xa < left) {
      ya += (left - xa) * slope;
      xa = left;
    }
    if (xb > right) {
      yb -= (xb - right) * slope;
      xb = right;
    }
  }
  const double top = b.top, bottom = b.bottom + 1.0;
  // The clipped piece misses when both ends are above the top or both are at or below bottom + 1.
  if ((ya < top && yb < top) || (ya >= bottom && yb >= bottom)) return false;
  if (!precise || !b.precise) return true;
  const CSprite* s = MaskSprite(i);
  return s && CollideLine(*s, PlacementOf(i), BoxOf(i), RoundToInt32(xa), RoundToInt32(ya), RoundToInt32(xb),
                          RoundToInt32(yb));
}

namespace {

// Moves the instance to (x, y) for the length of a test and back again.
class TrialPosition {
 public:
  // The old coordinates are saved before SetPosition, so the tests see the instance at (x, y).
  // Copying is deleted so that the restore happens exactly once.
  TrialPosition(CInstance& inst, double x, double y) : inst_(inst), x_(inst.x), y_(inst.y) { inst.SetPosition(x, y); }
  ~TrialPosition() { inst_.SetPosition(x_, y_); }
  TrialPosition(const TrialPosition&) = delete;
  TrialPosition& operator=(const TrialPosition&) = delete;

 private:
  CInstance& inst_;
  double x_, y_;
};

template <class Test>
CInstance* FirstOf(int32_t target, Test test) {
  InstanceLists& room = RoomInstances();
  // -3, or an id from 100000 up, scans every instance. An id search stops at the first instance
  // with that id, whether it passes or not.
  if (target == kAll || target >= 100000) {
    for (CInstance* other : room.All()) {
      if (target >= 100000 && other->id != target) continue;
      if (Live(other) && test(*other)) return other;
      if (target >= 100000) break;
    }
    return nullptr;
  }
  // Other negative targets find nothing; any other value is searched as an object through
  // OfObject.
  if (target < 0) return nullptr;
  for (CInstance* other : room.OfObject(target)) {
    if (Live(other) && test(*other)) return other;
  }
  return nullptr;
}

}  // namespace

bool PlaceFree(CInstance& inst, double x, double y) {
  TrialPosition trial(inst, x, y);
  // Only solid instances block here, while PlaceEmpty counts any instance; the moved instance
  // never matches itself.
  return !FirstOf(kAll, [&](const CInstance& o) { return o.solid && InstancesCollide(inst, o, true); });
}

bool PlaceEmpty(CInstance& inst, double x, double y) {
  TrialPosition trial(inst, x, y);
  return !FirstOf(kAll, [&](const CInstance& o) { return InstancesCollide(inst, o, true); });
}

int32_t InstancePlace(CInstance& inst, double x, double y, int32_t target) {
  TrialPosition trial(inst, x, y);
  const CInstance* found = FirstOf(target, [&](const CInstance& o) { return InstancesCollide(inst, o, true); });
  return found ? found->id : kNoOne;
}

int32_t CollisionQuery(Shape shape, double x1, double y1, double x2, double y2, int32_t obj, bool precise,
                       const CInstance* notme) {
  const CInstance* found = FirstOf(obj, [&](const CInstance& o) {
    // The point shape reads only x1 and y1.
    if (&o == notme) return false;
    switch (shape) {
      case Shape::Point: return InstanceMeetsPoint(o, x1, y1, precise);
      case Shape::Rectangle: return InstanceMeetsRectangle(o, x1, y1, x2, y2, precise);
      case Shape::Ellipse: return InstanceMeetsEllipse(o, x1, y1, x2, y2, precise);
      case Shape::Line: return InstanceMeetsLine(o, x1, y1, x2, y2, precise);
    }
    return false;
  });
  return found ? found->id : kNoOne;
}

}  // namespace hearth
