// Ready-made effects through their functions: the systems and types they make, the
// particles of a few recipes, the speed factor, and clearing.
#include <memory>

#include "code/constants.h"
#include "particle_fixture.h"
#include "particles/effects.h"
#include "test_support.h"
#include "world/current_room.h"
#include "world/game_state.h"
#include "world/room.h"
#include "world/world_hooks.h"

namespace hearth::test {
namespace {

// The particle fixture runs first; this fixture then drops its system, makes a fresh room the
// current one and resets the game state, and TearDown undoes the room and state before the base
// clears the particles.
class Effects : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    ResetParticles();  // no system of the fixture's own: effects make theirs
    room_ = std::make_unique<CRoom>();
    // The room is owned by room_ and is unset in TearDown before room_ is destroyed.
    SetCurrentRoom(room_.get(), 0);
    // The reset keeps the frame rate and other state of earlier tests from reaching the speed
    // factor.
    Game() = GameState{};
  }
  void TearDown() override {
    SetCurrentRoom(nullptr, -1);
    Game() = GameState{};
    ParticleTest::TearDown();
  }
  // Only the real part of the registered function's result is returned.
  static double Call(std::string_view name, std::vector<RValue> args = {}) {
    return CallRegistered(name, args).real;
  }
  // These read the systems whose ids the effect state holds, so a test must create an effect
  // before calling them.
  static const ParticleArrays& Below() {
    return FindParticleSystem(ParticleWorld().effects.EffectSystemBelow)->particles;
  }
  static const ParticleArrays& Above() {
    return FindParticleSystem(ParticleWorld().effects.EffectSystemAbove)->particles;
  }

  std::unique_ptr<CRoom> room_;
};

TEST_F(Effects, TheFirstEffectMakesBothSystemsAndAllTypes) {
  Call("effect_create_above", {12, 0, 0, 1, 0});  // no such kind: nothing drawn, all made
  const EffectState& e = ParticleWorld().effects;
  ASSERT_TRUE(ParticleSystemExists(e.EffectSystemBelow));
  ASSERT_TRUE(ParticleSystemExists(e.EffectSystemAbove));
  EXPECT_EQ(FindParticleSystem(e.EffectSystemBelow)->Depth, 100000);
  EXPECT_EQ(FindParticleSystem(e.EffectSystemAbove)->Depth, -100000);
  // All 35 effect types are made at once on the first call.
  ASSERT_EQ(e.EffectTypes.size(), 35u);
  for (int32_t t : e.EffectTypes) EXPECT_EQ(Call("part_type_exists", {t}), 1);
  EXPECT_EQ(Below().Count() + Above().Count(), 0u);
  // A destroyed effect system is made again; the types are not.
  Call("part_system_destroy", {e.EffectSystemAbove});
  Call("effect_create_above", {6, 10, 10, 1, 255});
  EXPECT_EQ(Above().Count(), 1u);
  // The type count stays at 35, so recreating the system reuses the existing types.
  EXPECT_EQ(ParticleWorld().types.size(), 35u);
}

TEST_F(Effects, AnExplosionIsTwentyInItsColourAndOneBlack) {
  Call("effect_create_below", {0, 40, 30, 1, 255});
  // 21 is the twenty particles in the given colour plus one black particle at the end.
  ASSERT_EQ(Below().Count(), 21u);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(Below().Color[i], 255);
    EXPECT_DOUBLE_EQ(Below().X[i], 40);
    EXPECT_DOUBLE_EQ(Below().Speed[i], 4);
  }
  EXPECT_EQ(Below().Color[20], 0);
}

TEST_F(Effects, SizesOutsideSmallAndLargeAreMedium) {
  struct Case {
    int size;
    size_t particles;
  };
  // Size 0 gives 75 firework particles and 2 gives 250, while 1, 5 and -1 all give the medium
  // count of 150.
  for (const Case c : {Case{0, 75}, Case{2, 250}, Case{1, 150}, Case{5, 150}, Case{-1, 150}}) {
    // Clearing first keeps the counts of earlier sizes from adding up.
    Call("effect_clear");
    Call("effect_create_above", {3, 0, 0, c.size, 0});  // firework
    EXPECT_EQ(Above().Count(), c.particles) << "size " << c.size;
  }
}

TEST_F(Effects, TheSpeedFactorFollowsRoomSpeedAndFrameRate) {
  struct Case {
    int32_t roomSpeed, fps;
    double factor;
  };
  // By these cases, the factor never rises above 1: it is 0.5 at room speed 60 with 60 or 55
  // frames, 0.75 at 60 and 40, and 1 when room speed is 30 or below or when the frame rate is 20.
  const Case cases[] = {{30, 30, 1}, {60, 20, 1}, {60, 60, 0.5}, {60, 55, 0.5}, {60, 40, 0.75}, {20, 60, 1}};
  for (const Case& c : cases) {
    room_->room_speed = c.roomSpeed;
    Game().Fps = c.fps;
    EXPECT_DOUBLE_EQ(EffectSpeedFactor(), c.factor) << c.roomSpeed << " " << c.fps;
  }
  // At half the rate a small ring lives twice as long and grows half as fast.
  room_->room_speed = 60;
  Game().Fps = 60;
  // Kind 1 at size 0 is the small ring, whose type is the seventh entry of the effect types.
  Call("effect_create_above", {1, 0, 0, 0, 0});
  const ParticleType& ring = *FindParticleType(ParticleWorld().effects.EffectTypes[6]);
  EXPECT_EQ(ring.LifeMin, 20);
  EXPECT_EQ(ring.LifeMax, 24);
  EXPECT_DOUBLE_EQ(ring.SizeIncr, 0.075);
}

TEST_F(Effects, RainFallsOverTheWholeRoomFromAbove) {
  room_->room_width = 1000;
  room_->room_height = 500;
  // The point given is ignored: with size 2, nine drops start across x 0 to 1200 (wider than the
  // 1000-wide room) and y -30 to -11, above the top edge.
  Call("effect_create_above", {10, 5, 5, 2, 0xFF0000});
  ASSERT_EQ(Above().Count(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_TRUE(Above().X[i] >= 0 && Above().X[i] < 1200) << Above().X[i];
    EXPECT_TRUE(Above().Y[i] >= -30 && Above().Y[i] <= -11) << Above().Y[i];
    EXPECT_EQ(Above().Life[i], 100);
    EXPECT_DOUBLE_EQ(Above().Direction[i], 260);
  }
}

TEST_F(Effects, SmokeSpreadsAroundThePoint) {
  // Sixteen puffs land within 30 units of the point on each axis.
  Call("effect_create_above", {4, 100, 100, 2, 0});
  ASSERT_EQ(Above().Count(), 16u);
  for (size_t i = 0; i < Above().Count(); ++i) {
    EXPECT_TRUE(Above().X[i] >= 70 && Above().X[i] < 130);
    EXPECT_TRUE(Above().Y[i] >= 70 && Above().Y[i] < 130);
  }
}

TEST_F(Effects, ClearingEmptiesTheSystemsAndEffectsGoOn) {
  // Kind 8 makes one particle per call.
  Call("effect_create_above", {8, 0, 0, 1, 0});
  Call("effect_create_below", {8, 0, 0, 1, 0});
  Call("effect_clear");
  EXPECT_EQ(Above().Count() + Below().Count(), 0u);
  Call("effect_create_above", {8, 0, 0, 1, 0});
  EXPECT_EQ(Above().Count(), 1u);
  // Entering a room clears them through the world's hook.
  Hooks().clearEffects();
  EXPECT_EQ(Above().Count(), 0u);
}

}  // namespace
}  // namespace hearth::test
