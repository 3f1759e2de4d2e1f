#pragma once
// Particle types: creation, destruction and the setters behind the "part_type_*"
// functions. An id that names no type is ignored; queries then give 0.

#include <cstdint>

#include "particles/particle_state.h"

namespace hearth {

int32_t NewParticleType();
void DestroyParticleType(int32_t id);
bool ParticleTypeExists(int32_t id);
void ClearParticleType(int32_t id);
// The type, or nullptr when the id names none.
ParticleType* FindParticleType(int32_t id);

void SetTypeShape(int32_t id, int32_t shape);
void SetTypeSprite(int32_t id, int32_t sprite, bool animate, bool stretch, bool random);
void SetTypeSize(int32_t id, double min, double max, double incr, double wiggle);
void SetTypeScale(int32_t id, double xscale, double yscale);
void SetTypeLife(int32_t id, double min, double max);
void SetTypeStep(int32_t id, int32_t number, int32_t type);
void SetTypeDeath(int32_t id, int32_t number, int32_t type);
void SetTypeSpeed(int32_t id, double min, double max, double incr, double wiggle);
void SetTypeDirection(int32_t id, double min, double max, double incr, double wiggle);
void SetTypeOrientation(int32_t id, double min, double max, double incr, double wiggle, bool relative);
void SetTypeGravity(int32_t id, double amount, double direction);
void SetTypeColorMix(int32_t id, double color1, double color2);
// Kind 3 (RGB ranges) or 4 (HSV ranges), the six bounds rounded.
void SetTypeColorRanges(int32_t id, int32_t kind, const double (&bounds)[6]);
// Kinds 0, 1 and 2: one, two or three colours over the life.
void SetTypeColors(int32_t id, int32_t kind, double c1, double c2, double c3);
void SetTypeAlpha(int32_t id, double a1, double a2, double a3);
void SetTypeBlend(int32_t id, bool additive);

}  // namespace hearth
