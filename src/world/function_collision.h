#pragma once
// The script functions that ask about collisions at places, points and shapes.

namespace hearth {

void RegisterCollisionFunctions();

}  // namespace hearth
