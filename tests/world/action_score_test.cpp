// The action functions of score, lives and health, the caption, particles, CD audio
// and the rows kept for older games, called as actions call them: with and without
// the relative flag.
#include <cmath>

#include "world_fixture.h"
#include "particles/particle_state.h"
#include "world/event_names.h"

namespace hearth::test {
namespace {

// The watcher object logs L on other event 6 and H on other event 9. The last test shows these
// fire when lives and health run out. The instance at (40, 30) is the self that the actions run
// for.
class ActionScoreTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Particle state is reset on both sides of each test, so systems and slots made by one test
    // never reach another.
    ResetParticles();
    watcher = NewObject();
    SetEvent(watcher, ev_other, 6, {Code("global.log += 'L';")});
    SetEvent(watcher, ev_other, 9, {Code("global.log += 'H';")});
    self = AddInstance(watcher, 40, 30);
  }
  void TearDown() override {
    // Clears the flag even if a test stopped between setting and clearing it.
    ActionRelative() = false;
    ResetParticles();
    WorldTest::TearDown();
  }
  // Calls an action function with the relative flag as an action marked so sets it.
  RValue Act(const std::string& function, const std::vector<RValue>& args, bool relative = false) {
    // The flag is set only for this one call and cleared again, so later calls are absolute unless
    // asked.
    ActionRelative() = relative;
    const RValue r = Invoke(self, function, args);
    ActionRelative() = false;
    return r;
  }

  int32_t watcher = -1;
  CInstance* self = nullptr;
};

TEST_F(ActionScoreTest, SettingScoreLivesAndHealth) {
  struct Case {
    const char* function;
    double before;
    double value;
    bool relative;
    double after;
  };
  // Score and lives round half to even: 4.5 gives 4. Relative 10 + 5.5 gives 16. 10 - 3 gives 7.
  // The score stops at 2147483647. Health keeps fractions: 50 - 0.5 gives 49.5.
  const Case cases[] = {
      {"action_set_score", 10, 4.5, false, 4},  // rounded, halves to even
      {"action_set_score", 10, 5.5, true, 16},
      {"action_set_score", 10, -3, true, 7},
      {"action_set_score", 2147483000, 10000, true, 2147483647},  // stops at the end of the range
      {"action_set_life", 3, 5, false, 5},
      {"action_set_life", 3, -1, true, 2},
      {"action_set_health", 50, 12.75, false, 12.75},  // health is not rounded
      {"action_set_health", 50, -0.5, true, 49.5},
  };
  for (const Case& c : cases) {
    // Each case starts from a default game, so only its own field holds the before value.
    Game() = GameState{};
    const std::string name = c.function;
    double* health = &Game().Health;
    if (name == "action_set_score") Game().Score = static_cast<int32_t>(c.before);
    if (name == "action_set_life") Game().Lives = static_cast<int32_t>(c.before);
    if (name == "action_set_health") *health = c.before;
    Act(name, {c.value}, c.relative);
    const double now = name == "action_set_score"  ? Game().Score
                       : name == "action_set_life" ? Game().Lives
                                                   : Game().Health;
    EXPECT_EQ(now, c.after) << name << " " << c.value << (c.relative ? " relative" : "");
  }
  // No case brings lives or health to 0 or below, so neither event fires.
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionScoreTest, NoMoreLivesAndHealthFireOnlyWhenTheyRunOut) {
  // Lives 3 to 0 fires L. 0 to -1 does not, since they were already out. 2 minus 5 runs out again.
  Game().Lives = 3;
  Act("action_set_life", {0});
  EXPECT_EQ(Log(), "L");
  Act("action_set_life", {-1});  // from 0: nothing more
  Act("action_set_life", {2});
  Act("action_set_life", {-5}, true);
  EXPECT_EQ(Log(), "LL");

  // Health 10 - 10 reaches 0 and fires H. -3 from 0 does not fire. 0.25 is above 0 again, and NaN
  // then fails the above-0 test, so it fires once more.
  Game().Health = 10;
  Act("action_set_health", {-10}, true);
  EXPECT_EQ(Log(), "LLH");
  Act("action_set_health", {-3});
  Act("action_set_health", {0.25});
  Act("action_set_health", {std::nan("")});  // not above 0 any more
  EXPECT_EQ(Log(), "LLHH");
}

