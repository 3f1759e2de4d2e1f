#pragma once
// The particle types and systems of the run: one table of each, ids are indices and the
// lowest free entry is reused. Particles of a system live in parallel arrays (one per
// field) so that updating and drawing run over plain memory without per-particle
// allocation. Types and systems are global: rooms come and go, they stay.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hearth {

inline constexpr int kParticleShapeCount = 14;

struct ParticleType {
  bool Used = false;
  int32_t Sprite = -1;
  bool Animate = true;
  bool Stretch = false;
  bool RandomImage = false;
  int32_t Shape = 0;
  double SizeMin = 1, SizeMax = 1, SizeIncr = 0, SizeWiggle = 0;
  double XScale = 1, YScale = 1;
  int32_t LifeMin = 100, LifeMax = 100;
  int32_t DeathType = 0, DeathNumber = 0;
  int32_t StepType = 0, StepNumber = 0;
  double SpeedMin = 0, SpeedMax = 0, SpeedIncr = 0, SpeedWiggle = 0;
  double DirMin = 0, DirMax = 0, DirIncr = 0, DirWiggle = 0;
  double GravityAmount = 0, GravityDir = 270;
  double OrientMin = 0, OrientMax = 0, OrientIncr = 0, OrientWiggle = 0;
  bool OrientRelative = false;
  int32_t ColorKind = 0;
  std::array<double, 6> Color{16777215, 16777215, 16777215, 0, 0, 0};
  double Alpha1 = 1, Alpha2 = 1, Alpha3 = 1;
  bool Additive = false;
};

// One particle as a value: what creation makes before it is stored.
struct Particle {
  bool Alive = true;
  int32_t Type = 0;
  int32_t Age = 0;
  int32_t Life = 0;
  double X = 0, Y = 0, XPrevious = 0, YPrevious = 0;
  double Speed = 0, Direction = 0, Orientation = 0;
  int32_t Color = 0;
  double Alpha = 1;
  double Size = 1;
  int32_t ImageOffset = 0;
  int32_t Seed = 0;
};

// The particles of one system, field by field, in order of creation.
class ParticleArrays {
 public:
  size_t Count() const { return count_; }
  // Appends a particle and returns its index.
  size_t Append(const Particle& p);
  Particle Get(size_t i) const;
  void Set(size_t i, const Particle& p);
  // Drops the particles whose Alive is false, keeping the order of the others.
  void RemoveDead();
  void Clear() { count_ = 0; }

  std::vector<uint8_t> Alive;
  std::vector<int32_t> Type, Age, Life, Color, ImageOffset, Seed;
  std::vector<double> X, Y, XPrevious, YPrevious, Speed, Direction, Orientation, Alpha, Size;

 private:
  void Grow();
  size_t count_ = 0;
};

struct ParticleEmitter {
  bool Used = false;
  int32_t Number = 0;
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  int32_t Distribution = 0, Shape = 0, StreamType = 0;
};

struct ParticleAttractor {
  bool Used = false;
  double X = 0, Y = 0, Force = 0, Dist = 0;
  int32_t Kind = 0;
  bool Additive = true;
};

struct ParticleDestroyer {
  bool Used = false;
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  int32_t Shape = 0;
};

struct ParticleDeflector {
  bool Used = false;
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  int32_t Kind = 0;
  double Friction = 0;
};

struct ParticleChanger {
  bool Used = false;
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  int32_t Shape = 0, Type1 = 0, Type2 = 0, Kind = 0;
};

struct ParticleSystem {
  bool Used = false;
  ParticleArrays particles;
  std::vector<ParticleEmitter> emitters;
  std::vector<ParticleAttractor> attractors;
  std::vector<ParticleDestroyer> destroyers;
  std::vector<ParticleDeflector> deflectors;
  std::vector<ParticleChanger> changers;
  bool OldToNew = true;
  double Depth = 0;
  double X = 0, Y = 0;
  bool AutoUpdate = true, AutoDraw = true;
};

// The two systems and the types that ready-made effects use.
struct EffectState {
  int32_t EffectSystemBelow = -1;
  int32_t EffectSystemAbove = -1;
  bool EffectTypesMade = false;
  std::vector<int32_t> EffectTypes;  // by kind, see effects.cpp
};

struct ParticleState {
  std::vector<ParticleType> types;
  std::vector<std::unique_ptr<ParticleSystem>> systems;
  EffectState effects;
  // The built-in shapes side by side in one image (made with the first system) and its
  // texture (made when first drawn).
  std::vector<uint32_t> shapePixels;
  int shapeTexture = -1;
};

ParticleState& ParticleWorld();
// Empties both tables, forgets the effect systems and frees the built-in shapes (at
// the end of the program, and between tests).
void ResetParticles();

}  // namespace hearth
