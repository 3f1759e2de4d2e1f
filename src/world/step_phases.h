#pragma once
// The phases of a step that belong to the game world itself: previous positions,
// alarms, the plain part of motion, outside and boundary events and animation.

namespace hearth {

class CInstance;

// xprevious, yprevious and path_positionprevious of every active instance.
void StorePreviousPositions();
// Alarm counters count down; an alarm that reaches 0 runs its event.
void StepAlarms();
// Friction and gravity, the path (when followed) and the move by hspeed and vspeed.
void ApplyFrictionGravity(CInstance& instance);
void StepMotion();
void OutsideAndBoundaryEvents();
// image_index advances by image_speed; passing the last frame runs animation end.
void AnimateInstances();

}  // namespace hearth
