// The update rules of a particle system, step by step: ageing, spawning, motion with
// gravity and attractors, deflectors, changers, destroyers, colour and alpha over the
// life, and where emitters place their particles.
#include <cmath>
#include <numbers>

#include "graphics/colors.h"
#include "particle_fixture.h"
#include "particles/particle_math.h"

namespace hearth::test {
namespace {

// Tolerance for positions and speeds that come from trigonometry or repeated sums.
constexpr double kEps = 1e-9;

TEST_F(ParticleTest, ParticlesLiveTheirLifeAndSpawnOnDeath) {
  struct Case {
    int32_t life, deathNumber, updates;
    size_t alive, children;
  };
  // Life 3 traced: after 2 updates the age is 2 and the particle lives; the third update brings
  // the age to 3 and removes it, spawning its death particles at its place, hence X 5. A life of 0
  // already dies at the first update.
  const Case cases[] = {
      {3, 0, 2, 1, 0},  // still alive before its last step
      {3, 0, 3, 0, 0},  // gone when its age reaches its life
      {3, 4, 3, 0, 4},  // and leaves its death particles behind
      {0, 2, 1, 0, 2},  // life 0 dies at the first update and spawns then
  };
  for (const Case& c : cases) {
    // Only the particles are cleared between cases; the child type has life 1000, so its particles
    // outlive every case.
    ClearParticles(system_);
    const int32_t child = QuietType(1000);
    const int32_t t = QuietType(c.life);
    SetTypeDeath(t, c.deathNumber, child);
    CreateParticles(system_, 5, 6, t, 1);
    Update(c.updates);
    size_t alive = 0, children = 0;
    for (size_t i = 0; i < Parts().Count(); ++i) {
      if (Parts().Type[i] == t) ++alive;
      if (Parts().Type[i] == child) {
        ++children;
        EXPECT_DOUBLE_EQ(Parts().X[i], 5);
      }
    }
    EXPECT_EQ(alive, c.alive) << "life " << c.life << " after " << c.updates;
    EXPECT_EQ(children, c.children) << "life " << c.life << " after " << c.updates;
  }
}

TEST_F(ParticleTest, ANegativeStepNumberSpawnsWithThatChance) {
  const int32_t child = QuietType(1000);
  const int32_t t = QuietType(30);
  // A step number of -5 spawns one child with a chance of one in five per particle per update, not
  // five children each time.
  SetTypeStep(t, -5, child);
  CreateParticles(system_, 0, 0, t, 200);
  Update(10);
  size_t children = 0;
  for (size_t i = 0; i < Parts().Count(); ++i) children += Parts().Type[i] == child;
  // 200 particles for 10 steps at one in five: about 400.
  EXPECT_GT(children, 300u);
  EXPECT_LT(children, 500u);
}

TEST_F(ParticleTest, SpawnedParticlesMoveAndGrowInTheUpdateThatMadeThem) {
  const int32_t child = QuietType();
  SetTypeSpeed(child, 2, 2, 0, 0);
  SetTypeSize(child, 1, 1, 0.5, 0);
  const int32_t t = QuietType();
  // The parent spawns one child per update; the child is appended at index 1 and, in the same
  // update, moves 2 from 10 to 12 and grows by 0.5 to 1.5, while its age stays 0.
  SetTypeStep(t, 1, child);
  CreateParticles(system_, 10, 10, t, 1);
  Update();
  ASSERT_EQ(Parts().Count(), 2u);
  EXPECT_NEAR(Parts().X[1], 12, kEps);
  EXPECT_DOUBLE_EQ(Parts().Size[1], 1.5);
  EXPECT_EQ(Parts().Age[1], 0);
}

TEST_F(ParticleTest, MotionFollowsSpeedDirectionAndGravity) {
  struct Case {
    double speed, dir, incr, gravity, gravityDir;
    double x, y, speedAfter, dirAfter;
  };
  // Directions are degrees counterclockwise from the right with y growing down. Speed 2 plus
  // increment -3 is clamped at 0 before the move, so x stays 0. Gravity joins the velocity before
  // the move: from rest it moves 1 down at once, and (3, 0) plus 4 downward gives speed 5 at about
  // 306.87 degrees and a move to (3, 4).
  const Case cases[] = {
      {3, 0, 0, 0, 270, 3, 0, 3, 0},           // right
      {2, 90, 0, 0, 270, 0, -2, 2, 90},        // up: y grows downwards
      {2, 0, -3, 0, 270, 0, 0, 0, 0},          // an increment below zero stops it
      {0, 0, 0, 1, 270, 0, 1, 1, 270},         // gravity pulls down from rest
      {3, 0, 0, 4, 270, 3, 4, 5, 360 - std::atan2(4, 3) * 180 / std::numbers::pi},
  };
  for (const Case& c : cases) {
    ClearParticles(system_);
    const int32_t t = QuietType();
    SetTypeSpeed(t, c.speed, c.speed, c.incr, 0);
    SetTypeDirection(t, c.dir, c.dir, 0, 0);
    SetTypeGravity(t, c.gravity, c.gravityDir);
    CreateParticles(system_, 0, 0, t, 1);
    Update();
    EXPECT_NEAR(Parts().X[0], c.x, 1e-9) << c.speed << " " << c.dir;
    EXPECT_NEAR(Parts().Y[0], c.y, 1e-9) << c.speed << " " << c.dir;
    EXPECT_NEAR(Parts().Speed[0], c.speedAfter, 1e-9);
    EXPECT_NEAR(Parts().Direction[0], c.dirAfter, 1e-9);
    // XPrevious keeps the x from before this update's move.
    EXPECT_DOUBLE_EQ(Parts().XPrevious[0], 0);
  }
}

TEST_F(ParticleTest, WigglesMoveWithoutChangingTheStoredMotion) {
  const int32_t t = QuietType();
  // Speed wiggle 1 and direction wiggle 30 change only where particles go: stored Speed and
  // Direction stay 2 and 0, while some particle leaves y 0, which direction 0 without its wiggle
  // would not.
  SetTypeSpeed(t, 2, 2, 0, 1);
  SetTypeDirection(t, 0, 0, 0, 30);
  CreateParticles(system_, 0, 0, t, 20);
  Update(3);
  bool moved = false;
  for (size_t i = 0; i < Parts().Count(); ++i) {
    EXPECT_DOUBLE_EQ(Parts().Speed[i], 2);
    EXPECT_DOUBLE_EQ(Parts().Direction[i], 0);
    moved |= std::fabs(Parts().Y[i]) > 0.01;
  }
  EXPECT_TRUE(moved);
}

TEST_F(ParticleTest, AttractorsPullByTheirKind) {
  // A particle at rest 5 pixels left of an attractor of force 1 reaching 10.
  struct Case {
    int32_t kind;
    bool additive;
    double dist;
    double speedAfter, moved;
  };
  // The particle at x 10 is 5 from the attractor at 15: linear gives 1 * (10 - 5) / 10 = 0.5,
  // quadratic its square 0.25. Additive force stays in the speed and moves the particle in this
  // update, so moved equals the new speed; non-additive force moves it by 1 but leaves its speed
  // 0. A reach of 4 is below the distance 5, so nothing happens.
  const Case cases[] = {
      {0, true, 10, 1, 1},        // constant
      {1, true, 10, 0.5, 0.5},    // linear: (10 - 5) / 10
      {2, true, 10, 0.25, 0.25},  // quadratic: its square
      {0, false, 10, 0, 1},       // not additive: moves this step only
      {0, true, 4, 0, 0},         // out of reach
  };
  for (const Case& c : cases) {
    // The expected values assume a single attractor, so each case starts from a cleared system
    // before adding its own.
    ClearParticleSystem(system_);
    const int32_t a = NewSubObject(system_, &ParticleSystem::attractors);
    ParticleAttractor* at = FindSubObject(system_, &ParticleSystem::attractors, a);
    at->X = 15;
    at->Y = 0;
    at->Force = 1;
    at->Dist = c.dist;
    at->Kind = c.kind;
    at->Additive = c.additive;
    CreateParticles(system_, 10, 0, QuietType(), 1);
    Update();
    EXPECT_NEAR(Parts().Speed[0], c.speedAfter, 1e-9) << "kind " << c.kind;
    EXPECT_NEAR(Parts().X[0] - 10, c.moved, 1e-9) << "kind " << c.kind;
  }
}

TEST_F(ParticleTest, DeflectorsBounceAndUndoTheLastMove) {
  struct Case {
    int32_t kind;
    double friction;
    double dirAfter, xAfter, yAfter, speedAfter;
  };
  // Starting at (50, 50) with speed 2 at direction 30.
  const double dx = 2 * std::cos(std::numbers::pi / 6), dy = -2 * std::sin(std::numbers::pi / 6);
  // dx is about 1.732 and dy is -1, so the particle first moves to (50 + dx, 49). Kind 1 mirrors
  // direction 30 to 150 and ends at x 50 - dx with y 49; kind 0 mirrors it to 330, ends at y 51
  // and takes friction off the speed, 2 - 0.5 = 1.5, while friction 5 leaves 0 rather than a
  // negative speed.
  const Case cases[] = {
      {1, 0, 150, 50 - dx, 50 + dy, 2},    // horizontal: back in x
      {0, 0.5, 330, 50 + dx, 50 - dy, 1.5},  // vertical: back in y, with friction
      {0, 5, 330, 50 + dx, 50 - dy, 0},      // friction stops at zero
  };
  for (const Case& c : cases) {
    ClearParticleSystem(system_);
    ParticleDeflector& d =
        *FindSubObject(system_, &ParticleSystem::deflectors, NewSubObject(system_, &ParticleSystem::deflectors));
    d.XMin = 0, d.XMax = 100, d.YMin = 0, d.YMax = 100;
    d.Kind = c.kind;
    d.Friction = c.friction;
    const int32_t t = QuietType();
    SetTypeSpeed(t, 2, 2, 0, 0);
    SetTypeDirection(t, 30, 30, 0, 0);
    CreateParticles(system_, 50, 50, t, 1);
    Update();
    EXPECT_NEAR(Parts().Direction[0], c.dirAfter, 1e-9) << "kind " << c.kind;
    EXPECT_NEAR(Parts().X[0], c.xAfter, 1e-9);
    EXPECT_NEAR(Parts().Y[0], c.yAfter, 1e-9);
    EXPECT_NEAR(Parts().Speed[0], c.speedAfter, 1e-9);
  }
}

TEST_F(ParticleTest, ChangersTurnParticlesOfOneTypeIntoAnother) {
  struct Case {
    int32_t kind;
    bool takesMotion, takesLook, restartsLife;
  };
  // Kind 0 takes the new type's motion, look and life; kind 1 only its look, kind 2 only its
  // motion. In every kind the type itself changes, while particles of another type or outside the
  // 0 to 20 box stay as they were.
  const Case cases[] = {{0, true, true, true}, {1, false, true, false}, {2, true, false, false}};
  for (const Case& c : cases) {
    ClearParticleSystem(system_);
    const int32_t from = QuietType(50);
    SetTypeSpeed(from, 0, 0, 0, 0);
    const int32_t to = QuietType(80);
    SetTypeSpeed(to, 3, 3, 0, 0);
    SetTypeSize(to, 2, 2, 0, 0);
    SetTypeColors(to, 0, 255, 0, 0);
    const int32_t other = QuietType(50);
    ParticleChanger& ch =
        *FindSubObject(system_, &ParticleSystem::changers, NewSubObject(system_, &ParticleSystem::changers));
    ch.XMin = 0, ch.XMax = 20, ch.YMin = 0, ch.YMax = 20;
    ch.Type1 = from, ch.Type2 = to, ch.Kind = c.kind;
    CreateParticles(system_, 10, 10, from, 1);
    CreateParticles(system_, 10, 10, other, 1);  // another type: left alone
    CreateParticles(system_, 30, 30, from, 1);   // outside: left alone
    Update();
    // Speed 3, size 2 and life 80 come only from the to type, so each shows which part of it the
    // changed particle at index 0 took.
    EXPECT_EQ(Parts().Type[0], to) << "kind " << c.kind;
    EXPECT_EQ(Parts().Type[1], other);
    EXPECT_EQ(Parts().Type[2], from);
    EXPECT_EQ(Parts().Speed[0] == 3, c.takesMotion) << "kind " << c.kind;
    EXPECT_EQ(Parts().Size[0] == 2, c.takesLook) << "kind " << c.kind;
    EXPECT_EQ(Parts().Life[0] == 80, c.restartsLife) << "kind " << c.kind;
  }
}

TEST_F(ParticleTest, DestroyersRemoveWhatIsInsideTheirShape) {
  struct Case {
    int32_t shape;
    double x, y;
    bool destroyed;
  };
  // Box 0 to 100: the ellipse holds its centre and (50, 1) near its top but not the corner (2, 2);
  // the diamond holds (50, 10) on its axis but not (20, 20), whose distance 30 + 30 exceeds 50;
  // the rectangle includes its edges, so (0, 100) goes and (101, 50) stays.
  const Case cases[] = {
      {1, 50, 50, true},  {1, 2, 2, false},   {1, 50, 1, true},  // ellipse
      {2, 50, 10, true},  {2, 20, 20, false},                     // diamond
      {0, 2, 2, true},    {0, 0, 100, true},  {0, 101, 50, false},  // rectangle, edges included
  };
  for (const Case& c : cases) {
    ClearParticleSystem(system_);
    ParticleDestroyer& d =
        *FindSubObject(system_, &ParticleSystem::destroyers, NewSubObject(system_, &ParticleSystem::destroyers));
    d.XMin = 0, d.XMax = 100, d.YMin = 0, d.YMax = 100, d.Shape = c.shape;
    CreateParticles(system_, c.x, c.y, QuietType(), 1);
    Update();
    EXPECT_EQ(Parts().Count() == 0, c.destroyed) << "shape " << c.shape << " at " << c.x << "," << c.y;
  }
}

TEST_F(ParticleTest, ColourAndAlphaChangeOverTheLife) {
  // Life 100; the colour and alpha after the given number of updates.
  struct Case {
    const char* what;
    int32_t kind;
    double c1, c2, c3;
    double a1, a2, a3;
    int updates;
    int32_t color;
    double alpha;
  };
  // Life 100 traced: three colours run c1 to c2 over the first half and c2 to c3 over the second,
  // so at 50 the colour is exactly c2 and at 99 it is (99 - 50) / 50 = 0.98 of the way to c3.
  // Alpha works the same way: at 25 it is half way from 1 to 0, and at 99 it is 1 + (0.2 - 1) *
  // 0.98 = 0.216.
  const Case cases[] = {
      {"one colour", 0, 255, 0, 0, 1, 1, 1, 50, 255, 1},
      {"two colours, half way", 1, 0, 0xFFFFFF, 0, 1, 1, 1, 50, MergeColor(0, 0xFFFFFF, 0.5), 1},
      {"three colours, half way", 2, 255, 0xFF00, 0xFF0000, 1, 1, 1, 50, 0xFF00, 1},
      {"three colours, near the end", 2, 255, 0xFF00, 0xFF0000, 1, 1, 1, 99, MergeColor(0xFF00, 0xFF0000, 0.98), 1},
      {"alpha1 to alpha2 at a quarter", 0, 0, 0, 0, 1, 0, 0, 25, 0, 0.5},
      {"alpha2 at half", 0, 0, 0, 0, 1, 0.5, 0, 50, 0, 0.5},
      {"alpha3 near the end", 0, 0, 0, 0, 1, 1, 0.2, 99, 0, 0.216},
  };
  for (const Case& c : cases) {
    ClearParticles(system_);
    const int32_t t = QuietType(100);
    SetTypeColors(t, c.kind, c.c1, c.c2, c.c3);
    SetTypeAlpha(t, c.a1, c.a2, c.a3);
    CreateParticles(system_, 0, 0, t, 1);
    // At birth the colour is already c1, rounded to an integer, before any update.
    EXPECT_EQ(Parts().Color[0], RoundToInt32(c.c1)) << c.what << ": at birth";
    Update(c.updates);
    EXPECT_EQ(Parts().Color[0], c.color) << c.what;
    EXPECT_NEAR(Parts().Alpha[0], c.alpha, 1e-9) << c.what;
  }
}

TEST_F(ParticleTest, AGivenColourStaysOnlyWithOneColour) {
  for (int32_t kind : {0, 1}) {
    ClearParticles(system_);
    const int32_t t = QuietType();
    SetTypeColors(t, kind, 0xFFFFFF, 0xFFFFFF, 0);
    // The colour passed to CreateParticles survives updates with kind 0, but kind 1 replaces it
    // with its mix in the first update.
    CreateParticles(system_, 0, 0, t, 1, 0x123456);
    EXPECT_EQ(Parts().Color[0], 0x123456);
    Update();
    EXPECT_EQ(Parts().Color[0] == 0x123456, kind == 0) << "kind " << kind;
  }
}

TEST_F(ParticleTest, RandomColoursStayInTheirRanges) {
  const int32_t rgb = QuietType();
  // Bounds are min and max pairs for the three channels: red 10 to 20, green exactly 100, blue 200
  // to 255. For hsv, hue and saturation 0 with value 100 to 200 give three equal channels.
  const double bounds[6] = {10, 20, 100, 100, 200, 255};
  SetTypeColorRanges(rgb, 3, bounds);
  const int32_t hsv = QuietType();
  const double hsvBounds[6] = {0, 0, 0, 0, 100, 200};  // greys
  SetTypeColorRanges(hsv, 4, hsvBounds);
  const int32_t mix = QuietType();
  SetTypeColorMix(mix, 0, 0xFF);
  CreateParticles(system_, 0, 0, rgb, 50);
  CreateParticles(system_, 0, 0, hsv, 50);
  CreateParticles(system_, 0, 0, mix, 50);
  for (size_t i = 0; i < Parts().Count(); ++i) {
    const int32_t c = Parts().Color[i];
    // Red sits in the low byte of a colour, blue in the high one.
    const int32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = c >> 16;
    if (Parts().Type[i] == rgb) {
      EXPECT_TRUE(r >= 10 && r <= 20 && g == 100 && b >= 200) << std::hex << c;
    } else if (Parts().Type[i] == hsv) {
      EXPECT_TRUE(r == g && g == b && r >= 100 && r <= 200) << std::hex << c;
    } else {
      // A mix of 0 and 0xFF only ever has red, so green and blue stay 0.
      EXPECT_TRUE(g == 0 && b == 0) << std::hex << c;
    }
  }
}

TEST_F(ParticleTest, EmittersPlaceParticlesInsideTheirRegion) {
  struct Case {
    int32_t shape, distribution;
  };
  // Every shape with distributions 0, 1 or 2; the checks cover each shape's region, not the
  // spread.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 2}};
  for (const Case& c : cases) {
    ClearParticleSystem(system_);
    const int32_t e = NewSubObject(system_, &ParticleSystem::emitters);
    ParticleEmitter& em = *FindSubObject(system_, &ParticleSystem::emitters, e);
    em.XMin = 100, em.XMax = 200, em.YMin = 50, em.YMax = 150, em.Shape = c.shape, em.Distribution = c.distribution;
    EmitterBurst(System(), em, QuietType(), 300);
    ASSERT_EQ(Parts().Count(), 300u);
    for (size_t i = 0; i < Parts().Count(); ++i) {
      // Positions scaled to [0, 1) within the 100 by 100 box, the top bound open. Shape 1 must lie
      // in the inscribed circle of radius 0.5, shape 2 in the inscribed diamond, shape 3 on the
      // diagonal from the top left corner.
      const double px = (Parts().X[i] - 100) / 100, py = (Parts().Y[i] - 50) / 100;
      ASSERT_TRUE(px >= 0 && px < 1 && py >= 0 && py < 1) << c.shape << "/" << c.distribution;
      if (c.shape == 1) {
        EXPECT_LE((px - 0.5) * (px - 0.5) + (py - 0.5) * (py - 0.5), 0.25 + kEps);
      } else if (c.shape == 2) {
        EXPECT_LE(std::fabs(px - 0.5) + std::fabs(py - 0.5), 0.5 + kEps);
      } else if (c.shape == 3) {
        EXPECT_NEAR(px, py, kEps) << "on the diagonal";
      }
    }
  }
}

TEST_F(ParticleTest, DistributionsGatherWhereTheySay) {
  // The mean distance from the middle of [0, 1]: a quarter when even, less for the
  // gaussian, more for the inverse gaussian.
  auto spread = [](int32_t distribution) {
    double sum = 0;
    for (int i = 0; i < 4000; ++i) sum += std::fabs(RandomIn(distribution, 0, 1) - 0.5);
    return sum / 4000;
  };
  EXPECT_NEAR(spread(kDistrLinear), 0.25, 0.02);
  EXPECT_LT(spread(kDistrGaussian), 0.15);
  EXPECT_GT(spread(kDistrInvGaussian), 0.35);
  // An empty range gives its bound, and a reversed one (5, 2) gives its first bound.
  EXPECT_DOUBLE_EQ(RandomIn(kDistrGaussian, 3, 3), 3);
  EXPECT_DOUBLE_EQ(RandomIn(kDistrLinear, 5, 2), 5);
}

TEST_F(ParticleTest, StreamsEmitEveryUpdateAfterTheMotion) {
  // The stream emits 3 particles at the point (7, 8) per update, added after the motion step: the
  // first update leaves them at x 7, the second moves them by speed 1 to 8 and adds 3 more.
  const int32_t e = NewSubObject(system_, &ParticleSystem::emitters);
  ParticleEmitter& em = *FindSubObject(system_, &ParticleSystem::emitters, e);
  em.XMin = em.XMax = 7;
  em.YMin = em.YMax = 8;
  const int32_t t = QuietType();
  SetTypeSpeed(t, 1, 1, 0, 0);
  em.StreamType = t;
  em.Number = 3;
  Update();
  ASSERT_EQ(Parts().Count(), 3u);
  EXPECT_DOUBLE_EQ(Parts().X[0], 7);  // not moved until the next update
  Update();
  EXPECT_EQ(Parts().Count(), 6u);
  EXPECT_NEAR(Parts().X[0], 8, kEps);
}

TEST_F(ParticleTest, IdsAreReusedAndMissingOnesIgnored) {
  // A destroyed type's id is handed out again by the next NewParticleType, and a destroyed
  // system's id by the next NewParticleSystem, while the other ids stay in use.
  const int32_t a = NewParticleType(), b = NewParticleType();
  DestroyParticleType(a);
  EXPECT_FALSE(ParticleTypeExists(a));
  EXPECT_EQ(NewParticleType(), a);
  EXPECT_NE(b, a);
  const int32_t s2 = NewParticleSystem();
  DestroyParticleSystem(system_);
  EXPECT_EQ(NewParticleSystem(), system_);
  EXPECT_TRUE(ParticleSystemExists(s2));
  // Asking for a sub-object of the missing system 99 gives -1, and looking up a changer in a fresh
  // system with none gives nullptr.
  EXPECT_EQ(NewSubObject(99, &ParticleSystem::emitters), -1);
  EXPECT_EQ(FindSubObject(system_, &ParticleSystem::changers, 0), nullptr);
  // Nothing happens for ids that name nothing.
  SetTypeSpeed(77, 1, 2, 3, 4);
  // A missing system or a missing type makes CreateParticles add nothing, and ParticleCount
  // answers 0 for a missing system too.
  CreateParticles(77, 0, 0, a, 5);
  CreateParticles(system_, 0, 0, 77, 5);
  EXPECT_EQ(ParticleCount(system_), 0);
  EXPECT_EQ(ParticleCount(77), 0);
}

TEST_F(ParticleTest, ParticlesOfADestroyedTypeGoQuietly) {
  const int32_t child = QuietType();
  const int32_t t = QuietType(1);
  SetTypeDeath(t, 3, child);
  CreateParticles(system_, 0, 0, t, 2);
  // Destroying the type takes its particles out at the next update without the 3 death children
  // each would leave at life 1, so the count falls to 0.
  DestroyParticleType(t);
  Update();
  EXPECT_EQ(ParticleCount(system_), 0);
}

TEST_F(ParticleTest, ASeedReplaysTheSameParticles) {
  // Each run resets everything and reseeds with 99, so life, speed, direction, wiggles and random
  // colours all repeat; it creates a fresh system_ after the reset.
  auto run = [this] {
    ResetParticles();
    SetRandomSeed(99);
    system_ = NewParticleSystem();
    const int32_t t = NewParticleType();
    SetTypeLife(t, 10, 40);
    SetTypeSpeed(t, 1, 4, 0, 0.5);
    SetTypeDirection(t, 0, 360, 2, 10);
    const double bounds[6] = {0, 255, 0, 255, 0, 255};
    SetTypeColorRanges(t, 3, bounds);
    CreateParticles(system_, 50, 50, t, 40);
    Update(15);
    // Only the first Count() entries of X are copied, so the comparison covers the particles alive
    // after 15 updates; with lives of 10 to 40 some have died by then.
    std::vector<double> xs(Parts().X.begin(), Parts().X.begin() + static_cast<ptrdiff_t>(Parts().Count()));
    return xs;
  };
  const auto first = run();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace hearth::test
