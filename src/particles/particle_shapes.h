#pragma once
// The fourteen built-in shapes (pixel, disk, square, line, star, circle, ring, sphere,
// flare, spark, explosion, cloud, smoke, snow): 64 x 64 white images whose alpha is a
// grey-level mask, origin at the centre, made once with the first particle system.

#include <cstdint>

namespace hearth {

class CSprite;

void MakeParticleShapes();
// The shape's sprite with its texture ready, or nullptr outside 0-13 or before the
// shapes are made.
const CSprite* ParticleShape(int32_t shape);
// The grey level (0-255) of a shape's mask at a pixel: what its alpha becomes.
uint8_t ParticleShapeMask(int32_t shape, int x, int y);

}  // namespace hearth