TEST_F(ActionScoreTest, QuestionsCompareWithoutRounding) {
  struct Case {
    const char* function;
    double value;
    int operation;
    double expected;
  };
  // Operation 0 asks equal, 1 asks whether the value is smaller than the given number, and 2
  // whether it is larger. Score 7 differs from 7.4, so no rounding takes place. Operation 5 with 7
  // also answers 1.
  Game().Score = 7;
  Game().Lives = 2;
  Game().Health = 50.5;
  const Case cases[] = {
      {"action_if_score", 7, 0, 1},   {"action_if_score", 7.4, 0, 0}, {"action_if_score", 8, 1, 1},
      {"action_if_score", 7, 1, 0},   {"action_if_score", 6.5, 2, 1}, {"action_if_score", 7, 5, 1},
      {"action_if_life", 2, 0, 1},    {"action_if_life", 3, 2, 0},    {"action_if_life", 3, 1, 1},
      {"action_if_health", 50.5, 0, 1}, {"action_if_health", 50, 2, 1}, {"action_if_health", 51, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Act(c.function, {c.value, c.operation}).real, c.expected)
        << c.function << " " << c.value << " op " << c.operation;
  }
}

TEST_F(ActionScoreTest, CaptionFlagsCountOnlyWhenExactlyOne) {
  // The flags round first, then only exactly 1 turns a count on: 1 and 1.4 turn it on, 0.4 leaves
  // it off, and 2 turns score off below.
  Act("action_set_caption", {1, "Points ", 0.4, "Men ", 1.4, "HP "});
  EXPECT_TRUE(Game().ShowScore);
  EXPECT_FALSE(Game().ShowLives);  // rounds to 0
  EXPECT_TRUE(Game().ShowHealth);  // rounds to 1
  EXPECT_EQ(Game().CaptionScore, "Points ");
  EXPECT_EQ(Game().CaptionLives, "Men ");
  EXPECT_EQ(Game().CaptionHealth, "HP ");
  EXPECT_TRUE(Game().ScoreCaptionSet);
  Act("action_set_caption", {2, 5, 1, "", 0, ""});
  EXPECT_FALSE(Game().ShowScore);
  EXPECT_EQ(Game().CaptionScore, "5");  // a number given as a caption is its text
}

