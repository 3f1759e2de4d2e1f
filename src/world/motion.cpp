/*
 * Moves instances and measures their distances in the current room: added motion, grid snapping,
 * random placement, moving to contact or out of collision, bouncing, wrapping, and distances
 * between boxes. Room size falls back to 640 by 480 when no room is current. Collision checks go
 * through FreeAt, which chooses PlaceEmpty or PlaceFree by the all flag. Position changes use
 * SetPosition, and speed or direction changes use the instance's setters.
 */
#include "world/motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "code/conversions.h"
#include "code/random_generator.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "world/collision.h"
#include "world/current_room.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/room.h"

namespace hearth {

namespace {

// DistanceToObject returns this when no instance was considered.
constexpr double kFar = 1000000;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
// Rounds half to even: 2.5 gives 2 and 3.5 gives 4.
double R(double v) { return RoundHalfEven(v); }

double RoomWidth() {
  const CRoom* r = CurrentRoom();
  return r ? r->room_width : 640;
}
double RoomHeight() {
  const CRoom* r = CurrentRoom();
  return r ? r->room_height : 480;
}

bool FreeAt(CInstance& inst, bool all, double x, double y) {
  return all ? PlaceEmpty(inst, x, y) : PlaceFree(inst, x, y);
}

// A maxdist of 0 or less allows 1000 one-unit steps; 3.4 allows 3.
int Steps(double maxdist) { return maxdist > 0 ? RoundToInt32(maxdist) : 1000; }

double BoxDistance(const CInstance& a, const CInstance& b) {
  double dx = 0, dy = 0;
  // The gap on each axis is 0 when the boxes overlap on it. With a.right at 10, b.left at 13 and
  // overlapping rows, the result is 3.
  if (b.Box().left > a.Box().right) dx = b.Box().left - a.Box().right;
  if (a.Box().left > b.Box().right) dx = a.Box().left - b.Box().right;
  if (b.Box().top > a.Box().bottom) dy = b.Box().top - a.Box().bottom;
  if (a.Box().top > b.Box().bottom) dy = a.Box().top - b.Box().bottom;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void MotionAdd(CInstance& inst, double dir, double amount) {
  const double r = Radians(dir);
  inst.hspeed += std::cos(r) * amount;
  // y grows downward, so the sine is subtracted. Direction 90 with amount 2 lowers vspeed by 2.
  inst.vspeed -= std::sin(r) * amount;
  inst.SpeedFromVector();
}

void MoveTowardsPoint(CInstance& inst, double x, double y, double sp) {
  inst.SetHSpeed(x - inst.x);
  inst.SetVSpeed(y - inst.y);
  // Setting the vector first points the direction at the target; SetSpeed then sets the magnitude.
  inst.SetSpeed(sp);
}

void SnapToGrid(CInstance& inst, double hsnap, double vsnap) {
  double x = inst.x, y = inst.y;
  // With x = 25 and hsnap = 10, R(2.5) is 2, so x becomes 20.
  if (hsnap > 0) x = hsnap * R(x / hsnap);
  if (vsnap > 0) y = vsnap * R(y / vsnap);
  inst.SetPosition(x, y);
}

bool PlaceSnapped(const CInstance& inst, double hsnap, double vsnap) {
  if (hsnap > 0 && std::fabs(inst.x - hsnap * R(inst.x / hsnap)) >= 0.001) return false;
  if (vsnap > 0 && std::fabs(inst.y - vsnap * R(inst.y / vsnap)) >= 0.001) return false;
  return true;
}

void MoveRandom(CInstance& inst, double hsnap, double vsnap) {
  double xlow = 0, xhigh = RoomWidth(), ylow = 0, yhigh = RoomHeight();
  if (SpriteExists(inst.CollisionSprite())) {
    xlow = R(inst.x - inst.Box().left);
    // With a collision sprite, the range keeps the box inside the room. x - box.left is the x at
    // which box.left would be 0.
    xhigh = R(inst.x + RoomWidth() - inst.Box().right);
    ylow = R(inst.y - inst.Box().top);
    yhigh = R(inst.y + RoomHeight() - inst.Box().bottom);
  }
  const double hs = R(hsnap), vs = R(vsnap);
  auto pick = [](double low, double high, double snap) {
    const double span = high - low;
    double v = low + (span > 0 ? RandomInteger(static_cast<uint32_t>(span)) : 0);
    if (snap > 0) v = std::floor(v / snap) * snap;
    return v;
  };
  // At most 100 tries; if none is free, the instance stays where it was.
  for (int i = 0; i < 100; ++i) {
    const double nx = pick(xlow, xhigh, hs);
    const double ny = pick(ylow, yhigh, vs);
    if (PlaceFree(inst, nx, ny)) {
      inst.SetPosition(nx, ny);
      return;
    }
  }
}

void MoveContact(CInstance& inst, bool all, double maxdist, double dir) {
  // Nothing moves when the start is already blocked. Otherwise one unit is moved per step until
  // the next step would collide.
  if (!FreeAt(inst, all, inst.x, inst.y)) return;
  const double dx = std::cos(Radians(dir)), dy = -std::sin(Radians(dir));
  for (int i = Steps(maxdist); i > 0; --i) {
    const double nx = inst.x + dx, ny = inst.y + dy;
    if (!FreeAt(inst, all, nx, ny)) return;
    inst.SetPosition(nx, ny);
  }
}

bool MoveOutside(CInstance& inst, bool all, double maxdist, double dir) {
  bool free = FreeAt(inst, all, inst.x, inst.y);
  const double dx = std::cos(Radians(dir)), dy = -std::sin(Radians(dir));
  for (int i = Steps(maxdist); i > 0 && !free; --i) {
    inst.SetPosition(inst.x + dx, inst.y + dy);
    free = FreeAt(inst, all, inst.x, inst.y);
  }
  // Returns false when maxdist ran out while the instance was still blocked.
  return free;
}

void MoveBounce(CInstance& inst, bool advanced, bool all) {
  bool blocked = false;
  if (!FreeAt(inst, all, inst.x, inst.y)) {
    // A blocked instance first returns to its previous position.
    inst.SetPosition(inst.xprevious, inst.yprevious);
    blocked = true;
  }
  if (!advanced) {
    const bool h = FreeAt(inst, all, inst.x + inst.hspeed, inst.y);
    const bool v = FreeAt(inst, all, inst.x, inst.y + inst.vspeed);
    const bool d = FreeAt(inst, all, inst.x + inst.hspeed, inst.y + inst.vspeed);
    // If both axes are blocked, or only the diagonal is, both components are reversed. Otherwise
    // only the blocked axis is reversed.
    if ((!h && !v) || (h && v && !d)) {
      inst.SetHSpeed(-inst.hspeed);
      inst.SetVSpeed(-inst.vspeed);
    } else if (!h) {
      inst.SetHSpeed(-inst.hspeed);
    } else if (!v) {
      inst.SetVSpeed(-inst.vspeed);
    }
    return;
  }
  const double m = 10 * R(inst.direction / 10);
  auto freeToward = [&](double a) {
    return FreeAt(inst, all, inst.x + std::cos(Radians(a)) * inst.speed, inst.y - std::sin(Radians(a)) * inst.speed);
  };
  double a = m, b = m;
  for (int i = 1; i <= 35; ++i) {
    a = m - 10 * i;
    if (freeToward(a)) break;
    blocked = true;
  }
  for (int i = 1; i <= 35; ++i) {
    b = m + 10 * i;
    if (freeToward(b)) break;
    blocked = true;
  }
  // Probes go in 10-degree steps each way from the rounded direction. With m = 0, a = -30 and b =
  // 30, the new direction is 180.
  if (blocked) inst.SetDirection(a + b + 180 - m);
}

void WrapByMargin(CInstance& inst, bool hor, bool vert, double margin) {
  double x = inst.x, y = inst.y;
  if (hor) {
    const double w = RoomWidth();
    // With a width of 640 and a margin of 10, x = -15 becomes 645.
    if (x < -margin) x += w + 2 * margin;
    if (x > w + margin) x -= w + 2 * margin;
  }
  if (vert) {
    const double h = RoomHeight();
    if (y < -margin) y += h + 2 * margin;
    if (y > h + margin) y -= h + 2 * margin;
  }
  inst.SetPosition(x, y);
}

void WrapAroundRoom(CInstance& inst, bool hor, bool vert) {
  const CSprite* s = SpriteGet(inst.sprite_index);
  const double w = s ? s->Width() * inst.image_xscale : 0;
  const double h = s ? s->Height() * inst.image_yscale : 0;
  double x = inst.x, y = inst.y;
  if (hor) {
    // Wrapping happens only in the direction of motion. With x = -1, a width of 640 and a 32-wide
    // sprite, x becomes 671.
    if (inst.hspeed < 0 && x < 0) x += RoomWidth() + w;
    if (inst.hspeed > 0 && x >= RoomWidth()) x -= RoomWidth() + w;
  }
  if (vert) {
    if (inst.vspeed < 0 && y < 0) y += RoomHeight() + h;
    if (inst.vspeed > 0 && y >= RoomHeight()) y -= RoomHeight() + h;
  }
  inst.SetPosition(x, y);
}

double DistanceToPoint(const CInstance& inst, double px, double py) {
  double dx = 0, dy = 0;
  if (px > inst.Box().right) dx = px - inst.Box().right;
  // The distance is 0 when the point is inside the box.
  if (px < inst.Box().left) dx = px - inst.Box().left;
  if (py > inst.Box().bottom) dy = py - inst.Box().bottom;
  if (py < inst.Box().top) dy = py - inst.Box().top;
  return std::sqrt(dx * dx + dy * dy);
}

double DistanceToObject(const CInstance& inst, const CInstance* other, int32_t target) {
  double best = kFar;
  auto consider = [&](const CInstance* o) {
    // Self, destroyed instances and null are skipped. A target of -1, or any other target not
    // handled below, leaves kFar.
    if (!o || o == &inst || o->destroyed) return;
    best = std::min(best, BoxDistance(inst, *o));
  };
  InstanceLists& room = RoomInstances();
  if (target == -2) {
    consider(other);
  } else if (target == -3) {
    for (const CInstance* o : room.All()) consider(o);
  } else if (target >= 100000) {
    for (const CInstance* o : room.All()) {
      if (o->id == target) consider(o);
    }
  } else if (target >= 0) {
    for (const CInstance* o : room.OfObject(target)) consider(o);
  }
  return best;
}

}  // namespace hearth
