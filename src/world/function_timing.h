#pragma once
// Waiting inside a step while the window stays alive.

namespace hearth {

void RegisterTimingFunctions();

}  // namespace hearth
