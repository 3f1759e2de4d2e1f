#pragma once
// The script functions that move instances and start and end paths.

namespace hearth {

void RegisterMotionFunctions();

}  // namespace hearth
