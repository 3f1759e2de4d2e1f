// Particle actions: one particle system, sixteen types and sixteen emitters that the
// actions share by number, made on first use; and the ready-made effects.
#include <string_view>

#include "code/builtin.h"
#include "code/error_report.h"
#include "world/action_arguments.h"
#include "world/function_action_families.h"
#include "world/game_state.h"
#include "world/named_function.h"

namespace hearth {

namespace {

// The calls into the particle subsystem, looked up once.
NamedFunction partSystemCreate("part_system_create");
// These are namespace-level objects shared by every action in this file. All of them are called
// with null self and other, except the two effect calls.
NamedFunction partSystemDestroy("part_system_destroy");
NamedFunction partSystemClear("part_system_clear");
NamedFunction partSystemDepth("part_system_depth");
NamedFunction partParticlesClear("part_particles_clear");
NamedFunction partTypeCreate("part_type_create");
NamedFunction partTypeShape("part_type_shape");
NamedFunction partTypeSprite("part_type_sprite");
NamedFunction partTypeSize("part_type_size");
NamedFunction partTypeColor2("part_type_color2");
NamedFunction partTypeColorMix("part_type_color_mix");
NamedFunction partTypeAlpha2("part_type_alpha2");
NamedFunction partTypeLife("part_type_life");
NamedFunction partTypeSpeed("part_type_speed");
NamedFunction partTypeDirection("part_type_direction");
NamedFunction partTypeGravity("part_type_gravity");
NamedFunction partTypeStep("part_type_step");
NamedFunction partTypeDeath("part_type_death");
NamedFunction partEmitterCreate("part_emitter_create");
NamedFunction partEmitterDestroy("part_emitter_destroy");
NamedFunction partEmitterRegion("part_emitter_region");
NamedFunction partEmitterBurst("part_emitter_burst");
NamedFunction partEmitterStream("part_emitter_stream");
NamedFunction effectBelow("effect_create_below");
NamedFunction effectAbove("effect_create_above");

// Valid numbers run from 0 to kActionParticleSlots - 1; the error texts give this range as 0 to
// 15.
bool InSlots(int32_t number) { return number >= 0 && number < kActionParticleSlots; }

int32_t EnsureSystem() {
  GameState& game = Game();
  // -1 marks that there is no system. The first action that needs one creates it, and the returned
  // real is rounded to an int32 handle.
  if (game.ActionParticleSystem == -1) game.ActionParticleSystem = RoundToInt32(partSystemCreate(nullptr, nullptr).real);
  return game.ActionParticleSystem;
}

// The type of the action's number, made when its slot is empty; -1 (reported) for a
// number outside the slots.
int32_t EnsureType(int32_t number) {
  // The system is made before the range check, so it is made even when the number is out of range.
  EnsureSystem();
  if (!InSlots(number)) {
    ReportRunError("The particle type number must lie between 0 and 15.", false);
    return -1;
  }
  int32_t& slot = Game().ActionParticleTypes[static_cast<size_t>(number)];
  // A slot holding -1 has no type yet. The new type stays in its slot until SystemCreate resets
  // the slots.
  if (slot == -1) slot = RoundToInt32(partTypeCreate(nullptr, nullptr).real);
  return slot;
}

// A type number as another row refers to it: the slot as it is, -1 when not made.
int32_t TypeSlot(int32_t number) {
  // Never creates a type and never reports, so a bad or unmade number reaches the callee as -1.
  return InSlots(number) ? Game().ActionParticleTypes[static_cast<size_t>(number)] : -1;
}

void SystemCreate(int32_t depth) {
  GameState& game = Game();
  const int32_t ps = EnsureSystem();
  // An existing system is cleared and given the new depth rather than remade, so repeated calls
  // reuse one system.
  partSystemClear(nullptr, nullptr, {ps});
  partSystemDepth(nullptr, nullptr, {ps, depth});
  // Both slot tables are reset, so the next type or emitter action under any number creates a
  // fresh one.
  game.ActionParticleTypes = NoParticleSlots();
  game.ActionEmitters = NoParticleSlots();
}

void SystemDestroy() {
  GameState& game = Game();
  if (game.ActionParticleSystem < 0) return;
  partSystemDestroy(nullptr, nullptr, {game.ActionParticleSystem});
  game.ActionParticleSystem = -1;
  // The emitters went with their system; types belong to no system and stay.
  game.ActionEmitters = NoParticleSlots();
}

void TypeCreateOld(int32_t type, int32_t shape, double sizeMin, double sizeMax, double color1, double color2) {
  const int32_t t = EnsureType(type);
  if (t < 0) return;
  partTypeShape(nullptr, nullptr, {t, shape});
  // The old form has no size increase; the two zeros fill the increase and the argument after it.
  partTypeSize(nullptr, nullptr, {t, sizeMin, sizeMax, 0, 0});
  partTypeColor2(nullptr, nullptr, {t, color1, color2});
}

void TypeCreate(int32_t type, int32_t shape, double sprite, double sizeMin, double sizeMax, double sizeIncrease) {
  const int32_t t = EnsureType(type);
  if (t < 0) return;
  partTypeShape(nullptr, nullptr, {t, shape});
  partTypeSprite(nullptr, nullptr, {t, sprite, 1, 0, 0});
  partTypeSize(nullptr, nullptr, {t, sizeMin, sizeMax, sizeIncrease, 0});
}

void TypeColor(int32_t type, int32_t kind, double color1, double color2, double alpha1, double alpha2) {
  const int32_t t = EnsureType(type);
  if (t < 0) return;
  (kind != 0 ? partTypeColor2 : partTypeColorMix)(nullptr, nullptr, {t, color1, color2});
  // The colour call above picks part_type_color2 for any non-zero kind and part_type_color_mix for
  // 0; the alpha pair is set in both cases.
  partTypeAlpha2(nullptr, nullptr, {t, alpha1, alpha2});
}

void TypeLife(int32_t type, int32_t lifeMin, int32_t lifeMax) {
  const int32_t t = EnsureType(type);
  if (t >= 0) partTypeLife(nullptr, nullptr, {t, lifeMin, lifeMax});
}

void TypeSpeed(int32_t type, double speedMin, double speedMax, double dirMin, double dirMax, double friction) {
  const int32_t t = EnsureType(type);
  if (t < 0) return;
  // Friction is passed negated in the slot after the speed range, so friction 0.1 becomes -0.1.
  partTypeSpeed(nullptr, nullptr, {t, speedMin, speedMax, -friction, 0});
  partTypeDirection(nullptr, nullptr, {t, dirMin, dirMax, 0, 0});
}

void TypeGravity(int32_t type, double amount, double direction) {
  const int32_t t = EnsureType(type);
  if (t >= 0) partTypeGravity(nullptr, nullptr, {t, amount, direction});
}

void TypeSecondary(int32_t type, int32_t stepType, double stepCount, int32_t deathType, double deathCount) {
  const int32_t t = EnsureType(type);
  if (t < 0) return;
  // Step and death types are looked up with TypeSlot, so naming one that was never made passes -1
  // and creates nothing.
  partTypeStep(nullptr, nullptr, {t, stepCount, TypeSlot(stepType)});
  partTypeDeath(nullptr, nullptr, {t, deathCount, TypeSlot(deathType)});
}

// The emitter slot of the action's number; nullptr (reported) outside the slots.
int32_t* EmitterSlot(int32_t number) {
  // The pointer points into Game().ActionEmitters, so writes through it update the shared slot.
  if (InSlots(number)) return &Game().ActionEmitters[static_cast<size_t>(number)];
  ReportRunError("The particle emitter number must lie between 0 and 15.", false);
  return nullptr;
}

void EmitterCreate(int32_t emitter, int32_t shape, double xmin, double xmax, double ymin, double ymax) {
  const int32_t ps = EnsureSystem();
  int32_t* slot = EmitterSlot(emitter);
  if (!slot) return;
  // An empty slot gets a new emitter in the system. A filled slot keeps its emitter, and only its
  // region is set again, in the order xmin, xmax, ymin, ymax, shape.
  if (*slot == -1) *slot = RoundToInt32(partEmitterCreate(nullptr, nullptr, {ps}).real);
  partEmitterRegion(nullptr, nullptr, {ps, *slot, xmin, xmax, ymin, ymax, shape, 0});
}

void EmitterDestroy(int32_t emitter) {
  const int32_t ps = EnsureSystem();
  int32_t* slot = EmitterSlot(emitter);
  // An out-of-range number has already been reported; an empty slot is left alone without a
  // report.
  if (!slot || *slot < 0) return;
  partEmitterDestroy(nullptr, nullptr, {ps, *slot});
  *slot = -1;
}

void Emit(NamedFunction& call, int32_t emitter, int32_t type, int32_t count) {
  const int32_t ps = EnsureSystem();
  int32_t* slot = EmitterSlot(emitter);
  if (!slot) return;
  // Unlike EmitterCreate, this treats an empty slot as an error rather than creating an emitter.
  // The type goes through TypeSlot, so an unmade type is passed as -1.
  if (*slot == -1) {
    ReportRunError("The particle emitter must first be created.", false);
    return;
  }
  call(nullptr, nullptr, {ps, *slot, TypeSlot(type), count});
}

void Effect(Self self, int32_t kind, double x, double y, int32_t size, int32_t color, double where) {
  EnsureSystem();
  // The effect is placed at the point moved by the relative offset. A where value below 0.5 puts
  // it below, any other value above, with the instance as both self and other.
  const RelativeOffset off = OffsetFor(self.instance);
  (where < 0.5 ? effectBelow : effectAbove)(self.instance, self.instance, {kind, x + off.x, y + off.y, size, color});
}

}  // namespace

// Burst and stream share Emit and differ only in the call they pass to it.
void RegisterActionParticleFunctions() {
  RegisterFunctions("action", {
      Builtin<&SystemCreate>("action_partsyst_create"),
      Builtin<&SystemDestroy>("action_partsyst_destroy"),
      Builtin("action_partsyst_clear",
              [] {
                // Clearing particles never creates the system; when there is none, it does
                // nothing.
                if (Game().ActionParticleSystem >= 0) partParticlesClear(nullptr, nullptr, {Game().ActionParticleSystem});
              }),
      Builtin<&TypeCreateOld>("action_parttype_create_old"),
      Builtin<&TypeCreate>("action_parttype_create"),
      Builtin<&TypeColor>("action_parttype_color"),
      Builtin<&TypeLife>("action_parttype_life"),
      Builtin<&TypeSpeed>("action_parttype_speed"),
      Builtin<&TypeGravity>("action_parttype_gravity"),
      Builtin<&TypeSecondary>("action_parttype_secondary"),
      Builtin<&EmitterCreate>("action_partemit_create"),
      Builtin<&EmitterDestroy>("action_partemit_destroy"),
      Builtin("action_partemit_burst",
              [](int32_t emitter, int32_t type, int32_t count) { Emit(partEmitterBurst, emitter, type, count); }),
      Builtin("action_partemit_stream",
              [](int32_t emitter, int32_t type, int32_t count) { Emit(partEmitterStream, emitter, type, count); }),
      Builtin<&Effect>("action_effect"),
  });
}

}  // namespace hearth
