#include "world/instance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "code/conversions.h"
#include "resources/sprite_list.h"
#include "world/object.h"

namespace hearth {

namespace {

// A value within 0.0001 of an integer becomes that integer.
double Snap(double v) {
  const double r = std::round(v);
  return std::fabs(v - r) < 0.0001 ? r : v;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

int FrameCountOf(int32_t sprite) {
  const CSprite* s = SpriteGet(sprite);
  return s ? s->FrameCount() : 0;
}

}  // namespace

void CInstance::SetPosition(double newX, double newY) {
  if (newX == x && newY == y) return;
  x = newX;
  y = newY;
  UpdateBoundingBox();
}

void CInstance::SetSpriteIndex(int32_t sprite) {
  sprite_index = sprite;
  if (std::floor(image_index) >= FrameCountOf(sprite)) image_index = 0;
  UpdateBoundingBox();
}

void CInstance::SetMaskIndex(int32_t mask) {
  mask_index = mask;
  UpdateBoundingBox();
}

void CInstance::SetImageXScale(double value) {
  if (value == image_xscale) return;
  image_xscale = value;
  UpdateBoundingBox();
}

void CInstance::SetImageYScale(double value) {
  if (value == image_yscale) return;
  image_yscale = value;
  UpdateBoundingBox();
}

void CInstance::SetImageAngle(double value) {
  if (value == image_angle) return;
  image_angle = value;
  UpdateBoundingBox();
}

void CInstance::SetDirection(double value) {
  if (value == direction) return;
  direction = value - 360.0 * std::floor(value / 360.0);
  VectorFromSpeed();
}

void CInstance::SetSpeed(double value) {
  if (value == speed) return;
  speed = value;
  VectorFromSpeed();
}

void CInstance::SetHSpeed(double value) {
  if (value == hspeed) return;
  hspeed = value;
  SpeedFromVector();
}

void CInstance::SetVSpeed(double value) {
  if (value == vspeed) return;
  vspeed = value;
  SpeedFromVector();
}

void CInstance::SetPathPosition(double value) { path_position = value >= 0 ? std::min(value, 1.0) : 0.0; }

void CInstance::SetPathPositionPrevious(double value) {
  path_positionprevious = value >= 0 ? std::min(value, 1.0) : 0.0;
}

void CInstance::VectorFromSpeed() {
  const double r = Radians(direction);
  hspeed = Snap(std::cos(r) * speed);
  vspeed = Snap(-std::sin(r) * speed);
}

void CInstance::SpeedFromVector() {
  if (hspeed == 0) {
    direction = vspeed > 0 ? 270 : vspeed < 0 ? 90 : 0;
  } else {
    const double a = std::atan2(vspeed, hspeed) * 180.0 / std::numbers::pi;
    double d = a > 0 ? 360 - a : -a;
    d = Snap(d);
    direction = d - 360.0 * std::floor(d / 360.0);
  }
  speed = Snap(std::sqrt(hspeed * hspeed + vspeed * vspeed));
}

void CInstance::UpdateBoundingBox() {
  if (BoxChangeLog) BoxChangeLog->push_back(this);
  const CSprite* s = SpriteGet(CollisionSprite());
  if (!s) {
    bbox_left = bbox_top = bbox_right = bbox_bottom = -100000;
    preciseMask = false;
    return;
  }
  const BBoxRect& box = s->BBox();
  const double ox = s->XOrigin(), oy = s->YOrigin();
  const double sx = image_xscale, sy = image_yscale;
  if (image_angle == 0) {
    bbox_left = RoundToInt32((box.left - ox) * sx + x);
    bbox_right = RoundToInt32((box.right - ox + 1) * sx + x - 1);
    if (bbox_right < bbox_left) std::swap(bbox_left, bbox_right);
    bbox_top = RoundToInt32((box.top - oy) * sy + y);
    bbox_bottom = RoundToInt32((box.bottom - oy + 1) * sy + y - 1);
    if (bbox_bottom < bbox_top) std::swap(bbox_top, bbox_bottom);
  } else {
    const double l = std::min(box.left, box.right), rt = std::max(box.left, box.right);
    const double t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    const double ua = (l - ox) * sx, ub = (rt - ox + 1) * sx - 1;
    const double va = (t - oy) * sy, vb = (b - oy + 1) * sy - 1;
    const double c = std::cos(Radians(image_angle)), sn = std::sin(Radians(image_angle));
    bbox_left = RoundToInt32(x + std::min(c * ua, c * ub) + std::min(sn * va, sn * vb));
    bbox_right = RoundToInt32(x + std::max(c * ua, c * ub) + std::max(sn * va, sn * vb));
    bbox_top = RoundToInt32(y + std::min(c * va, c * vb) - std::max(sn * ua, sn * ub));
    bbox_bottom = RoundToInt32(y + std::max(c * va, c * vb) - std::min(sn * ua, sn * ub));
  }
  preciseMask = s->Precise();
}

void SetInstanceObject(CInstance& inst, int32_t object) {
  inst.object_index = object;
  const CObject* o = GetObject(object);
  if (!o) return;
  inst.SetSpriteIndex(o->sprite);
  inst.mask_index = o->mask;
  inst.depth = o->depth;
  inst.solid = o->solid;
  inst.visible = o->visible;
  inst.persistent = o->persistent;
  inst.UpdateBoundingBox();
}

void CopyInstanceState(CInstance& t, const CInstance& s) {
  const double keepOriginX = t.pathOriginX, keepOriginY = t.pathOriginY;
  t.id = s.id;
  t.sprite_index = s.sprite_index;
  t.image_index = s.image_index;
  t.image_speed = s.image_speed;
  t.image_xscale = s.image_xscale;
  t.image_yscale = s.image_yscale;
  t.image_angle = s.image_angle;
  t.image_alpha = s.image_alpha;
  t.image_blend = s.image_blend;
  t.mask_index = s.mask_index;
  t.depth = s.depth;
  t.preciseMask = s.preciseMask;
  t.x = s.x;
  t.y = s.y;
  t.xstart = s.xstart;
  t.ystart = s.ystart;
  t.xprevious = s.xprevious;
  t.yprevious = s.yprevious;
  t.direction = s.direction;
  t.speed = s.speed;
  t.friction = s.friction;
  t.gravity_direction = s.gravity_direction;
  t.gravity = s.gravity;
  t.hspeed = s.hspeed;
  t.vspeed = s.vspeed;
  t.bbox_left = s.bbox_left;
  t.bbox_top = s.bbox_top;
  t.bbox_right = s.bbox_right;
  t.bbox_bottom = s.bbox_bottom;
  t.visible = s.visible;
  t.solid = s.solid;
  t.persistent = s.persistent;
  t.object_index = s.object_index;
  t.alarm = s.alarm;
  t.localVariables.Assign(s.localVariables);
  t.destroyed = s.destroyed;
  t.deactivated = s.deactivated;
  t.path_index = s.path_index;
  t.path_position = s.path_position;
  t.path_positionprevious = s.path_positionprevious;
  t.path_speed = s.path_speed;
  t.path_scale = s.path_scale;
  t.path_orientation = s.path_orientation;
  t.path_endaction = s.path_endaction;
  t.timeline_index = s.timeline_index;
  t.timeline_position = s.timeline_position;
  t.timeline_speed = s.timeline_speed;
  t.creationCode = s.creationCode;
  t.pathOriginX = keepOriginX;
  t.pathOriginY = keepOriginY;
}

}  // namespace hearth
