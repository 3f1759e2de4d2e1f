#pragma once
// The motion planning functions: linear and potential field steps and paths, the
// potential field settings, and grids with their shortest paths.

namespace hearth {

void RegisterMotionPlanningFunctions();

}  // namespace hearth
