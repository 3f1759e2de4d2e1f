#include "particles/particle_drawing.h"

#include <cmath>
#include <numbers>

#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/sprite_drawing.h"
#include "graphics/textured_quads.h"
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

constexpr double kRadians = std::numbers::pi / 180.0;

// A built-in shape from its cell of the shared texture, centred on (x, y): the corner
// the quad hangs from is the centre moved back by the scaled, rotated origin, which
// places every pixel exactly where a sprite with its origin in the middle would go.
void DrawShape(int texture, int left, int top, double x, double y, double xscale, double yscale, double angle,
               int64_t color, double alpha) {
  const double ox = xscale * (kShapeSide / 2), oy = yscale * (kShapeSide / 2);
  const double a = angle * kRadians;
  double ax = x - ox, ay = y - oy;
  if (std::fabs(a) >= 0.01) {
    const double c = std::cos(a), s = std::sin(a);
    ax = x - (ox * c + oy * s);
    ay = y - (-ox * s + oy * c);
  }
  DrawTextureGeneral(texture, color, color, color, color, left, top, kShapeSide, kShapeSide, ax, ay, xscale, yscale,
                     a, alpha);
}

void DrawParticles(const ParticleSystem& s) {
  const ParticleArrays& a = s.particles;
  const std::vector<ParticleType>& types = ParticleWorld().types;
  const size_t n = a.Count();
  // Additive particles switch the blend mode and back; consecutive ones share one switch,
  // which draws the same and keeps the device's batch whole.
  bool adding = false;
  const int shapes = ParticleShapeTexture();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = s.OldToNew ? k : n - 1 - k;
    if (a.Life[i] <= 0) continue;
    const int32_t typeId = a.Type[i];
    if (typeId < 0 || static_cast<size_t>(typeId) >= types.size() || !types[static_cast<size_t>(typeId)].Used)
      continue;
    const ParticleType& t = types[static_cast<size_t>(typeId)];
    const CSprite* sprite = SpriteGet(t.Sprite);
    int left = 0, top = 0;
    if (sprite ? sprite->FrameCount() == 0 : !ParticleShapeCell(t.Shape, left, top)) continue;
    // A shape is one frame: the frame matters for sprites only.
    const int64_t age = a.Age[i], seed = a.Seed[i];
    int64_t frame = a.ImageOffset[i];
    if (sprite && t.Animate)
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
    if (sprite) {
      DrawSpriteExt(*sprite, static_cast<int>(frame % sprite->FrameCount()), a.X[i] + s.X, a.Y[i] + s.Y,
                    t.XScale * size, t.YScale * size, angle, a.Color[i], a.Alpha[i]);
    } else {
      DrawShape(shapes, left, top, a.X[i] + s.X, a.Y[i] + s.Y, t.XScale * size, t.YScale * size, angle, a.Color[i],
                a.Alpha[i]);
    }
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
