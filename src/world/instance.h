#pragma once
// CInstance: one live copy of an object in the current room, with its position,
// motion, image, bounding box, alarms, path and time line state and its own variables.
// Fields with side effects are changed through the setters below.
// The bounding box is worked out when it is read: the setters of what it depends on
// only mark it out of date, and a sprite about to change brings every out-of-date box
// up to date first, so a box is always the one the instance had when it last changed.
// Whatever sets a field that gives an instance work in a step's phases (motion, a time
// line, animation, alarms, drawing) calls NoteStepWork (instance_lists.h) after it: the
// phases visit only the instances listed for their work. An instance is destroyed
// through MarkDestroyed and its depth set through SetDepth: the room's lists count both.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "code/variable_list.h"

namespace hearth {

inline constexpr int kAlarmCount = 12;

// An instance's bounding box, sides inclusive, and whether its sprite has precise masks.
struct InstanceBox {
  int32_t left = -100000, top = -100000, right = -100000, bottom = -100000;
  bool precise = false;
};

namespace detail {
// See OrderChanges.
extern uint64_t orderChanges;
}  // namespace detail

class alignas(64) CInstance {
 public:
  CInstance(int32_t id, int32_t objectIndex) : object_index(objectIndex), id(id) {}
  CInstance(const CInstance&) = delete;
  CInstance& operator=(const CInstance&) = delete;
  ~CInstance();

  // What every pass of a step reads sits in the first cache line, so that a pass over a
  // big room streams one line an instance: drawing, animation, event dispatch, the walk
  // for destroyed instances and a position change touch nothing else; storing previous
  // positions and motion add the second.
  int32_t object_index;
  int32_t sprite_index = -1;
  double x = 0, y = 0;
  double image_index = 0;
  double image_speed = 1;
  double depth = 0;
  bool visible = true;
  // Skipped by everything that looks for instances; removed from the room later.
  bool destroyed = false;
  bool deactivated = false;
  // The step work lists that hold the instance (see instance_lists.h).
  uint8_t listedWork = 0;

 private:
  // Where the instance stands among the out-of-date boxes, or -1 when its box is
  // up to date.
  mutable int32_t staleBox_ = -1;

 public:
  // Kept by the room's lists: the place in the active list (-1 when not there).
  int32_t roomSlot = -1;

  double xprevious = 0, yprevious = 0;
  double path_position = 0;
  double path_positionprevious = 0;
  double hspeed = 0, vspeed = 0;
  double friction = 0;
  double gravity = 0;

  int32_t id;
  int32_t path_index = -1;
  int32_t timeline_index = -1;
  double image_xscale = 1;
  double image_yscale = 1;
  double image_angle = 0;
  double image_alpha = 1;
  int32_t image_blend = 0xFFFFFF;
  int32_t mask_index = -1;
  double xstart = 0, ystart = 0;
  double direction = 0;
  double speed = 0;
  double gravity_direction = 270;
  bool solid = false;
  bool persistent = false;
  std::array<int32_t, kAlarmCount> alarm = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  CVariableList localVariables;
  double path_speed = 0;
  double path_scale = 1;
  double path_orientation = 0;
  int32_t path_endaction = 0;
  double pathOriginX = 0, pathOriginY = 0;
  double timeline_position = 0;
  double timeline_speed = 1;
  std::string creationCode;

  // Setters with side effects.
  void SetDepth(double value) {
    depth = value;
    ++detail::orderChanges;
  }
  void SetPosition(double newX, double newY);
  void SetSpriteIndex(int32_t sprite);
  void SetMaskIndex(int32_t mask);
  void SetImageXScale(double value);
  void SetImageYScale(double value);
  void SetImageAngle(double value);
  void SetDirection(double value);
  void SetSpeed(double value);
  void SetHSpeed(double value);
  void SetVSpeed(double value);
  void SetPathPosition(double value);
  void SetPathPositionPrevious(double value);
  int32_t GetAlarm(int index) const { return index >= 0 && index < kAlarmCount ? alarm[index] : -1; }
  void SetAlarm(int index, int32_t value);

  // The sprite used for collisions: mask_index when set, else sprite_index.
  int32_t CollisionSprite() const { return mask_index >= 0 ? mask_index : sprite_index; }
  // Marks the box out of date after a change to what it depends on.
  void UpdateBoundingBox();
  // What a change of position may have to tell: the box out of date, motion work.
  [[gnu::noinline]] void AfterMove();
  // The box, worked out first when it is out of date.
  const InstanceBox& Box() const {
    if (staleBox_ >= 0) ComputeBox();
    return box_;
  }
  // Sets the box as it is (a copied or loaded instance), up to date.
  void SetBox(const InstanceBox& box);
  // hspeed/vspeed from direction and speed, and the reverse; each value snapped.
  void VectorFromSpeed();
  void SpeedFromVector();

 private:
  void ComputeBox() const;
  void LeaveStaleBoxes() const;
  mutable InstanceBox box_;
};

// Works out every out-of-date box (before a sprite changes under them).
void ComputeStaleBoxes();
// Counts what can leave a room's active list out of depth order or holding destroyed
// instances: an instance destroyed, a depth set. The room's lists look at their
// instances for either only after one (or after a change to the lists themselves).
inline uint64_t OrderChanges() { return detail::orderChanges; }
inline void MarkDestroyed(CInstance& instance) {
  instance.destroyed = true;
  ++detail::orderChanges;
}
// How many times sprites have changed (made, changed or deleted) in this process.
uint64_t SpriteChanges();

// While set, every instance whose bounding box changes is appended here, so that a
// spatial index over boxes can follow the instances that moved.
inline std::vector<CInstance*>* BoxChangeLog = nullptr;

// Inline: every assignment to x or y of running code comes here.
inline void CInstance::SetPosition(double newX, double newY) {
  if (newX == x && newY == y) return;
  x = newX;
  y = newY;
  // Code moves most instances every step; their boxes are mostly out of date already,
  // and then there is nothing to mark. A position that is not a number is motion work.
  if (BoxChangeLog || staleBox_ < 0 || newX != newX || newY != newY) [[unlikely]] AfterMove();
}

// Sets the object and, when it exists, the sprite, mask, depth, solid, visible and
// persistent defaults from it, then the bounding box.
void SetInstanceObject(CInstance& instance, int32_t object);
// Copies everything but pathOriginX/pathOriginY (the copy keeps its own, which are 0).
void CopyInstanceState(CInstance& target, const CInstance& source);

}  // namespace hearth
