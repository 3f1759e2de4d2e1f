#pragma once
// CInstance: one live copy of an object in the current room, with its position,
// motion, image, bounding box, alarms, path and time line state and its own variables.
// Fields with side effects are changed through the setters below.
// The step's phases decide from these fields, afresh in every step, which instances
// have work in them (motion, time line, alarms, animation): nothing outside the
// instance remembers that, so a field set directly (by game code, an action or a
// loaded game) takes effect in the next phase that reads it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "code/variable_list.h"

namespace hearth {

inline constexpr int kAlarmCount = 12;

class alignas(64) CInstance {
 public:
  CInstance(int32_t id, int32_t objectIndex) : id(id), object_index(objectIndex) {}

  // What every step reads comes first, in the first two cache lines, so that the
  // step's passes over the room touch as little memory as they can.
  int32_t id;
  int32_t object_index;
  double x = 0, y = 0;
  double xprevious = 0, yprevious = 0;
  double hspeed = 0, vspeed = 0;
  double friction = 0;
  double gravity = 0;
  double path_position = 0;
  double path_positionprevious = 0;
  double image_index = 0;
  double image_speed = 1;
  double depth = 0;
  int32_t sprite_index = -1;
  int32_t path_index = -1;
  int32_t timeline_index = -1;
  bool visible = true;
  // Skipped by everything that looks for instances; removed from the room later.
  bool destroyed = false;
  bool deactivated = false;

  double image_xscale = 1;
  double image_yscale = 1;
  double image_angle = 0;
  double image_alpha = 1;
  int32_t image_blend = 0xFFFFFF;
  int32_t mask_index = -1;
  bool preciseMask = false;
  double xstart = 0, ystart = 0;
  double direction = 0;
  double speed = 0;
  double gravity_direction = 270;
  int32_t bbox_left = -100000, bbox_top = -100000, bbox_right = -100000, bbox_bottom = -100000;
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
  void SetAlarm(int index, int32_t value) {
    if (index >= 0 && index < kAlarmCount) alarm[index] = value;
  }

  // The sprite used for collisions: mask_index when set, else sprite_index.
  int32_t CollisionSprite() const { return mask_index >= 0 ? mask_index : sprite_index; }
  void UpdateBoundingBox();
  // hspeed/vspeed from direction and speed, and the reverse; each value snapped.
  void VectorFromSpeed();
  void SpeedFromVector();
};

// While set, every instance whose bounding box is recomputed is appended here, so that
// a spatial index over boxes can follow the instances that moved.
inline std::vector<CInstance*>* BoxChangeLog = nullptr;

// Sets the object and, when it exists, the sprite, mask, depth, solid, visible and
// persistent defaults from it, then the bounding box.
void SetInstanceObject(CInstance& instance, int32_t object);
// Copies everything but pathOriginX/pathOriginY (the copy keeps its own, which are 0).
void CopyInstanceState(CInstance& target, const CInstance& source);

}  // namespace hearth
