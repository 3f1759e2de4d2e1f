#pragma once
// The fourteen built-in shapes (pixel, disk, square, line, star, circle, ring, sphere,
// flare, spark, explosion, cloud, smoke, snow): 64 x 64 white images whose alpha is a
// grey-level mask, drawn centred. They share one texture, each in a cell of its own
// with a transparent border, so that particles of different shapes draw in one batch
// in their own order.

#include <cstdint>

namespace hearth {

inline constexpr int kShapeSide = 64;

// Makes the images once (with the first particle system).
void MakeParticleShapes();
// The texture holding every shape, made when first needed; -1 before the shapes are
// made or without a device.
int ParticleShapeTexture();
// Where a shape's 64 x 64 cell starts in that texture; false outside 0-13.
bool ParticleShapeCell(int32_t shape, int& left, int& top);
// The grey level (0-255) of a shape's mask at a pixel: what its alpha becomes.
uint8_t ParticleShapeMask(int32_t shape, int x, int y);

}  // namespace hearth
