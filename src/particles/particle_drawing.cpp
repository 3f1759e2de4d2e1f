#include "particles/particle_drawing.h"

#include <cmath>

#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/sprite_drawing.h"
#include "particles/particle_math.h"
#include "particles/particle_shapes.h"
#include "particles/particle_state.h"
#include "particles/particle_systems.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"

namespace hearth {

namespace {

constexpr double kNoDepth = -1e9;
constexpr int kBlendNormal = 0, kBlendAdd = 1;

const CSprite* SpriteOf(const ParticleType& t) {
  if (const CSprite* s = SpriteGet(t.Sprite)) return s;
  return ParticleShape(t.Shape);
}

void DrawParticles(const ParticleSystem& s) {
  const ParticleArrays& a = s.particles;
  const std::vector<ParticleType>& types = ParticleWorld().types;
  const size_t n = a.Count();
  // Additive particles switch the blend mode and back; consecutive ones share one switch,
  // which draws the same and keeps the device's batch whole.
  bool adding = false;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = s.OldToNew ? k : n - 1 - k;
    if (a.Life[i] <= 0) continue;
    const int32_t typeId = a.Type[i];
    if (typeId < 0 || static_cast<size_t>(typeId) >= types.size() || !types[static_cast<size_t>(typeId)].Used)
      continue;
    const ParticleType& t = types[static_cast<size_t>(typeId)];
    const CSprite* sprite = SpriteOf(t);
    if (!sprite || sprite->FrameCount() == 0) continue;
    const int64_t age = a.Age[i], seed = a.Seed[i];
    int64_t frame = a.ImageOffset[i];
    if (t.Animate)
      frame += t.Stretch ? static_cast<int64_t>(std::floor(static_cast<double>(sprite->FrameCount()) * age / a.Life[i]))
                         : age;
    double angle = a.Orientation[i];
    if (t.OrientRelative) angle += a.Direction[i];
    if (t.OrientWiggle != 0) angle += t.OrientWiggle * Tri(static_cast<double>((age + 2 * seed) % 16) / 4.0);
    double size = a.Size[i];
    if (t.SizeWiggle != 0) size += t.SizeWiggle * Tri(static_cast<double>((age + seed) % 16) / 4.0);
    if (t.Additive != adding) {
      SetBlendMode(t.Additive ? kBlendAdd : kBlendNormal);
      adding = t.Additive;
    }
    DrawSpriteExt(*sprite, static_cast<int>(frame % sprite->FrameCount()), a.X[i] + s.X, a.Y[i] + s.Y,
                  t.XScale * size, t.YScale * size, angle, a.Color[i], a.Alpha[i]);
  }
  if (adding) SetBlendMode(kBlendNormal);
}

}  // namespace

void DrawParticleSystem(int32_t id) {
  const ParticleSystem* s = FindParticleSystem(id);
  if (!s) return;
  // Particles are drawn smoothed whatever the game chose; its choice comes back after.
  const bool interpolation = Settings().Interpolation;
  if (!interpolation) SetInterpolation(true);
  DrawParticles(*s);
  if (!interpolation) SetInterpolation(false);
}

double HighestParticleDepth() {
  double best = kNoDepth;
  for (const auto& s : ParticleWorld().systems)
    if (s && s->AutoDraw && s->Depth > best) best = s->Depth;
  return best;
}

double NextParticleDepth(double d) {
  double best = kNoDepth;
  for (const auto& s : ParticleWorld().systems)
    if (s && s->AutoDraw && s->Depth < d && s->Depth > best) best = s->Depth;
  return best;
}

void DrawParticleSystemsAt(double d) {
  auto& systems = ParticleWorld().systems;
  for (size_t i = 0; i < systems.size(); ++i)
    if (systems[i] && systems[i]->AutoDraw && std::fabs(systems[i]->Depth - d) < 0.01)
      DrawParticleSystem(static_cast<int32_t>(i));
}

}  // namespace hearth
