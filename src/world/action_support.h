#pragma once
// What every action function shares: the relative flag applied to positions and
// values, and the guarded sprite change.

#include <cstdint>

#include "world/action_list.h"
#include "world/instance.h"

namespace hearth {

// x shifted by self's x while a relative action runs (not without a self).
inline double RelativeX(const CInstance& self, double x) { return ActionRelative() ? x + self.x : x; }
inline double RelativeY(const CInstance& self, double y) { return ActionRelative() ? y + self.y : y; }
inline double RelativeX(const CInstance* self, double x) { return self ? RelativeX(*self, x) : x; }
inline double RelativeY(const CInstance* self, double y) { return self ? RelativeY(*self, y) : y; }
// A value that a relative action adds to the current one.
inline double RelativeValue(double current, double value) { return ActionRelative() ? current + value : value; }

// The sprite change of actions: a missing sprite is reported and false returned.
bool SetActionSprite(CInstance& self, int32_t sprite);

}  // namespace hearth
