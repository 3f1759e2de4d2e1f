#pragma once
// The actions that move the instance they run for: speeds, directions, gravity,
// paths, snapping, wrapping, bouncing and stepping towards a goal.

namespace hearth {

void RegisterActionMotionFunctions();

}  // namespace hearth
