/*
 * Builds twelve ready-made particle effects on demand, in three sizes each. CreateEffect makes
 * sure the two effect systems exist (depth 100000 below, -100000 above). On its first call it also
 * creates every effect particle type, in kind order. It then sends the request to one recipe
 * function per kind. Each recipe rewrites the settings of its kind's types before emitting, so one
 * type per size can be reused by every call. All of this state lives in ParticleWorld().effects,
 * which ClearEffects empties without removing the systems.
 */
#include "particles/effects.h"

#include <cmath>

#include "code/conversions.h"
#include "code/random_generator.h"
#include "particles/particle_state.h"
#include "particles/particle_systems.h"
#include "particles/particle_types.h"
#include "world/current_room.h"
#include "world/game_state.h"
#include "world/room.h"

namespace hearth {

namespace {

// The values run from 0 to 11, so a kind indexes kTypesPerKind directly and fits the range check
// against kEffectKinds.
enum Kind : int32_t {
  kExplosion, kRing, kEllipse, kFirework, kSmoke, kSmokeUp, kStar, kSpark, kFlare, kCloud, kRain, kSnow
};
enum Shape : int32_t { kLine = 3, kStarShape = 4, kRingShape = 6, kFlareShape = 8, kSparkShape = 9, kExplosionShape = 10, kSnowShape = 13 };

// Types per kind, in the order they are made: the explosion has two per size, rain
// and snow one for all sizes, the others one per size.
constexpr int32_t kTypesPerKind[kEffectKinds] = {6, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1};

// Sums the type counts of all earlier kinds: kRing starts at 6, kFirework at 6+3+3 = 12, kRain at
// 33 and kSnow at 34, out of 35 types in all.
int32_t FirstTypeOf(int32_t kind) {
  int32_t first = 0;
  for (int32_t k = 0; k < kind; ++k) first += kTypesPerKind[k];
  return first;
}

// Only valid after CreateEffect has filled EffectTypes; entry is the size index, or 2*si and
// 2*si+1 for the explosion.
int32_t TypeOf(int32_t kind, int32_t entry) {
  return ParticleWorld().effects.EffectTypes[static_cast<size_t>(FirstTypeOf(kind) + entry)];
}

// A system that already exists keeps whatever depth it has now; the depth is set only when the
// system is created here.
void EnsureSystem(int32_t& id, double depth) {
  if (ParticleSystemExists(id)) return;
  id = NewParticleSystem();
  if (ParticleSystem* s = FindParticleSystem(id)) s->Depth = depth;
}

// Small 0, large 2, anything else medium.
int32_t SizeIndex(int32_t size) { return size == 0 ? 0 : (size == 2 ? 2 : 1); }

// These defaults are used when there is no current room.
struct RoomFacts {
  int32_t speed = 30, width = 640, height = 480;
};

RoomFacts CurrentRoomFacts() {
  RoomFacts f;
  if (const CRoom* r = CurrentRoom()) f = {r->room_speed, r->room_width, r->room_height};
  return f;
}

// A life of L steps at 30 steps a second, at the current rate.
double Life(double steps, double f) { return static_cast<double>(RoundToInt64(steps / f)); }

template <class T>
T Pick(int32_t sizeIndex, T small, T medium, T large) {
  return sizeIndex == 0 ? small : (sizeIndex == 1 ? medium : large);
}

// Reorders the arguments so the recipes can pass the color before the count.
void Emit(int32_t system, double x, double y, int32_t type, int32_t color, int64_t number) {
  CreateParticles(system, x, y, type, number, color);
}

// Uses two types per size, entries 2*si and 2*si+1. For a large explosion these are entries 4 and
// 5. The first type emits 20 coloured particles that spread in every direction and slow as they
// go. The second type emits a single particle with color 0.
void Explosion(int32_t sys, int32_t si, double x, double y, int32_t color, double f) {
  const int32_t t1 = TypeOf(kExplosion, 2 * si), t2 = TypeOf(kExplosion, 2 * si + 1);
  SetTypeShape(t1, kExplosionShape);
  SetTypeOrientation(t1, 0, 360, 0, 0, false);
  SetTypeDirection(t1, 0, 360, 0, 0);
  // Speeds and per-step changes are scaled by f so distances stay the same per second at faster
  // step rates.
  const double speed = Pick(si, 2.0, 4.0, 7.0) * f;
  SetTypeSpeed(t1, speed, speed, Pick(si, -0.1, -0.18, -0.2) * f, 0);
  const double size = Pick(si, 0.1, 0.3, 0.4);
  SetTypeSize(t1, size, size, Pick(si, 0.05, 0.1, 0.2) * f, 0);
  SetTypeAlpha(t1, 0.6, 0.3, 0);
  SetTypeLife(t1, Life(Pick(si, 10, 12, 15), f), Life(Pick(si, 15, 17, 20), f));
  Emit(sys, x, y, t1, color, 20);

  SetTypeShape(t2, kExplosionShape);
  SetTypeOrientation(t2, 0, 360, 0, 0, false);
  SetTypeSize(t2, size, size, Pick(si, 0.1, 0.2, 0.4) * f, 0);
  SetTypeAlpha(t2, 0.8, 0.4, 0);
  const double life = Life(Pick(si, 15, 17, 20), f);
  SetTypeLife(t2, life, life);
  Emit(sys, x, y, t2, 0, 1);
}

// Serves both kRing and kEllipse, each with its own type per size. The ring starts at size 0 and
// grows each step; the ellipse only adds half vertical scale and grows faster.
void Ring(int32_t kind, int32_t sys, int32_t si, double x, double y, int32_t color, double f) {
  const int32_t t = TypeOf(kind, si);
  SetTypeShape(t, kRingShape);
  SetTypeAlpha(t, 1, 0.5, 0);
  const double grow = kind == kRing ? Pick(si, 0.15, 0.25, 0.4) : Pick(si, 0.2, 0.35, 0.6);
  SetTypeSize(t, 0, 0, grow * f, 0);
  if (kind == kEllipse) SetTypeScale(t, 1, 0.5);
  SetTypeLife(t, Life(Pick(si, 10, 13, 18), f), Life(Pick(si, 12, 15, 20), f));
  Emit(sys, x, y, t, color, 1);
}

void Firework(int32_t sys, int32_t si, double x, double y, int32_t color, double f) {
  const int32_t t = TypeOf(kFirework, 1);
  SetTypeShape(t, kFlareShape);
  SetTypeSize(t, 0.1, 0.2, 0, 0);
  SetTypeSpeed(t, 0.5 * f, Pick(si, 3.0, 6.0, 8.0) * f, 0, 0);
  SetTypeDirection(t, 0, 360, 0, 0);
  SetTypeAlpha(t, 1, 0.7, 0.4);
  SetTypeLife(t, Life(Pick(si, 15, 20, 30), f), Life(Pick(si, 25, 30, 40), f));
  // Direction 270 points down the screen, because y grows downwards.
  SetTypeGravity(t, Pick(si, 0.1, 0.15, 0.17) * f, 270);
  // The sizes differ in the number of sparks: 75, 150 or 250.
  Emit(sys, x, y, t, color, Pick(si, 75, 150, 250));
}

void Smoke(int32_t kind, int32_t sys, int32_t si, double x, double y, int32_t color, double f) {
  // kSmoke and kSmokeUp have separate types, so the speed and direction set for kSmokeUp never
  // reach plain smoke.
  const int32_t t = TypeOf(kind, si);
  SetTypeShape(t, kExplosionShape);
  SetTypeSize(t, Pick(si, 0.2, 0.4, 0.4), Pick(si, 0.4, 0.7, 1.0), -0.01 * f, 0);
  SetTypeAlpha(t, 0.4, 0.2, 0);
  const double life = Life(Pick(si, 25, 30, 50), f);
  SetTypeLife(t, life, life);
  if (kind == kSmokeUp) {
    SetTypeSpeed(t, Pick(si, 3.0, 5.0, 6.0) * f, Pick(si, 4.0, 6.0, 7.0) * f, 0, 0);
    SetTypeDirection(t, 90, 90, 0, 0);
  }
  // Scatters count single puffs around (x, y). For a medium puff h is 15 and 11 puffs are made,
  // each offset by RandomInteger(30) minus 15 on each axis.
  const int32_t h = Pick(si, 5, 15, 30);
  const int32_t count = Pick(si, 6, 11, 16);
  for (int32_t i = 0; i < count; ++i) {
    const double a = RandomInteger(static_cast<uint32_t>(2 * h));
    const double b = RandomInteger(static_cast<uint32_t>(2 * h));
    Emit(sys, x + a - h, y + b - h, t, color, 1);
  }
}

// Star, spark and flare share this recipe and differ only in shape. Each emits one particle that
// shrinks over its life.
void Glint(int32_t kind, int32_t sys, int32_t si, double x, double y, int32_t color, double f) {
  const int32_t t = TypeOf(kind, si);
  SetTypeShape(t, kind == kStar ? kStarShape : (kind == kSpark ? kSparkShape : kFlareShape));
  const double size = Pick(si, 0.4, 0.75, 1.2);
  SetTypeSize(t, size, size, Pick(si, -0.02, -0.03, -0.04) * f, 0);
  SetTypeOrientation(t, 0, 360, 0, 0, false);
  const double life = Life(Pick(si, 20, 25, 30), f);
  SetTypeLife(t, life, life);
  Emit(sys, x, y, t, color, 1);
}

void Cloud(int32_t sys, int32_t si, double x, double y, int32_t color, double f) {
  const int32_t t = TypeOf(kCloud, si);
  SetTypeShape(t, kExplosionShape);
  const double size = Pick(si, 2.0, 4.0, 8.0);
  SetTypeSize(t, size, size, 0, 0);
  SetTypeScale(t, 1, 0.5);
  // Alpha rises from 0 to 0.3 and back to 0, so the cloud fades in and out over its 100 scaled
  // steps.
  SetTypeAlpha(t, 0, 0.3, 0);
  const double life = Life(100, f);
  SetTypeLife(t, life, life);
  Emit(sys, x, y, t, color, 1);
}

// Rain and snow fall over the whole room from just above it: the position given is
// not used.
void Weather(int32_t kind, int32_t sys, int32_t si, int32_t color, double f) {
  // Uses the room's size, or 640 by 480 when there is no room; the size index changes only how
  // many drops or flakes are made.
  const RoomFacts room = CurrentRoomFacts();
  const int32_t t = TypeOf(kind, 0);
  if (kind == kRain) {
    SetTypeShape(t, kLine);
    SetTypeSize(t, 0.2, 0.3, 0, 0);
    SetTypeOrientation(t, 0, 0, 0, 0, true);
    SetTypeSpeed(t, 7 * f, 7 * f, 0, 0);
    SetTypeDirection(t, 260, 260, 0, 0);
    SetTypeAlpha(t, 0.4, 0.4, 0.4);
    // The life scales with room height. For height 480 and f = 1, it is 96 steps at 7 pixels a
    // step.
    const double life = static_cast<double>(RoundToInt64(0.2 * room.height / f));
    SetTypeLife(t, life, life);
  } else {
    SetTypeShape(t, kSnowShape);
    SetTypeSize(t, 0.1, 0.25, 0, 0);
    SetTypeAlpha(t, 0.6, 0.6, 0.6);
    SetTypeOrientation(t, 0, 360, 0, 0, false);
    SetTypeSpeed(t, 2.5 * f, 3 * f, 0, 0);
    SetTypeDirection(t, 240, 300, 0, 20);
    const double life = static_cast<double>(RoundToInt64(0.5 * room.height / f));
    SetTypeLife(t, life, life);
  }
  const int32_t count = kind == kRain ? Pick(si, 2, 5, 9) : Pick(si, 1, 3, 7);
  // Positions span 1.2 room widths, starting at 0 for rain and at -60 for snow. For a width of
  // 640, rain starts in [0, 768). The y position is 30 less than a RandomInteger(20) draw, so
  // everything starts above the top edge.
  const double left = kind == kRain ? 0 : -60;
  for (int32_t i = 0; i < count; ++i) {
    const double u = RandomReal();
    const double b = RandomInteger(20);
    Emit(sys, u * 1.2 * room.width + left, b - 30, t, color, 1);
  }
}

}  // namespace

// Returns 1 unless both the room speed and the measured fps are above 30. Otherwise it scales by
// the room speed when the game keeps up, and by the fps when it does not. Room 60 at fps 58 gives
// a ratio of 1.03 and a factor of 30/60 = 0.5. Room 60 at fps 40 gives a ratio of 1.5 and a factor
// of 30/40 = 0.75.
double EffectSpeedFactor() {
  const double s = CurrentRoomFacts().speed;
  const double p = Game().Fps;
  if (s <= 30 || p <= 30) return 1;
  return s / p < 1.2 ? 30 / s : 30 / p;
}

void CreateEffect(bool below, int32_t kind, int32_t size, double x, double y, int32_t color) {
  EffectState& e = ParticleWorld().effects;
  // Both systems are checked on every call, so a system the game destroyed is made again.
  EnsureSystem(e.EffectSystemBelow, 100000);
  EnsureSystem(e.EffectSystemAbove, -100000);
  // The types are made once, pushed in the same order that FirstTypeOf counts.
  if (!e.EffectTypesMade) {
    e.EffectTypesMade = true;
    e.EffectTypes.clear();
    for (int32_t k = 0; k < kEffectKinds; ++k)
      for (int32_t i = 0; i < kTypesPerKind[k]; ++i) e.EffectTypes.push_back(NewParticleType());
  }
  const int32_t sys = below ? e.EffectSystemBelow : e.EffectSystemAbove;
  // The check comes after the setup, so even an out-of-range kind creates the systems and the
  // types.
  if (kind < 0 || kind >= kEffectKinds) return;
  const double f = EffectSpeedFactor();
  const int32_t si = SizeIndex(size);
  switch (kind) {
    case kExplosion: Explosion(sys, si, x, y, color, f); break;
    case kRing:
    case kEllipse: Ring(kind, sys, si, x, y, color, f); break;
    case kFirework: Firework(sys, si, x, y, color, f); break;
    case kSmoke:
    case kSmokeUp: Smoke(kind, sys, si, x, y, color, f); break;
    case kStar:
    case kSpark:
    case kFlare: Glint(kind, sys, si, x, y, color, f); break;
    case kCloud: Cloud(sys, si, x, y, color, f); break;
    // After the range check, only kRain and kSnow reach this branch.
    default: Weather(kind, sys, si, color, f); break;
  }
}

// The systems themselves stay, so the next CreateEffect reuses them.
void ClearEffects() {
  const EffectState& e = ParticleWorld().effects;
  ClearParticles(e.EffectSystemBelow);
  ClearParticles(e.EffectSystemAbove);
}

}  // namespace hearth