// The particle actions share one system and sixteen numbered types and emitters.
TEST_F(ActionScoreTest, ParticleSlotsAreMadeOnFirstUse) {
  // The shared system and the type for slot 3 come into being on the first type action; later
  // calls on slot 3 reuse that type.
  GameState& game = Game();
  EXPECT_EQ(game.ActionParticleSystem, -1);
  Act("action_parttype_life", {3, 5, 8});
  ASSERT_GE(game.ActionParticleSystem, 0);
  const int32_t type = game.ActionParticleTypes[3];
  ASSERT_GE(type, 0);
  EXPECT_EQ(ParticleWorld().types[static_cast<size_t>(type)].LifeMin, 5);
  EXPECT_EQ(ParticleWorld().types[static_cast<size_t>(type)].LifeMax, 8);
  // Arguments are slot, speed range 1 to 2, direction range 10 to 20, and 0.5, which is stored as
  // SpeedIncr -0.5.
  Act("action_parttype_speed", {3, 1, 2, 10, 20, 0.5});
  const ParticleType& t = ParticleWorld().types[static_cast<size_t>(type)];
  EXPECT_EQ(game.ActionParticleTypes[3], type);  // the same type again
  EXPECT_EQ(t.SpeedIncr, -0.5);
  EXPECT_EQ(t.DirMin, 10);
  EXPECT_EQ(t.DirMax, 20);

  // An emitter must exist before it bursts.
  Act("action_partemit_burst", {2, 3, 5});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("The particle emitter must first be created."), std::string::npos);
  Act("action_partemit_create", {2, 0, 10, 20, 10, 20});
  ASSERT_GE(game.ActionEmitters[2], 0);
  // The emitter covers 10 to 20 in x, so all five burst particles must start inside that range.
  Act("action_partemit_burst", {2, 3, 5});
  const ParticleSystem& ps = *ParticleWorld().systems[static_cast<size_t>(game.ActionParticleSystem)];
  EXPECT_EQ(ps.particles.Count(), 5u);
  for (size_t i = 0; i < ps.particles.Count(); ++i) {
    EXPECT_GE(ps.particles.X[i], 10);
    EXPECT_LE(ps.particles.X[i], 20);
  }
  // Clearing removes the particles but keeps the system, so the reference ps stays usable.
  Act("action_partsyst_clear", {});
  EXPECT_EQ(ps.particles.Count(), 0u);

  // Destroying an emitter empties its slot; the next create makes a new one.
  Act("action_partemit_destroy", {2});
  EXPECT_EQ(game.ActionEmitters[2], -1);
  Act("action_partemit_create", {2, 0, 0, 1, 0, 1});
  EXPECT_GE(game.ActionEmitters[2], 0);
  // Only the earlier burst report exists; recreating the destroyed emitter adds none.
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ActionScoreTest, SystemCreateForgetsTheSlotsAndDestroyEndsTheSystem) {
  GameState& game = Game();
  // These two calls make the system on demand, filling type slot 0 and emitter slot 0.
  Act("action_parttype_create_old", {0, 1, 0.5, 1, 255, 65280});
  Act("action_partemit_create", {0, 0, 0, 10, 0, 10});
  const int32_t system = game.ActionParticleSystem;
  // Creating the system again keeps its index but applies depth -50 and forgets every type and
  // emitter slot.
  Act("action_partsyst_create", {-50});
  EXPECT_EQ(game.ActionParticleSystem, system);  // kept, cleared and moved
  EXPECT_EQ(ParticleWorld().systems[static_cast<size_t>(system)]->Depth, -50);
  EXPECT_EQ(game.ActionParticleTypes[0], -1);
  EXPECT_EQ(game.ActionEmitters[0], -1);

  Act("action_partemit_create", {1, 0, 0, 10, 0, 10});
  // Destroying leaves the index at -1, and the old system is either gone or no longer in use.
  Act("action_partsyst_destroy", {});
  EXPECT_EQ(game.ActionParticleSystem, -1);
  EXPECT_FALSE(ParticleWorld().systems[static_cast<size_t>(system)] &&
               ParticleWorld().systems[static_cast<size_t>(system)]->Used);
  // Its emitters went with it: a new system starts with none.
  EXPECT_EQ(game.ActionEmitters[1], -1);
  // A burst makes a new system on demand but still reports, since slot 1's emitter went with the
  // old one.
  Act("action_partemit_burst", {1, 0, 3});
  EXPECT_GE(game.ActionParticleSystem, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("must first be created"), std::string::npos);
  Act("action_partsyst_destroy", {});
  // After destroy, clear finds no system and does not create one.
  Act("action_partsyst_clear", {});  // without a system: nothing, and no new one
  EXPECT_EQ(game.ActionParticleSystem, -1);
}

TEST_F(ActionScoreTest, TypeSettingsReachTheirType) {
  GameState& game = Game();
  // Slot 1 gets shape 3 and size 0.5 to 1.5 growing by 0.1.
  Act("action_parttype_create", {1, 3, -1, 0.5, 1.5, 0.1});
  // Colour kind 0 is stored as ColorKind 5. Alpha goes from 1 to 0.
  Act("action_parttype_color", {1, 0, 255, 65280, 1, 0});
  Act("action_parttype_gravity", {1, 0.2, 270});
  Act("action_parttype_life", {2, 4, 4});
  // Step type is slot 2 with number -3; death type is slot 7 with number 2.
  Act("action_parttype_secondary", {1, 2, -3, 7, 2});  // type 7 was never made: -1
  const ParticleType& t = ParticleWorld().types[static_cast<size_t>(game.ActionParticleTypes[1])];
  EXPECT_EQ(t.Shape, 3);
  EXPECT_EQ(t.SizeMin, 0.5);
  EXPECT_EQ(t.SizeMax, 1.5);
  EXPECT_EQ(t.SizeIncr, 0.1);
  EXPECT_EQ(t.ColorKind, 5);  // colour kind 0: a random mix
  EXPECT_EQ(t.Alpha1, 1);
  EXPECT_EQ(t.Alpha3, 0);
  EXPECT_EQ(t.GravityAmount, 0.2);
  EXPECT_EQ(t.StepNumber, -3);
  EXPECT_EQ(t.StepType, game.ActionParticleTypes[2]);
  EXPECT_EQ(t.DeathNumber, 2);
  EXPECT_EQ(t.DeathType, -1);
  Act("action_parttype_color", {1, 1, 255, 65280, 1, 1});
  EXPECT_EQ(t.ColorKind, 1);
}

