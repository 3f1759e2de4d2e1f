#pragma once
// Drawing particle systems, and the depth queries the room uses to draw the systems
// that draw automatically between its instances and tiles.

#include <cstdint>

namespace hearth {

void DrawParticleSystem(int32_t id);

// -1e9 when no existing system draws automatically.
double HighestParticleDepth();
// The largest automatic depth strictly below d, or -1e9.
double NextParticleDepth(double d);
// Draws, in id order, every automatic system within 0.01 of the depth.
void DrawParticleSystemsAt(double d);

}  // namespace hearth
