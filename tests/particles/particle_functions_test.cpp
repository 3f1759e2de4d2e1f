// The particle functions as games call them: their argument counts, and the
// sub-object functions acting on the right emitter, attractor, destroyer, deflector
// or changer.
#include "code/function_registry.h"
#include "particle_fixture.h"
#include "test_support.h"

namespace hearth::test {
namespace {

// Calls a registered function by name and keeps only the real part of its result.
double Call(std::string_view name, std::vector<RValue> args = {}) { return CallRegistered(name, args).real; }

TEST(ParticleFunctions, TakeTheirArgumentCounts) {
  // Assembling the runner fills the registry that FindBuiltinFunction searches.
  AssembleRunner();
  const std::pair<const char*, int> counts[] = {
      {"part_type_create", 0}, {"part_type_sprite", 5}, {"part_type_orientation", 6}, {"part_type_color_rgb", 7},
      {"part_type_color_hsv", 7}, {"part_type_color", 4}, {"part_type_alpha", 4}, {"part_type_alpha2", 3},
      {"part_system_position", 3}, {"part_particles_create", 5}, {"part_particles_create_color", 6},
      {"part_emitter_region", 8}, {"part_emitter_burst", 4}, {"part_attractor_force", 6},
      {"part_destroyer_region", 7}, {"part_deflector_region", 6}, {"part_changer_types", 4},
      {"effect_create_below", 5}, {"effect_create_above", 5}, {"effect_clear", 0}};
  for (const auto& [name, count] : counts) {
    // A negative index means the name is not registered; otherwise it indexes RegisteredFunctions.
    const int index = FindBuiltinFunction(name);
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(RegisteredFunctions()[static_cast<size_t>(index)].argumentCount, count) << name;
  }
}

// For each kind, creating on missing system 99 gives -1, ids start at 0 within a system, a
// destroyed id is reused by the next create, and destroy_all removes what is left.
TEST_F(ParticleTest, SubObjectFunctionsActOnTheirOwnKind) {
  const char* kinds[] = {"emitter", "attractor", "destroyer", "deflector", "changer"};
  for (const char* kind : kinds) {
    const std::string k = std::string("part_") + kind;
    EXPECT_EQ(Call(k + "_create", {99}), -1) << kind << ": no such system";
    const double a = Call(k + "_create", {system_});
    const double b = Call(k + "_create", {system_});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Call(k + "_exists", {system_, b}), 1);
    Call(k + "_destroy", {system_, a});
    EXPECT_EQ(Call(k + "_exists", {system_, a}), 0) << kind;
    EXPECT_EQ(Call(k + "_create", {system_}), a) << kind << ": lowest free id";
    Call(k + "_destroy_all", {system_});
    EXPECT_EQ(Call(k + "_exists", {system_, b}), 0) << kind;
  }
}

TEST_F(ParticleTest, SettersReachTheFieldsGamesName) {
  const double t = Call("part_type_create");
  // The values 1 and 0 leave Alpha2 at 0.5.
  Call("part_type_alpha2", {t, 1, 0});
  // Both 9.5 and 10.5 round to 10 because halves round to even.
  Call("part_type_life", {t, 9.5, 10.5});
  // The colour values are stored rounded, so 1.4 becomes 1 and 6.6 becomes 7.
  Call("part_type_color_rgb", {t, 1.4, 2, 3, 4, 5, 6.6});
  Call("part_type_sprite", {t, 3, 0, 1, 1});
  Call("part_type_shape", {t, 4});
  const ParticleType& type = *FindParticleType(static_cast<int32_t>(t));
  EXPECT_DOUBLE_EQ(type.Alpha2, 0.5);
  EXPECT_EQ(type.LifeMin, 10);  // rounded, halves to even
  EXPECT_EQ(type.LifeMax, 10);
  EXPECT_EQ(type.ColorKind, 3);
  EXPECT_DOUBLE_EQ(type.Color[0], 1);
  EXPECT_DOUBLE_EQ(type.Color[5], 7);
  EXPECT_EQ(type.Sprite, -1);  // a shape replaces the sprite
  EXPECT_FALSE(type.Animate);
  EXPECT_TRUE(type.Stretch);

  Call("part_system_depth", {system_, -5});
  // 0.4 counts as false.
  Call("part_system_automatic_draw", {system_, 0.4});
  EXPECT_DOUBLE_EQ(System().Depth, -5);
  EXPECT_FALSE(System().AutoDraw);
  const double e = Call("part_emitter_create", {system_});
  // The region values are read as x minimum, x maximum, y minimum and y maximum, followed by shape
  // 1 and distribution 2.
  Call("part_emitter_region", {system_, e, 1, 2, 3, 4, 1, 2});
  // The negative stream number is stored as given.
  Call("part_emitter_stream", {system_, e, t, -3});
  const ParticleEmitter& em = System().emitters[0];
  EXPECT_EQ(em.XMax, 2);
  EXPECT_EQ(em.Shape, 1);
  EXPECT_EQ(em.Distribution, 2);
  EXPECT_EQ(em.Number, -3);
  Call("part_particles_create", {system_, 0, 0, t, 4});
  EXPECT_EQ(Call("part_particles_count", {system_}), 4);
  // Clearing removes the particles and the emitters and turns automatic drawing back on.
  Call("part_system_clear", {system_});
  EXPECT_EQ(Call("part_particles_count", {system_}), 0);
  EXPECT_TRUE(System().AutoDraw);
  EXPECT_EQ(Call("part_emitter_exists", {system_, e}), 0);
}

}  // namespace
}  // namespace hearth::test
