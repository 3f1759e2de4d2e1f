/*
 * Keeps the table of particle types, whose ids are slot indices, with the lowest unused slot
 * reused, along with the setters that fill in a type's settings. Each setter looks the type up
 * first and does nothing for an id that is negative, past the table or destroyed. Destroying only
 * clears Used, so the record stays in the table and the next new type takes its slot. Particles
 * still holding that id are dropped at their next ageing.
 */
#include "particles/particle_types.h"

#include "code/conversions.h"

namespace hearth {

int32_t NewParticleType() {
  std::vector<ParticleType>& types = ParticleWorld().types;
  size_t i = 0;
  while (i < types.size() && types[i].Used) ++i;
  if (i == types.size()) types.emplace_back();
  // A reused slot is reset to defaults, so nothing carries over from the destroyed type.
  types[i] = ParticleType{};
  types[i].Used = true;
  return static_cast<int32_t>(i);
}

ParticleType* FindParticleType(int32_t id) {
  std::vector<ParticleType>& types = ParticleWorld().types;
  // A destroyed slot resolves to nullptr even though its record is still stored.
  if (id < 0 || static_cast<size_t>(id) >= types.size() || !types[static_cast<size_t>(id)].Used) return nullptr;
  return &types[static_cast<size_t>(id)];
}

void DestroyParticleType(int32_t id) {
  if (ParticleType* t = FindParticleType(id)) t->Used = false;
}

bool ParticleTypeExists(int32_t id) { return FindParticleType(id) != nullptr; }

void ClearParticleType(int32_t id) {
  if (ParticleType* t = FindParticleType(id)) {
    *t = ParticleType{};
    // Restores the defaults while keeping the id in use.
    t->Used = true;
  }
}

void SetTypeShape(int32_t id, int32_t shape) {
  if (ParticleType* t = FindParticleType(id)) {
    t->Shape = shape;
    // Choosing a shape sets Sprite back to -1, its default.
    t->Sprite = -1;
  }
}

void SetTypeSprite(int32_t id, int32_t sprite, bool animate, bool stretch, bool random) {
  if (ParticleType* t = FindParticleType(id)) {
    t->Sprite = sprite;
    t->Animate = animate;
    t->Stretch = stretch;
    t->RandomImage = random;
  }
}

void SetTypeSize(int32_t id, double min, double max, double incr, double wiggle) {
  if (ParticleType* t = FindParticleType(id)) {
    t->SizeMin = min;
    t->SizeMax = max;
    t->SizeIncr = incr;
    t->SizeWiggle = wiggle;
  }
}

void SetTypeScale(int32_t id, double xscale, double yscale) {
  if (ParticleType* t = FindParticleType(id)) {
    t->XScale = xscale;
    t->YScale = yscale;
  }
}

void SetTypeLife(int32_t id, double min, double max) {
  if (ParticleType* t = FindParticleType(id)) {
    // Lives are whole steps, so both bounds are rounded: 40.4 becomes 40.
    t->LifeMin = RoundToInt32(min);
    t->LifeMax = RoundToInt32(max);
  }
}

void SetTypeStep(int32_t id, int32_t number, int32_t type) {
  if (ParticleType* t = FindParticleType(id)) {
    // A negative number spawns one particle with a chance of 1 in -number on each step.
    t->StepNumber = number;
    t->StepType = type;
  }
}

void SetTypeDeath(int32_t id, int32_t number, int32_t type) {
  if (ParticleType* t = FindParticleType(id)) {
    // Death particles spawn when a particle dies of age, not when a destroyer removes it.
    t->DeathNumber = number;
    t->DeathType = type;
  }
}

void SetTypeSpeed(int32_t id, double min, double max, double incr, double wiggle) {
  if (ParticleType* t = FindParticleType(id)) {
    t->SpeedMin = min;
    t->SpeedMax = max;
    t->SpeedIncr = incr;
    t->SpeedWiggle = wiggle;
  }
}

void SetTypeDirection(int32_t id, double min, double max, double incr, double wiggle) {
  if (ParticleType* t = FindParticleType(id)) {
    t->DirMin = min;
    t->DirMax = max;
    t->DirIncr = incr;
    t->DirWiggle = wiggle;
  }
}

void SetTypeOrientation(int32_t id, double min, double max, double incr, double wiggle, bool relative) {
  if (ParticleType* t = FindParticleType(id)) {
    t->OrientMin = min;
    t->OrientMax = max;
    t->OrientIncr = incr;
    t->OrientWiggle = wiggle;
    t->OrientRelative = relative;
  }
}

void SetTypeGravity(int32_t id, double amount, double direction) {
  if (ParticleType* t = FindParticleType(id)) {
    t->GravityAmount = amount;
    t->GravityDir = direction;
  }
}

void SetTypeColorMix(int32_t id, double color1, double color2) {
  if (ParticleType* t = FindParticleType(id)) {
    // Kind 5 picks a random mix of the two colours once, at creation.
    t->ColorKind = 5;
    t->Color[0] = color1;
    t->Color[1] = color2;
  }
}

void SetTypeColorRanges(int32_t id, int32_t kind, const double (&bounds)[6]) {
  if (ParticleType* t = FindParticleType(id)) {
    // Kind 3 reads the pairs as RGB channel ranges and kind 4 as HSV; every bound is rounded to a
    // whole number.
    t->ColorKind = kind;
    for (size_t i = 0; i < 6; ++i) t->Color[i] = static_cast<double>(RoundToInt64(bounds[i]));
  }
}

void SetTypeColors(int32_t id, int32_t kind, double c1, double c2, double c3) {
  if (ParticleType* t = FindParticleType(id)) {
    // Only the colours the kind uses change.
    t->ColorKind = kind;
    t->Color[0] = c1;
    // Kind 1 fades from c1 to c2 over the life, and kind 2 passes through c1, c2 and c3, as
    // ColorAt computes.
    if (kind >= 1) t->Color[1] = c2;
    if (kind >= 2) t->Color[2] = c3;
  }
}

void SetTypeAlpha(int32_t id, double a1, double a2, double a3) {
  if (ParticleType* t = FindParticleType(id)) {
    // Alpha1 holds at birth, Alpha2 at half the life and Alpha3 at its end, blended linearly in
    // between.
    t->Alpha1 = a1;
    t->Alpha2 = a2;
    t->Alpha3 = a3;
  }
}

void SetTypeBlend(int32_t id, bool additive) {
  if (ParticleType* t = FindParticleType(id)) t->Additive = additive;
}

}  // namespace hearth