TEST_F(ActionScoreTest, NumbersOutsideTheSlotsAreReported) {
  // Type slot 16 and emitter slots -1 and 99 lie outside the sixteen slots; each call adds a
  // report, in call order.
  Act("action_parttype_life", {16, 1, 2});
  Act("action_partemit_create", {-1, 0, 0, 1, 0, 1});
  Act("action_partemit_stream", {99, 0, 1});
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[0].find("particle type number"), std::string::npos);
  EXPECT_NE(reports[1].find("particle emitter number"), std::string::npos);
  EXPECT_NE(reports[2].find("particle emitter number"), std::string::npos);
}

TEST_F(ActionScoreTest, EffectsGoBelowOrAboveAndMoveWithRelative) {
  // Arguments are kind, x, y, size, colour, and 0 below or 1 above. Relative adds self's (40, 30),
  // giving (45, 36).
  Act("action_effect", {0, 5, 6, 1, 255, 0}, true);  // below, at self + (5, 6)
  Act("action_effect", {0, 5, 6, 1, 255, 1});        // above, where given
  const EffectState& fx = ParticleWorld().effects;
  ASSERT_GE(fx.EffectSystemBelow, 0);
  ASSERT_GE(fx.EffectSystemAbove, 0);
  const ParticleSystem& below = *ParticleWorld().systems[static_cast<size_t>(fx.EffectSystemBelow)];
  const ParticleSystem& above = *ParticleWorld().systems[static_cast<size_t>(fx.EffectSystemAbove)];
  ASSERT_GT(below.particles.Count(), 0u);
  ASSERT_GT(above.particles.Count(), 0u);
  // Averages particle positions; the counts were asserted above zero, so the division is defined.
  auto centre = [](const ParticleSystem& ps) {
    double x = 0, y = 0;
    for (size_t i = 0; i < ps.particles.Count(); ++i) x += ps.particles.X[i], y += ps.particles.Y[i];
    return std::pair{x / ps.particles.Count(), y / ps.particles.Count()};
  };
  // Below at self + (5, 6) = (45, 36); above at (5, 6).
  EXPECT_NEAR(centre(below).first, 45, 10);
  EXPECT_NEAR(centre(below).second, 36, 10);
  EXPECT_NEAR(centre(above).first, 5, 10);
  EXPECT_NEAR(centre(above).second, 6, 10);
}

TEST_F(ActionScoreTest, CdActionsAskTheCdFunctions) {
  // No drive here: no disc is present or playing, and the commands change nothing.
  Act("action_cd_play", {1, 3});
  Act("action_cd_pause", {});
  Act("action_cd_resume", {});
  Act("action_cd_stop", {});
  // The action is compared with cd_present itself, so the check holds whether or not the machine
  // has a drive.
  EXPECT_EQ(Act("action_cd_present", {}).real, CallRegistered("cd_present", {}).real);
  EXPECT_EQ(Act("action_cd_playing", {}).real, 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionScoreTest, RowsKeptForOlderGamesDoNothing) {
  // The whole game state is copied beforehand, so the score can be compared after the legacy
  // actions run.
  const GameState before = Game();
  EXPECT_EQ(Act("action_path_old", {0, 4, 1}).real, 0);
  EXPECT_EQ(Act("action_draw_font", {0}).real, 0);
  EXPECT_EQ(Act("action_draw_font_old", {"Arial", 12, 1, 0, 0, 0}).real, 0);
  EXPECT_EQ(Act("action_fill_color", {255}).real, 0);
  EXPECT_EQ(Act("action_line_color", {255}).real, 0);
  EXPECT_EQ(Act("action_highscore", {}).real, 0);
  // The legacy actions return 0 and change neither the score nor the position.
  EXPECT_EQ(Game().Score, before.Score);
  EXPECT_EQ(self->x, 40);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace hearth::test
