#include "particles/particle_state.h"

#include "base/game_runtime.h"
#include "graphics/texture.h"

namespace hearth {

namespace {

template <class T>
void Compact(std::vector<T>& v, const std::vector<uint8_t>& alive, size_t count) {
  size_t out = 0;
  for (size_t i = 0; i < count; ++i)
    if (alive[i]) v[out++] = v[i];
}

}  // namespace

void ParticleArrays::Grow() {
  // Doubling keeps appends cheap whatever the count; every field grows together.
  const size_t n = Alive.empty() ? 128 : Alive.size() * 2;
  Alive.resize(n);
  for (auto* v : {&Type, &Age, &Life, &Color, &ImageOffset, &Seed}) v->resize(n);
  for (auto* v : {&X, &Y, &XPrevious, &YPrevious, &Speed, &Direction, &Orientation, &Alpha, &Size}) v->resize(n);
}

size_t ParticleArrays::Append(const Particle& p) {
  if (count_ == Alive.size()) Grow();
  Set(count_, p);
  return count_++;
}

Particle ParticleArrays::Get(size_t i) const {
  Particle p;
  p.Alive = Alive[i] != 0;
  p.Type = Type[i];
  p.Age = Age[i];
  p.Life = Life[i];
  p.X = X[i];
  p.Y = Y[i];
  p.XPrevious = XPrevious[i];
  p.YPrevious = YPrevious[i];
  p.Speed = Speed[i];
  p.Direction = Direction[i];
  p.Orientation = Orientation[i];
  p.Color = Color[i];
  p.Alpha = Alpha[i];
  p.Size = Size[i];
  p.ImageOffset = ImageOffset[i];
  p.Seed = Seed[i];
  return p;
}

void ParticleArrays::Set(size_t i, const Particle& p) {
  Alive[i] = p.Alive ? 1 : 0;
  Type[i] = p.Type;
  Age[i] = p.Age;
  Life[i] = p.Life;
  X[i] = p.X;
  Y[i] = p.Y;
  XPrevious[i] = p.XPrevious;
  YPrevious[i] = p.YPrevious;
  Speed[i] = p.Speed;
  Direction[i] = p.Direction;
  Orientation[i] = p.Orientation;
  Color[i] = p.Color;
  Alpha[i] = p.Alpha;
  Size[i] = p.Size;
  ImageOffset[i] = p.ImageOffset;
  Seed[i] = p.Seed;
}

void ParticleArrays::RemoveDead() {
  // Field by field: each pass is a tight loop over one array.
  for (auto* v : {&Type, &Age, &Life, &Color, &ImageOffset, &Seed}) Compact(*v, Alive, count_);
  for (auto* v : {&X, &Y, &XPrevious, &YPrevious, &Speed, &Direction, &Orientation, &Alpha, &Size})
    Compact(*v, Alive, count_);
  size_t out = 0;
  for (size_t i = 0; i < count_; ++i)
    if (Alive[i]) Alive[out++] = 1;
  count_ = out;
}

ParticleState& ParticleWorld() {
  // The shapes' texture is freed by ResetParticles while the device exists (at the
  // game's end); the runtime that holds this state is never destroyed at exit.
  return RuntimePart<ParticleState>();
}

void ResetParticles() {
  ParticleState& s = ParticleWorld();
  s.types.clear();
  s.systems.clear();
  s.effects = EffectState{};
  if (s.shapeTexture >= 0) FreeTexture(s.shapeTexture);
  s.shapeTexture = -1;
  s.shapePixels.clear();
}

}  // namespace hearth
