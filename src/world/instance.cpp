/*
 * Implements the CInstance setters that have side effects, the lazily computed bounding box, and
 * two operations on whole instances. Setters that affect the box only call UpdateBoundingBox,
 * which puts the instance once on a process-wide list of stale boxes and stores its index in
 * staleBox_. Box() later calls ComputeBox, which takes the instance off that list and recomputes
 * the box from the collision sprite. Motion setters keep direction/speed and hspeed/vspeed
 * consistent with each other, and changes that can give an instance step work end in NoteStepWork.
 * A hook installed at static initialization computes every stale box before any sprite changes.
 */
#include "world/instance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "code/conversions.h"
#include "resources/sprite_list.h"
#include "world/instance_lists.h"
#include "world/object.h"

namespace hearth {

// Raised by SetDepth and MarkDestroyed; InstanceLists::RemoveDestroyed compares it with the count
// it last saw.
uint64_t detail::orderChanges = 0;

namespace {

// A value within 0.0001 of an integer becomes that integer.
double Snap(double v) {
  // Example: 0.99995 rounds to 1 and differs by 0.00005, so it becomes 1; cos(90°)·5, about 3e-16,
  // becomes 0.
  const double r = std::round(v);
  return std::fabs(v - r) < 0.0001 ? r : v;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

int FrameCountOf(int32_t sprite) {
  const CSprite* s = SpriteGet(sprite);
  return s ? s->FrameCount() : 0;
}

}  // namespace

void CInstance::SetSpriteIndex(int32_t sprite) {
  sprite_index = sprite;
  // With no sprite the frame count is 0, so any index of 0 or more resets to 0; a negative index
  // such as -0.5 floors to -1 and is kept.
  if (std::floor(image_index) >= FrameCountOf(sprite)) image_index = 0;
  // The collision sprite is sprite_index whenever mask_index is negative, so the box may depend on
  // it.
  UpdateBoundingBox();
  // Animation and draw work both depend on the sprite index.
  NoteStepWork(*this);
}

void CInstance::SetMaskIndex(int32_t mask) {
  mask_index = mask;
  UpdateBoundingBox();
}

void CInstance::SetImageXScale(double value) {
  // A NaN never compares equal, so setting NaN always marks the box.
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
  // Wraps into [0, 360): -90 gives -90 - 360·floor(-0.25) = 270, and 720 gives 0.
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

void CInstance::SetAlarm(int index, int32_t value) {
  // An out-of-range index is ignored, just as GetAlarm answers -1 for it.
  if (index < 0 || index >= kAlarmCount) return;
  alarm[index] = value;
  NoteStepWork(*this);
}

// Clamps to [0, 1]: -0.2 gives 0 and 1.5 gives 1; NaN fails value >= 0 and gives 0.
void CInstance::SetPathPosition(double value) { path_position = value >= 0 ? std::min(value, 1.0) : 0.0; }

void CInstance::SetPathPositionPrevious(double value) {
  path_positionprevious = value >= 0 ? std::min(value, 1.0) : 0.0;
}

void CInstance::VectorFromSpeed() {
  const double r = Radians(direction);
  hspeed = Snap(std::cos(r) * speed);
  // The sine is negated because y grows downward: direction 90 with speed 4 gives hspeed 0
  // (snapped) and vspeed -4.
  vspeed = Snap(-std::sin(r) * speed);
  NoteStepWork(*this);
}

void CInstance::SpeedFromVector() {
  if (hspeed == 0) {
    // Purely vertical motion skips atan2: a positive vspeed (down) is 270, a negative one is 90,
    // and no motion at all is 0.
    direction = vspeed > 0 ? 270 : vspeed < 0 ? 90 : 0;
  } else {
    const double a = std::atan2(vspeed, hspeed) * 180.0 / std::numbers::pi;
    // Converts the y-down angle: hspeed 3, vspeed -3 gives atan2 -45°, so d = 45; hspeed -3,
    // vspeed 3 gives 135°, so d = 360 - 135 = 225. A d that snaps to 360 wraps to 0 on the next
    // line.
    double d = a > 0 ? 360 - a : -a;
    d = Snap(d);
    direction = d - 360.0 * std::floor(d / 360.0);
  }
  // Example: hspeed 3, vspeed 4 gives speed 5.
  speed = Snap(std::sqrt(hspeed * hspeed + vspeed * vspeed));
  NoteStepWork(*this);
}

namespace {

// The instances whose boxes are out of date. Never freed: instances leave it as they
// go, whenever that is.
std::vector<const CInstance*>& StaleBoxes() {
  static auto* list = new std::vector<const CInstance*>;
  return *list;
}

// Read through SpriteChanges(); InstanceLists::PrepareWork compares it to decide on a rebuild.
uint64_t spriteChanges = 0;

// Sprites are about to change: the boxes made from them as they are now are worked out,
// and the change is counted (what animates depends on frame counts).
[[maybe_unused]] const bool kBoxesFollowSprites = [] {
  // Computing first makes the pending boxes use the sprite data as it is before the change.
  BeforeSpriteChange = [] {
    ComputeStaleBoxes();
    ++spriteChanges;
  };
  return true;
}();

}  // namespace

// Without this, the stale list would keep a pointer to the freed instance.
CInstance::~CInstance() { LeaveStaleBoxes(); }

void CInstance::LeaveStaleBoxes() const {
  if (staleBox_ < 0) return;
  std::vector<const CInstance*>& stale = StaleBoxes();
  // Removes by moving the last entry into the gap and fixing that entry's index: for [A,B,C],
  // removing B gives [A,C] with C at 1. If the instance is itself last, it writes itself and is
  // then popped.
  stale[static_cast<size_t>(staleBox_)] = stale.back();
  stale[static_cast<size_t>(staleBox_)]->staleBox_ = staleBox_;
  stale.pop_back();
  staleBox_ = -1;
}

[[gnu::noinline]] void CInstance::UpdateBoundingBox() {
  // The log gets an entry on every call, even when the box is already stale, so an instance may
  // appear in it more than once.
  if (BoxChangeLog) BoxChangeLog->push_back(this);
  if (staleBox_ >= 0) return;
  std::vector<const CInstance*>& stale = StaleBoxes();
  staleBox_ = static_cast<int32_t>(stale.size());
  stale.push_back(this);
}

void CInstance::AfterMove() {
  if (BoxChangeLog || staleBox_ < 0) UpdateBoundingBox();
  // The move rewrites a position that is not a number.
  if (x != x || y != y) NoteStepWork(*this);
}

void CInstance::SetBox(const InstanceBox& box) {
  // Leaving the stale list keeps a later Box() from overwriting the box given here.
  LeaveStaleBoxes();
  box_ = box;
}

uint64_t SpriteChanges() { return spriteChanges; }

void ComputeStaleBoxes() {
  // Each Box() call on the last entry runs ComputeBox, which removes that entry, so the list
  // shrinks by one per pass.
  std::vector<const CInstance*>& stale = StaleBoxes();
  while (!stale.empty()) stale.back()->Box();
}

void CInstance::ComputeBox() const {
  // Leaving first makes even the no-sprite result count as up to date.
  LeaveStaleBoxes();
  InstanceBox& b = box_;
  const CSprite* s = SpriteGet(CollisionSprite());
  if (!s) {
    b.left = b.top = b.right = b.bottom = -100000;
    b.precise = false;
    return;
  }
  const BBoxRect& box = s->BBox();
  const double ox = s->XOrigin(), oy = s->YOrigin();
  const double sx = image_xscale, sy = image_yscale;
  if (image_angle == 0) {
    // Example: bbox 0..15, origin 8, scale 1, x 100 gives left 92 and right (8)·1 + 99 = 107,
    // which is 16 pixels inclusive. With scale -1 it gives 108 and 91, which the swap turns into
    // 91..108.
    b.left = RoundToInt32((box.left - ox) * sx + x);
    b.right = RoundToInt32((box.right - ox + 1) * sx + x - 1);
    if (b.right < b.left) std::swap(b.left, b.right);
    b.top = RoundToInt32((box.top - oy) * sy + y);
    b.bottom = RoundToInt32((box.bottom - oy + 1) * sy + y - 1);
    if (b.bottom < b.top) std::swap(b.top, b.bottom);
  } else {
    const double l = std::min(box.left, box.right), rt = std::max(box.left, box.right);
    const double t = std::min(box.top, box.bottom), bt = std::max(box.top, box.bottom);
    // ua..ub and va..vb are the scaled corner offsets. Rotating with y down maps (u,v) to (c·u +
    // s·v, c·v - s·u). Each term is separable, so taking min and max per term gives the exact
    // axis-aligned bounds. At 90°, left is x + min(va, vb) and top is y - max(ua, ub).
    const double ua = (l - ox) * sx, ub = (rt - ox + 1) * sx - 1;
    const double va = (t - oy) * sy, vb = (bt - oy + 1) * sy - 1;
    const double c = std::cos(Radians(image_angle)), sn = std::sin(Radians(image_angle));
    b.left = RoundToInt32(x + std::min(c * ua, c * ub) + std::min(sn * va, sn * vb));
    b.right = RoundToInt32(x + std::max(c * ua, c * ub) + std::max(sn * va, sn * vb));
    b.top = RoundToInt32(y + std::min(c * va, c * vb) - std::max(sn * ua, sn * ub));
    b.bottom = RoundToInt32(y + std::max(c * va, c * vb) - std::min(sn * ua, sn * ub));
  }
  b.precise = s->Precise();
}

void SetInstanceObject(CInstance& inst, int32_t object) {
  inst.object_index = object;
  const CObject* o = GetObject(object);
  // For an unknown object, only object_index changes.
  if (!o) return;
  // Goes through the setter for the frame check and the step work.
  inst.SetSpriteIndex(o->sprite);
  // The mask is assigned directly, so the box is marked at the end.
  inst.mask_index = o->mask;
  // SetDepth counts the order change for the room's lists.
  inst.SetDepth(o->depth);
  inst.solid = o->solid;
  inst.visible = o->visible;
  inst.persistent = o->persistent;
  inst.UpdateBoundingBox();
  // The alarms it has now count for its new object.
  RoomInstances().ListWork(&inst);
}

void CopyInstanceState(CInstance& t, const CInstance& s) {
  // The target's path origin is restored after the copy.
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
  // Through SetDepth, so the room's lists notice the new depth.
  t.SetDepth(s.depth);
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
  // s.Box() computes the source box if it is stale; SetBox then leaves the target's box up to date
  // with no recomputation.
  t.SetBox(s.Box());
  t.visible = s.visible;
  t.solid = s.solid;
  t.persistent = s.persistent;
  t.object_index = s.object_index;
  t.alarm = s.alarm;
  t.localVariables.Assign(s.localVariables);
  t.destroyed = false;
  // Goes through MarkDestroyed so the destruction is counted in OrderChanges.
  if (s.destroyed) MarkDestroyed(t);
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
  // Many work-bearing fields were assigned directly and listedWork is not copied, so the work is
  // checked here.
  NoteStepWork(t);
}

}  // namespace hearth
