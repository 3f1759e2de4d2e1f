/*
 * Registers the "action" functions that move the instance an action runs for. Most take arguments
 * that RelativeValue, RelativeX or RelativeY combine with the instance's current value or
 * position, so the action's relative flag decides between setting and adding. Speeds, directions
 * and path position go through setters. Gravity, friction and path speed are written as fields,
 * and the gravity and friction writes are followed by NoteStepWork. The linear and potential step
 * actions share ActionStep.
 */
#include "world/function_action_motion.h"

#include <string_view>

#include "code/builtin.h"
#include "code/error_report.h"
#include "code/random_generator.h"
#include "world/action_support.h"
#include "world/instance_lists.h"
#include "world/motion.h"
#include "world/motion_planning.h"
#include "world/motion_potential.h"
#include "world/path_following.h"

namespace hearth {

namespace {

// The obstacle set passed to both step planners.
constexpr int32_t kAllInstances = -3;

// The nine cells of the direction grid, read from the bottom row up, left to right;
// the centre cell stops the instance.
constexpr int kCentreCell = 4;
// Directions are in degrees: index 0 is bottom-left (225), 7 is top-middle (90) and 8 is top-right
// (45). The 0 at the centre index is never read, because that cell stops the instance instead.
constexpr double kCellDirection[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};

void ActionMove(Self self, std::string_view directions, double speed) {
  if (directions.size() != 9) {
    ReportRunError("Wrong argument to action_move().", false);
    return;
  }
  // A string with no '1' does nothing and is not reported. This check also guarantees that the
  // random draw below ends.
  if (directions.find('1') == std::string_view::npos || !self.instance) return;
  CInstance& inst = *self.instance;
  // The speed is set first, so if the centre cell is chosen, it later overrides this speed with 0.
  inst.SetSpeed(RelativeValue(inst.speed, speed));
  // Cells are drawn at random until one marked '1' comes up. With "000000001" only cell 8 is
  // allowed, which gives direction 45.
  uint32_t cell = RandomInteger(9);
  while (directions[cell] != '1') cell = RandomInteger(9);
  if (cell == kCentreCell) {
    inst.SetDirection(0);
    inst.SetSpeed(0);
  } else {
    inst.SetDirection(kCellDirection[cell]);
  }
}

void ActionSetSprite(Self self, int32_t sprite, double scale) {
  if (!self.instance || !SetActionSprite(*self.instance, sprite)) return;
  // A scale of 0 or less keeps the current scales; a positive scale sets both of them.
  if (scale > 0) {
    self.instance->SetImageXScale(scale);
    self.instance->SetImageYScale(scale);
  }
}

void ActionSetMotion(Self self, double direction, double speed) {
  if (!self.instance) return;
  // Relative motion adds the given direction and speed to the current motion through MotionAdd,
  // instead of replacing the direction and speed.
  if (ActionRelative()) {
    MotionAdd(*self.instance, direction, speed);
  } else {
    self.instance->SetDirection(direction);
    self.instance->SetSpeed(speed);
  }
}

void ActionStep(Self self, double x, double y, double stepsize, bool all, bool potential) {
  if (!self.instance) return;
  CInstance& inst = *self.instance;
  // Both step kinds take the goal after RelativeX and RelativeY, and take the all flag inside the
  // obstacle set. The potential step also uses the shared MotionPlanning().potential settings.
  const Obstacles obstacles{kAllInstances, all};
  if (potential) {
    PotentialStep(inst, obstacles, MotionPlanning().potential, stepsize, RelativeX(inst, x), RelativeY(inst, y));
  } else {
    LinearStep(inst, obstacles, stepsize, RelativeX(inst, x), RelativeY(inst, y));
  }
}

}  // namespace

// Each acts on the instance the action runs for; called without one, nothing happens.
void RegisterActionMotionFunctions() {
  RegisterFunctions("action", {
      Builtin<&ActionSetSprite>("action_set_sprite"),
      Builtin<&ActionMove>("action_move"),
      Builtin<&ActionSetMotion>("action_set_motion"),
      Builtin("action_set_hspeed",
              [](Self self, double value) {
                if (self.instance) self.instance->SetHSpeed(RelativeValue(self.instance->hspeed, value));
              }),
      Builtin("action_set_vspeed",
              [](Self self, double value) {
                if (self.instance) self.instance->SetVSpeed(RelativeValue(self.instance->vspeed, value));
              }),
      Builtin("action_set_gravity",
              [](Self self, double direction, double amount) {
                if (!self.instance) return;
                // The direction and the amount are each combined with their own current value.
                self.instance->gravity_direction = RelativeValue(self.instance->gravity_direction, direction);
                self.instance->gravity = RelativeValue(self.instance->gravity, amount);
                // Called after the direct field writes, as in the friction action.
                NoteStepWork(*self.instance);
              }),
      Builtin("action_set_friction",
              [](Self self, double value) {
                if (!self.instance) return;
                self.instance->friction = RelativeValue(self.instance->friction, value);
                NoteStepWork(*self.instance);
              }),
      Builtin("action_move_point",
              [](Self self, double x, double y, double speed) {
                if (!self.instance) return;
                CInstance& inst = *self.instance;
                MoveTowardsPoint(inst, RelativeX(inst, x), RelativeY(inst, y), speed);
              }),
      Builtin("action_move_to",
              [](Self self, double x, double y) {
                if (!self.instance) return;
                CInstance& inst = *self.instance;
                // The new position is computed from the old one before SetPosition moves the
                // instance.
                inst.SetPosition(RelativeX(inst, x), RelativeY(inst, y));
              }),
      Builtin("action_move_start",
              [](Self self) {
                // The start position is used as stored, without the relative flag.
                if (self.instance) self.instance->SetPosition(self.instance->xstart, self.instance->ystart);
              }),
      Builtin("action_move_random",
              [](Self self, double hsnap, double vsnap) {
                if (self.instance) MoveRandom(*self.instance, hsnap, vsnap);
              }),
      Builtin("action_snap",
              [](Self self, double hsnap, double vsnap) {
                if (self.instance) SnapToGrid(*self.instance, hsnap, vsnap);
              }),
      Builtin("action_wrap",
              [](Self self, int32_t direction) {
                // Direction 0 passes (true, false), 1 passes (false, true), 2 passes both true,
                // and any other value passes both false.
                if (self.instance) WrapAroundRoom(*self.instance, direction == 0 || direction == 2,
                                                  direction == 1 || direction == 2);
              }),
      Builtin("action_reverse_xdir",
              [](Self self) {
                if (self.instance) self.instance->SetHSpeed(-self.instance->hspeed);
              }),
      Builtin("action_reverse_ydir",
              [](Self self) {
                if (self.instance) self.instance->SetVSpeed(-self.instance->vspeed);
              }),
      Builtin("action_move_contact",
              [](Self self, double direction, double maxdist, bool all) {
                if (self.instance) MoveContact(*self.instance, all, maxdist, direction);
              }),
      Builtin("action_bounce",
              [](Self self, bool advanced, int32_t against) {
                // Only against == 1 passes true; any other value passes false.
                if (self.instance) MoveBounce(*self.instance, advanced, against == 1);
              }),
      Builtin("action_path",
              [](Self self, int32_t path, double speed, int32_t endaction, bool absolute) {
                // absolute is inverted before it reaches PathStart, and the two constants after
                // endaction stay fixed.
                if (self.instance) PathStart(*self.instance, path, !absolute, endaction, 0, 1, speed);
              }),
      Builtin("action_path_end",
              [](Self self) {
                // Uses the same PathStart call as action_path, with path -1 and speed 0 in place
                // of the action's arguments.
                if (self.instance) PathStart(*self.instance, -1, false, 0, 0, 1, 0);
              }),
      Builtin("action_path_position",
              [](Self self, double value) {
                if (self.instance) self.instance->SetPathPosition(RelativeValue(self.instance->path_position, value));
              }),
      Builtin("action_path_speed",
              [](Self self, double value) {
                // Unlike the path position, the path speed is written as a field without a setter.
                if (self.instance) self.instance->path_speed = RelativeValue(self.instance->path_speed, value);
              }),
      Builtin("action_linear_step",
              [](Self self, double x, double y, double stepsize, bool all) {
                ActionStep(self, x, y, stepsize, all, false);
              }),
      Builtin("action_potential_step",
              [](Self self, double x, double y, double stepsize, bool all) {
                ActionStep(self, x, y, stepsize, all, true);
              }),
  });
}

}  // namespace hearth
