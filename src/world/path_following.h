#pragma once
// Instances following paths: starting a path and advancing along it once per step,
// with the action taken at the path's ends.

#include <cstdint>

namespace hearth {

class CInstance;

inline constexpr int32_t kPathEndStop = 0, kPathEndRestart = 1, kPathEndContinue = 2, kPathEndReverse = 3;

// A negative path ends the one being followed. Relative paths start where the
// instance is; absolute ones place it at the path's start (or end, for a negative
// speed) first.
void PathStart(CInstance& inst, int32_t path, bool relative, int32_t endaction, double orientation, double scale,
               double speed);
// Moves the instance one step along its path; true when it reached an end.
bool PathAdvance(CInstance& inst);

}  // namespace hearth
