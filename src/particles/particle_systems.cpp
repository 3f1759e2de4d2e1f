/*
 * Runs particle systems: a table of systems whose ids are slot indices, particle creation from
 * types, and the update of one step. UpdateParticleSystem takes a system through a fixed order.
 * Particles age and die or spawn, then move under speed, gravity and attractors. Deflectors,
 * changers and destroyers then act on their regions, size, colour and alpha follow age, and
 * emitters stream new particles last. Dead particles are marked in Alive and dropped in bulk by
 * RemoveDead, and types are read through a lookup built once per update after ageing.
 */
#include "particles/particle_systems.h"

#include <algorithm>
#include <cmath>

#include "code/conversions.h"
#include "code/random_generator.h"
#include "graphics/colors.h"
#include "particles/particle_math.h"
#include "particles/particle_shapes.h"
#include "particles/particle_types.h"

namespace hearth {

namespace {

// Region shapes shared by emitters, destroyers and changers; any other value, the line included,
// counts as the whole box in InRegion.
constexpr int32_t kShapeRectangle = 0, kShapeEllipse = 1, kShapeDiamond = 2, kShapeLine = 3;
constexpr int32_t kDeflectHorizontal = 1;
constexpr int32_t kChangeShape = 1, kChangeMotion = 2;
constexpr int32_t kForceLinear = 1, kForceQuadratic = 2;

// Colour kinds 3 and 4 store a min and max per channel in Color[0..5], and each channel is drawn
// evenly between its pair and rounded. In RGB, channel 0 goes in the lowest byte: 255, 128, 0
// gives 255 + 32768 = 33023.
int32_t ColorOfRanges(const ParticleType& t, bool hsv) {
  int64_t c[3];
  for (size_t i = 0; i < 3; ++i) c[i] = RoundToInt64(RandomIn(kDistrLinear, t.Color[2 * i], t.Color[2 * i + 1]));
  if (hsv) return static_cast<int32_t>(MakeColorHsv(c[0], c[1], c[2]));
  return static_cast<int32_t>((c[0] & 0xFF) + 256 * (c[1] & 0xFF) + 65536 * (c[2] & 0xFF));
}

// Kind 5 mixes its two colours at a random fraction; kinds 0, 1, 2 and any other start at the
// first colour.
int32_t InitialColor(const ParticleType& t) {
  switch (t.ColorKind) {
    case 3: return ColorOfRanges(t, false);
    case 4: return ColorOfRanges(t, true);
    case 5: return MergeColor(RoundToInt64(t.Color[0]), RoundToInt64(t.Color[1]), RandomReal());
    default: return static_cast<int32_t>(RoundToInt64(t.Color[0]));
  }
}

// The colour of a particle at its age: kinds 1 and 2 move through their colours over
// the life; the others keep what they have.
int32_t ColorAt(const ParticleType& t, int32_t age, int32_t life, int32_t current) {
  // At age 0, or with no life, the starting colour is drawn again from the type.
  if (age <= 0 || life <= 0) return InitialColor(t);
  const double ratio = static_cast<double>(age) / life;
  const int64_t c1 = RoundToInt64(t.Color[0]), c2 = RoundToInt64(t.Color[1]), c3 = RoundToInt64(t.Color[2]);
  if (t.ColorKind == 1) return MergeColor(c1, c2, std::min(1.0, ratio));
  if (t.ColorKind == 2) {
    // Kind 2 runs from c1 to c2 over the first half of the life and from c2 to c3 over the second.
    // Age 30 of 100 gives e = 0.6, 60% of the way from c1 to c2.
    const double e = std::min(2.0, 2.0 * ratio);
    return e >= 1 ? MergeColor(c2, c3, e - 1) : MergeColor(c1, c2, e);
  }
  return current;
}

// The random draws happen in this fixed order, so reordering these lines changes which values a
// given generator state yields.
Particle MakeParticle(const ParticleType& t, int32_t type, double x, double y) {
  Particle p;
  p.Type = type;
  p.X = p.XPrevious = x;
  p.Y = p.YPrevious = y;
  p.Speed = RandomIn(kDistrLinear, t.SpeedMin, t.SpeedMax);
  p.Direction = RandomIn(kDistrLinear, t.DirMin, t.DirMax);
  p.Orientation = RandomIn(kDistrLinear, t.OrientMin, t.OrientMax);
  p.Life = RoundToInt32(RandomIn(kDistrLinear, t.LifeMin, t.LifeMax));
  p.Age = 0;
  p.Color = InitialColor(t);
  p.Alpha = t.Alpha1;
  p.Size = RandomIn(kDistrLinear, t.SizeMin, t.SizeMax);
  p.ImageOffset = t.RandomImage ? static_cast<int32_t>(RandomInteger(10000)) : 0;
  p.Seed = static_cast<int32_t>(RandomInteger(100000));
  return p;
}

// An unknown type creates nothing, and a number of 0 or less creates nothing because the loop does
// not run.
void CreateIn(ParticleSystem& s, double x, double y, int32_t type, int64_t number, std::optional<int32_t> color) {
  const ParticleType* t = FindParticleType(type);
  if (!t) return;
  for (int64_t i = 0; i < number; ++i) {
    Particle p = MakeParticle(*t, type, x, y);
    if (color) p.Color = *color;
    s.particles.Append(p);
  }
}

// A negative count -k: one particle with a chance of 1 in k.
int64_t SpawnCount(int64_t number) {
  if (number >= 0) return number;
  return OneChanceIn(-number) ? 1 : 0;
}

void Spawn(ParticleSystem& s, double x, double y, int32_t type, int32_t number) {
  // Zero returns before any chance is drawn.
  if (number == 0) return;
  CreateIn(s, x, y, type, SpawnCount(number), std::nullopt);
}

// Inside a region's shape: the rectangle is the whole box.
bool InRegion(int32_t shape, double xmin, double xmax, double ymin, double ymax, double x, double y) {
  // The bounds are checked first, so only points inside the box reach the division. nx and ny run
  // from -1 to 1 across the box, and the right-middle point (1, 0) lies on both the ellipse and
  // the diamond.
  if (x < xmin || x > xmax || y < ymin || y > ymax) return false;
  if (shape != kShapeEllipse && shape != kShapeDiamond) return true;
  const double nx = (x - (xmin + xmax) / 2) * 2 / (xmax - xmin);
  const double ny = (y - (ymin + ymax) / 2) * 2 / (ymax - ymin);
  return shape == kShapeEllipse ? nx * nx + ny * ny <= 1 : std::fabs(nx) + std::fabs(ny) <= 1;
}

// Type records by id for one pass (nullptr where no type is): the table does not change
// while a system updates.
std::vector<const ParticleType*>& TypeLookup() {
  // One static vector is reused by every update; the returned reference and its pointers hold only
  // until the next call or a change to the type table.
  static std::vector<const ParticleType*> lookup;
  const std::vector<ParticleType>& types = ParticleWorld().types;
  lookup.resize(types.size());
  for (size_t i = 0; i < types.size(); ++i) lookup[i] = types[i].Used ? &types[i] : nullptr;
  return lookup;
}

// Ids outside the table resolve to nullptr, like destroyed types.
inline const ParticleType* TypeIn(const std::vector<const ParticleType*>& lookup, int32_t id) {
  return id >= 0 && static_cast<size_t>(id) < lookup.size() ? lookup[static_cast<size_t>(id)] : nullptr;
}

void AgeAndSpawn(ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  const size_t n = a.Count();
  // n is fixed before the loop, so particles spawned here are appended past it and are not aged
  // until the next step.
  for (size_t i = 0; i < n; ++i) {
    ++a.Age[i];
    const ParticleType* t = FindParticleType(a.Type[i]);
    if (!t) {
      // Its type was destroyed: the particle goes without spawning anything.
      a.Alive[i] = 0;
      continue;
    }
    const double x = a.X[i], y = a.Y[i];
    // A particle dying of age spawns its type's death particles at its place; a living one spawns
    // its step particles on every step.
    if (a.Age[i] >= a.Life[i]) {
      a.Alive[i] = 0;
      Spawn(s, x, y, t->DeathType, t->DeathNumber);
    } else {
      Spawn(s, x, y, t->StepType, t->StepNumber);
    }
  }
  // Marked particles are removed only after the loop, so indices stay valid while spawning
  // appends.
  a.RemoveDead();
}

void Move(ParticleSystem& s, const std::vector<const ParticleType*>& types) {
  ParticleArrays& a = s.particles;
  // Checked once per pass, so particles skip the vector round trip when no attractor is in use.
  const bool attractors =
      std::any_of(s.attractors.begin(), s.attractors.end(), [](const ParticleAttractor& at) { return at.Used; });
  const size_t n = a.Count();
  for (size_t i = 0; i < n; ++i) {
    const ParticleType* t = TypeIn(types, a.Type[i]);
    if (!t) continue;
    a.XPrevious[i] = a.X[i];
    a.YPrevious[i] = a.Y[i];
    // Speed never goes below zero; a negative SpeedIncr stops the particle rather than reversing
    // it.
    double speed = std::max(0.0, a.Speed[i] + t->SpeedIncr);
    double dir = a.Direction[i] + t->DirIncr;
    a.Orientation[i] += t->OrientIncr;
    double sx = 0, sy = 0;
    // Gravity and attractors act on a velocity vector, which is turned back into speed and
    // direction; without them, the stored speed and direction are used directly.
    if (t->GravityAmount != 0 || attractors) {
      Vec2 v = VectorOf(speed, dir);
      if (t->GravityAmount != 0) {
        const Vec2 g = VectorOf(t->GravityAmount, t->GravityDir);
        v.x += g.x;
        v.y += g.y;
      }
      for (const ParticleAttractor& at : s.attractors) {
        if (!at.Used) continue;
        const double dx = at.X - a.X[i], dy = at.Y - a.Y[i];
        const double d = std::sqrt(dx * dx + dy * dy);
        // Skips attractors out of range, and those whose values would divide by zero or add
        // nothing.
        if (d > at.Dist || d == 0 || at.Force == 0 || at.Dist == 0) continue;
        // The unit vector toward the attractor, times Force.
        double fx = dx * at.Force / d, fy = dy * at.Force / d;
        double k = 1;
        // Falloff with distance: with Dist 100 and d 25, linear gives 0.75 and quadratic gives
        // 0.5625; other kinds keep full force.
        if (at.Kind == kForceLinear) k = (at.Dist - d) / at.Dist;
        if (at.Kind == kForceQuadratic) k = (at.Dist - d) / at.Dist * ((at.Dist - d) / at.Dist);
        fx *= k;
        fy *= k;
        // An additive force changes the stored velocity and builds up over steps; otherwise it
        // shifts the position for this step only, through sx and sy.
        if (at.Additive) {
          v.x += fx;
          v.y += fy;
        } else {
          sx += fx;
          sy += fy;
        }
      }
      SpeedAndDirectionOf(v.x, v.y, speed, dir);
    }
    a.Speed[i] = speed;
    a.Direction[i] = dir;
    // The phases mix age with the particle's Seed, so particles of one type wiggle out of step;
    // for non-negative values, (age + 4 * seed) % 20 / 5 runs from 0 to 3.8.
    const int64_t age = a.Age[i], seed = a.Seed[i];
    // The wiggles change the movement only, not the stored motion.
    const Vec2 step = VectorOf(speed + t->SpeedWiggle * Tri(static_cast<double>((age + 4 * seed) % 20) / 5.0),
                               dir + t->DirWiggle * Tri(static_cast<double>((age + 3 * seed) % 24) / 6.0));
    a.X[i] += step.x + sx;
    a.Y[i] += step.y + sy;
  }
}

void Deflect(ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  for (const ParticleDeflector& d : s.deflectors) {
    // Boxes with no width or no height are ignored.
    if (!d.Used || !(d.XMin < d.XMax) || !(d.YMin < d.YMax)) continue;
    for (size_t i = 0; i < a.Count(); ++i) {
      if (a.X[i] < d.XMin || a.X[i] > d.XMax || a.Y[i] < d.YMin || a.Y[i] > d.YMax) continue;
      if (d.Kind == kDeflectHorizontal) {
        // The horizontal kind mirrors direction left to right: 30 becomes 150, and 200 becomes
        // -20, which wraps to 340. This step's x move is reflected about XPrevious, so x 14 coming
        // from 10 becomes 6.
        a.Direction[i] = 180 - a.Direction[i];
        if (a.Direction[i] < 0) a.Direction[i] += 360;
        a.X[i] = 2 * a.XPrevious[i] - a.X[i];
      } else {
        // Other kinds mirror direction up and down, so 30 becomes 330, and y is reflected about
        // YPrevious the same way.
        a.Direction[i] = 360 - a.Direction[i];
        a.Y[i] = 2 * a.YPrevious[i] - a.Y[i];
      }
      // Each hit takes Friction off the speed, never going below zero; a particle inside two
      // deflectors loses it twice.
      a.Speed[i] = std::max(0.0, a.Speed[i] - d.Friction);
    }
  }
}

void Change(ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  for (const ParticleChanger& c : s.changers) {
    if (!c.Used || !(c.XMin < c.XMax) || !(c.YMin < c.YMax)) continue;
    const ParticleType* t2 = FindParticleType(c.Type2);
    // A missing target type disables the changer.
    if (!t2) continue;
    for (size_t i = 0; i < a.Count(); ++i) {
      if (a.Type[i] != c.Type1 || !InRegion(c.Shape, c.XMin, c.XMax, c.YMin, c.YMax, a.X[i], a.Y[i])) continue;
      // A fresh particle of the target type supplies the new values. It is made even when only
      // some fields are copied, so each change draws from the generator.
      const Particle fresh = MakeParticle(*t2, c.Type2, a.X[i], a.Y[i]);
      a.Type[i] = c.Type2;
      // A shape change keeps position, motion, age and life, and a motion change keeps the look.
      // Any other kind replaces the whole particle at its current place, restarting its age at 0.
      if (c.Kind == kChangeShape) {
        a.Orientation[i] = fresh.Orientation;
        a.Color[i] = fresh.Color;
        a.Alpha[i] = fresh.Alpha;
        a.Size[i] = fresh.Size;
        a.ImageOffset[i] = fresh.ImageOffset;
      } else if (c.Kind == kChangeMotion) {
        a.Speed[i] = fresh.Speed;
        a.Direction[i] = fresh.Direction;
      } else {
        a.Set(i, fresh);
      }
    }
  }
}

void Destroy(ParticleSystem& s) {
  ParticleArrays& a = s.particles;
  // RemoveDead runs only when at least one destroyer has a valid box.
  bool any = false;
  for (const ParticleDestroyer& d : s.destroyers) {
    if (!d.Used || !(d.XMin < d.XMax) || !(d.YMin < d.YMax)) continue;
    any = true;
    for (size_t i = 0; i < a.Count(); ++i)
      if (InRegion(d.Shape, d.XMin, d.XMax, d.YMin, d.YMax, a.X[i], a.Y[i])) a.Alive[i] = 0;
  }
  if (any) a.RemoveDead();
}

void SizeColorAlpha(ParticleSystem& s, const std::vector<const ParticleType*>& types) {
  ParticleArrays& a = s.particles;
  const size_t n = a.Count();
  for (size_t i = 0; i < n; ++i) {
    const ParticleType* t = TypeIn(types, a.Type[i]);
    if (!t) continue;
    a.Size[i] = std::max(0.0, a.Size[i] + t->SizeIncr);
    const int32_t age = a.Age[i], life = a.Life[i];
    a.Color[i] = ColorAt(*t, age, life, a.Color[i]);
    // e runs from 0 to 2 over the life. Age 25 of 100 gives e = 0.5, halfway from Alpha1 to
    // Alpha2; age 75 gives e = 1.5, halfway from Alpha2 to Alpha3.
    const double e = life <= 0 ? 1.0 : 2.0 * age / life;
    a.Alpha[i] = e < 1 ? (1 - e) * t->Alpha1 + e * t->Alpha2 : (2 - e) * t->Alpha2 + (e - 1) * t->Alpha3;
  }
}

void Stream(ParticleSystem& s) {
  for (size_t i = 0; i < s.emitters.size(); ++i) {
    const ParticleEmitter e = s.emitters[i];
    // The emitter's StreamType is the particle type streamed each step and Number the count, where
    // a negative count acts as a chance.
    if (e.Used && e.Number != 0) EmitterBurst(s, e, e.StreamType, e.Number);
  }
}

}  // namespace

int32_t NewParticleSystem() {
  // The first system makes the shape images; later calls return at once.
  MakeParticleShapes();
  auto& systems = ParticleWorld().systems;
  size_t i = 0;
  while (i < systems.size() && systems[i]) ++i;
  // Reuses the lowest empty slot: with systems 0 and 2 live and 1 destroyed, the new id is 1. With
  // no empty slot, the table grows by one.
  if (i == systems.size()) systems.emplace_back();
  systems[i] = std::make_unique<ParticleSystem>();
  systems[i]->Used = true;
  return static_cast<int32_t>(i);
}

ParticleSystem* FindParticleSystem(int32_t id) {
  auto& systems = ParticleWorld().systems;
  if (id < 0 || static_cast<size_t>(id) >= systems.size()) return nullptr;
  return systems[static_cast<size_t>(id)].get();
}

void DestroyParticleSystem(int32_t id) {
  // Reset leaves an empty slot, so the other ids keep their meaning.
  if (FindParticleSystem(id)) ParticleWorld().systems[static_cast<size_t>(id)].reset();
}

bool ParticleSystemExists(int32_t id) { return FindParticleSystem(id) != nullptr; }

void ClearParticleSystem(int32_t id) {
  if (ParticleSystem* s = FindParticleSystem(id)) {
    *s = ParticleSystem{};
    // The whole system is replaced, so its particles, emitters and other sub-objects go and their
    // ids no longer resolve.
    s->Used = true;
  }
}

void CreateParticles(int32_t system, double x, double y, int32_t type, int64_t number,
                     std::optional<int32_t> color) {
  if (ParticleSystem* s = FindParticleSystem(system)) CreateIn(*s, x, y, type, number, color);
}

void ClearParticles(int32_t system) {
  // The arrays keep their size; only the count drops.
  if (ParticleSystem* s = FindParticleSystem(system)) s->particles.Clear();
}

int32_t ParticleCount(int32_t system) {
  const ParticleSystem* s = FindParticleSystem(system);
  return s ? static_cast<int32_t>(s->particles.Count()) : 0;
}

void EmitterBurst(ParticleSystem& s, const ParticleEmitter& e, int32_t type, int64_t number) {
  if (number == 0) return;
  // For a negative count, the chance is drawn before the type is checked.
  const int64_t count = SpawnCount(number);
  if (!FindParticleType(type)) return;
  const bool line = e.Shape == kShapeLine;
  for (int64_t i = 0; i < count; ++i) {
    double px, py;
    // Rejection sampling in the unit square: points outside an ellipse or diamond are drawn again.
    for (;;) {
      px = RandomIn(e.Distribution, 0, 1);
      py = RandomIn(e.Distribution, 0, 1);
      if (e.Distribution == kDistrInvGaussian && !line) {
        // Both coordinates at the ends would crowd the corners: one of them is spread evenly.
        if (RandomReal() < 0.5)
          px = RandomReal();
        else
          py = RandomReal();
      }
      // The ellipse is the circle of radius 0.5 inscribed in the unit square, before scaling to
      // the box.
      if (e.Shape == kShapeEllipse && (px - 0.5) * (px - 0.5) + (py - 0.5) * (py - 0.5) > 0.25) continue;
      if (e.Shape == kShapeDiamond && std::fabs(px - 0.5) + std::fabs(py - 0.5) > 0.5) continue;
      break;
    }
    // A line uses px for both axes, so points fall on the diagonal from (XMin, YMin) to (XMax,
    // YMax); px 0.25 lands a quarter of the way along.
    const double q = line ? px : py;
    CreateIn(s, e.XMin + px * (e.XMax - e.XMin), e.YMin + q * (e.YMax - e.YMin), type, 1, std::nullopt);
  }
}

void UpdateParticleSystem(int32_t id) {
  ParticleSystem* s = FindParticleSystem(id);
  if (!s) return;
  AgeAndSpawn(*s);
  // Built after ageing, for the steps that read types by pointer; AgeAndSpawn and Change look
  // types up one at a time instead.
  const std::vector<const ParticleType*>& types = TypeLookup();
  Move(*s, types);
  // An empty list skips its pass; a list holding only unused entries still runs it, skipping each
  // entry.
  if (!s->deflectors.empty()) Deflect(*s);
  if (!s->changers.empty()) Change(*s);
  if (!s->destroyers.empty()) Destroy(*s);
  SizeColorAlpha(*s, types);
  // Streaming comes last, so new particles keep their starting size, colour and alpha until the
  // next update.
  Stream(*s);
}

void UpdateAutomaticSystems() {
  auto& systems = ParticleWorld().systems;
  // Empty slots are skipped.
  for (size_t i = 0; i < systems.size(); ++i)
    if (systems[i] && systems[i]->AutoUpdate) UpdateParticleSystem(static_cast<int32_t>(i));
}

}  // namespace hearth
