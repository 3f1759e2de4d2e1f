/*
 * Exposes the particle engine to game scripts by registering each part_* and effect_* name against
 * a function. Many entries bind an engine function directly. The others are lambdas that look up a
 * system, or one of its emitters, attractors, destroyers, deflectors or changers, and change
 * fields in place. Every lookup that fails does nothing. InstallParticleHooks connects the main
 * loop's update and effect-clear hooks, and the room's depth-ordered drawing, to this module.
 */
#include "particles/particle_functions.h"

#include "code/builtin.h"
#include "particles/effects.h"
#include "particles/particle_drawing.h"
#include "particles/particle_systems.h"
#include "particles/particle_types.h"
#include "world/room_drawing.h"
#include "world/world_hooks.h"

namespace hearth {

namespace {

// Unknown or destroyed system ids are ignored silently.
void SetSystem(int32_t ps, auto change) {
  if (ParticleSystem* s = FindParticleSystem(ps)) change(*s);
}

// Does nothing unless both the system and the object at ind are found.
template <class T>
void SetSub(int32_t ps, SubList<T> list, int32_t ind, auto change) {
  if (T* o = FindSubObject(ps, list, ind)) change(*o);
}

// Each constant picks one object list of a system, so a single set of templates serves all five
// kinds.
constexpr SubList<ParticleEmitter> kEmitter = &ParticleSystem::emitters;
constexpr SubList<ParticleAttractor> kAttractor = &ParticleSystem::attractors;
constexpr SubList<ParticleDestroyer> kDestroyer = &ParticleSystem::destroyers;
constexpr SubList<ParticleDeflector> kDeflector = &ParticleSystem::deflectors;
constexpr SubList<ParticleChanger> kChanger = &ParticleSystem::changers;

// The list is a template argument, so each kind gets its own plain function whose address Builtin
// can take.
template <auto kList>
int32_t SubCreate(int32_t ps) {
  return NewSubObject(ps, kList);
}
template <auto kList>
void SubDestroy(int32_t ps, int32_t ind) {
  DestroySubObject(ps, kList, ind);
}
template <auto kList>
void SubDestroyAll(int32_t ps) {
  DestroyAllSubObjects(ps, kList);
}
template <auto kList>
bool SubExists(int32_t ps, int32_t ind) {
  return FindSubObject(ps, kList, ind) != nullptr;
}
template <auto kList>
void SubClear(int32_t ps, int32_t ind) {
  ClearSubObject(ps, kList, ind);
}

// Shared by every region-based object; the bounds are stored as given, with no ordering check.
template <class T>
void SetRegion(T& o, double xmin, double xmax, double ymin, double ymax) {
  o.XMin = xmin;
  o.XMax = xmax;
  o.YMin = ymin;
  o.YMax = ymax;
}

// Mode 2 takes three colours, where part_type_color1 and part_type_color2 use modes 0 and 1. The
// named wrapper lets two script names bind one function.
void TypeColor3(int32_t ind, double c1, double c2, double c3) { SetTypeColors(ind, 2, c1, c2, c3); }
// This wrapper lets both part_type_alpha3 and part_type_alpha bind the same function.
void TypeAlpha3(int32_t ind, double a1, double a2, double a3) { SetTypeAlpha(ind, a1, a2, a3); }

}  // namespace

// Each entry pairs a script name with its function; the "particles" string groups them.
void RegisterParticleFunctions() {
  RegisterFunctions("particles", {
      Builtin<&NewParticleType>("part_type_create"),
      Builtin<&DestroyParticleType>("part_type_destroy"),
      Builtin<&ParticleTypeExists>("part_type_exists"),
      Builtin<&ClearParticleType>("part_type_clear"),
      Builtin<&SetTypeShape>("part_type_shape"),
      Builtin<&SetTypeSprite>("part_type_sprite"),
      Builtin<&SetTypeSize>("part_type_size"),
      Builtin<&SetTypeScale>("part_type_scale"),
      Builtin<&SetTypeLife>("part_type_life"),
      Builtin<&SetTypeStep>("part_type_step"),
      Builtin<&SetTypeDeath>("part_type_death"),
      Builtin<&SetTypeSpeed>("part_type_speed"),
      Builtin<&SetTypeDirection>("part_type_direction"),
      Builtin<&SetTypeOrientation>("part_type_orientation"),
      Builtin<&SetTypeGravity>("part_type_gravity"),
      Builtin<&SetTypeColorMix>("part_type_color_mix"),
      Builtin("part_type_color_rgb",
              [](int32_t ind, double rmin, double rmax, double gmin, double gmax, double bmin, double bmax) {
                // Mode 3 takes three min/max pairs, one for each RGB channel.
                SetTypeColorRanges(ind, 3, {rmin, rmax, gmin, gmax, bmin, bmax});
              }),
      Builtin("part_type_color_hsv",
              [](int32_t ind, double hmin, double hmax, double smin, double smax, double vmin, double vmax) {
                // Mode 4 takes the same pairs for hue, saturation and value.
                SetTypeColorRanges(ind, 4, {hmin, hmax, smin, smax, vmin, vmax});
              }),
      Builtin("part_type_color1", [](int32_t ind, double c1) { SetTypeColors(ind, 0, c1, 0, 0); }),
      Builtin("part_type_color2", [](int32_t ind, double c1, double c2) { SetTypeColors(ind, 1, c1, c2, 0); }),
      Builtin<&TypeColor3>("part_type_color3"),
      Builtin<&TypeColor3>("part_type_color"),
      Builtin("part_type_alpha1", [](int32_t ind, double a) { SetTypeAlpha(ind, a, a, a); }),
      Builtin("part_type_alpha2", [](int32_t ind, double a1, double a2) { SetTypeAlpha(ind, a1, (a1 + a2) / 2, a2); }),
      Builtin<&TypeAlpha3>("part_type_alpha3"),
      Builtin<&TypeAlpha3>("part_type_alpha"),
      Builtin<&SetTypeBlend>("part_type_blend"),

      Builtin<&NewParticleSystem>("part_system_create"),
      Builtin<&DestroyParticleSystem>("part_system_destroy"),
      Builtin<&ParticleSystemExists>("part_system_exists"),
      Builtin<&ClearParticleSystem>("part_system_clear"),
      Builtin("part_system_draw_order",
              [](int32_t ps, bool oldtonew) { SetSystem(ps, [&](ParticleSystem& s) { s.OldToNew = oldtonew; }); }),
      Builtin("part_system_depth",
              [](int32_t ps, double depth) { SetSystem(ps, [&](ParticleSystem& s) { s.Depth = depth; }); }),
      Builtin("part_system_position", [](int32_t ps, double x, double y) {
        // Both coordinates are set together, within one lookup.
        SetSystem(ps, [&](ParticleSystem& s) {
          s.X = x;
          s.Y = y;
        });
      }),
      Builtin("part_system_automatic_update",
              [](int32_t ps, bool on) { SetSystem(ps, [&](ParticleSystem& s) { s.AutoUpdate = on; }); }),
      Builtin("part_system_automatic_draw",
              [](int32_t ps, bool on) { SetSystem(ps, [&](ParticleSystem& s) { s.AutoDraw = on; }); }),
      Builtin<&UpdateParticleSystem>("part_system_update"),
      Builtin<&DrawParticleSystem>("part_system_drawit"),
      Builtin("part_particles_create", [](int32_t ps, double x, double y, int32_t type, int64_t number) {
        // The overload without a colour is used here; the one below passes the colour through.
        CreateParticles(ps, x, y, type, number);
      }),
      Builtin("part_particles_create_color",
              [](int32_t ps, double x, double y, int32_t type, int32_t color, int64_t number) {
                CreateParticles(ps, x, y, type, number, color);
              }),
      Builtin<&ClearParticles>("part_particles_clear"),
      Builtin<&ParticleCount>("part_particles_count"),

      Builtin<&SubCreate<kEmitter>>("part_emitter_create"),
      Builtin<&SubDestroy<kEmitter>>("part_emitter_destroy"),
      Builtin<&SubDestroyAll<kEmitter>>("part_emitter_destroy_all"),
      Builtin<&SubExists<kEmitter>>("part_emitter_exists"),
      Builtin<&SubClear<kEmitter>>("part_emitter_clear"),
      Builtin("part_emitter_region",
              [](int32_t ps, int32_t ind, double xmin, double xmax, double ymin, double ymax, int32_t shape,
                 int32_t distribution) {
                // The emitter stores its region, shape and distribution; the engine uses them
                // later, on bursts and streams.
                SetSub(ps, kEmitter, ind, [&](ParticleEmitter& e) {
                  SetRegion(e, xmin, xmax, ymin, ymax);
                  e.Shape = shape;
                  e.Distribution = distribution;
                });
              }),
      Builtin("part_emitter_burst",
              [](int32_t ps, int32_t ind, int32_t type, int64_t number) {
                // Needs both the system and the emitter to exist. The burst is given a copy of the
                // emitter, not a reference into the system it adds particles to.
                ParticleSystem* s = FindParticleSystem(ps);
                const ParticleEmitter* e = FindSubObject(ps, kEmitter, ind);
                if (s && e) EmitterBurst(*s, ParticleEmitter(*e), type, number);
              }),
      Builtin("part_emitter_stream",
              [](int32_t ps, int32_t ind, int32_t type, int32_t number) {
                // Stores the type and count that the emitter keeps producing on each update;
                // nothing is emitted here.
                SetSub(ps, kEmitter, ind, [&](ParticleEmitter& e) {
                  e.StreamType = type;
                  e.Number = number;
                });
              }),

      Builtin<&SubCreate<kAttractor>>("part_attractor_create"),
      Builtin<&SubDestroy<kAttractor>>("part_attractor_destroy"),
      Builtin<&SubDestroyAll<kAttractor>>("part_attractor_destroy_all"),
      Builtin<&SubExists<kAttractor>>("part_attractor_exists"),
      Builtin<&SubClear<kAttractor>>("part_attractor_clear"),
      Builtin("part_attractor_position",
              [](int32_t ps, int32_t ind, double x, double y) {
                SetSub(ps, kAttractor, ind, [&](ParticleAttractor& a) {
                  a.X = x;
                  a.Y = y;
                });
              }),
      Builtin("part_attractor_force",
              [](int32_t ps, int32_t ind, double force, double dist, int32_t kind, bool additive) {
                // All four attractor settings are replaced together.
                SetSub(ps, kAttractor, ind, [&](ParticleAttractor& a) {
                  a.Force = force;
                  a.Dist = dist;
                  a.Kind = kind;
                  a.Additive = additive;
                });
              }),

      Builtin<&SubCreate<kDestroyer>>("part_destroyer_create"),
      Builtin<&SubDestroy<kDestroyer>>("part_destroyer_destroy"),
      Builtin<&SubDestroyAll<kDestroyer>>("part_destroyer_destroy_all"),
      Builtin<&SubExists<kDestroyer>>("part_destroyer_exists"),
      Builtin<&SubClear<kDestroyer>>("part_destroyer_clear"),
      Builtin("part_destroyer_region",
              [](int32_t ps, int32_t ind, double xmin, double xmax, double ymin, double ymax, int32_t shape) {
                // The destroyer stores its region and shape; unlike emitters, it has no
                // distribution.
                SetSub(ps, kDestroyer, ind, [&](ParticleDestroyer& d) {
                  SetRegion(d, xmin, xmax, ymin, ymax);
                  d.Shape = shape;
                });
              }),

      Builtin<&SubCreate<kDeflector>>("part_deflector_create"),
      Builtin<&SubDestroy<kDeflector>>("part_deflector_destroy"),
      Builtin<&SubDestroyAll<kDeflector>>("part_deflector_destroy_all"),
      Builtin<&SubExists<kDeflector>>("part_deflector_exists"),
      Builtin<&SubClear<kDeflector>>("part_deflector_clear"),
      Builtin("part_deflector_region",
              [](int32_t ps, int32_t ind, double xmin, double xmax, double ymin, double ymax) {
                // Deflectors have no shape argument; only the rectangle bounds are set.
                SetSub(ps, kDeflector, ind, [&](ParticleDeflector& d) { SetRegion(d, xmin, xmax, ymin, ymax); });
              }),
      Builtin("part_deflector_kind",
              [](int32_t ps, int32_t ind, int32_t kind) {
                SetSub(ps, kDeflector, ind, [&](ParticleDeflector& d) { d.Kind = kind; });
              }),
      Builtin("part_deflector_friction",
              [](int32_t ps, int32_t ind, double friction) {
                // The friction value is stored as given, with no range check.
                SetSub(ps, kDeflector, ind, [&](ParticleDeflector& d) { d.Friction = friction; });
              }),

      Builtin<&SubCreate<kChanger>>("part_changer_create"),
      Builtin<&SubDestroy<kChanger>>("part_changer_destroy"),
      Builtin<&SubDestroyAll<kChanger>>("part_changer_destroy_all"),
      Builtin<&SubExists<kChanger>>("part_changer_exists"),
      Builtin<&SubClear<kChanger>>("part_changer_clear"),
      Builtin("part_changer_region",
              [](int32_t ps, int32_t ind, double xmin, double xmax, double ymin, double ymax, int32_t shape) {
                // The changer stores its region and shape.
                SetSub(ps, kChanger, ind, [&](ParticleChanger& c) {
                  SetRegion(c, xmin, xmax, ymin, ymax);
                  c.Shape = shape;
                });
              }),
      Builtin("part_changer_kind",
              [](int32_t ps, int32_t ind, int32_t kind) {
                SetSub(ps, kChanger, ind, [&](ParticleChanger& c) { c.Kind = kind; });
              }),
      Builtin("part_changer_types",
              [](int32_t ps, int32_t ind, int32_t type1, int32_t type2) {
                // Both types are stored as given; they are not checked against existing particle
                // types.
                SetSub(ps, kChanger, ind, [&](ParticleChanger& c) {
                  c.Type1 = type1;
                  c.Type2 = type2;
                });
              }),

      Builtin("effect_create_below", [](int32_t kind, double x, double y, int32_t size, int32_t color) {
        // The script passes its arguments as kind, x, y, size, color, which CreateEffect takes in
        // a different order, behind the below flag.
        CreateEffect(true, kind, size, x, y, color);
      }),
      Builtin("effect_create_above", [](int32_t kind, double x, double y, int32_t size, int32_t color) {
        CreateEffect(false, kind, size, x, y, color);
      }),
      Builtin<&ClearEffects>("effect_clear"),
  });
}

// Must run for the particle systems to update automatically and for the room to draw automatic
// systems at their depths.
void InstallParticleHooks() {
  Hooks().updateParticles = &UpdateAutomaticSystems;
  Hooks().clearEffects = &ClearEffects;
  // The room walks down through the depths with the first two functions and draws each one with
  // the third.
  SetParticleLayers({&HighestParticleDepth, &NextParticleDepth, &DrawParticleSystemsAt});
}

}  // namespace hearth
