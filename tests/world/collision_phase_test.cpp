// The collision phase: events in the order of the pair loops, and solids held apart.

#include <algorithm>
#include <set>

#include "motion_fixture.h"
#include "world/collision.h"
#include "world/collision_phase.h"
#include "world/event_names.h"

namespace hearth::test {
namespace {

using CollisionPhaseTest = MotionTest;

// Both objects use a 10 × 10 block; the wall's object is made solid.
TEST_F(CollisionPhaseTest, SolidWallStopsAMover) {
  const int32_t block = AddBlock(10, 10);
  const int32_t wall = ObjectWithSprite(block, true);
  const int32_t player = ObjectWithSprite(block);
  SetEvent(player, ev_collision, wall, {Code("global.log += 'hit '; hspeed = 0;")});
  BuildEventLists();
  AddInstance(wall, 100, 0);
  CInstance* p = AddInstance(player, 88, 0);
  // The player at 88 moves 4 to 92, and its box 92..101 overlaps the wall's box starting at 100.
  p->SetHSpeed(4);
  // One step's motion and collisions, by hand.
  p->xprevious = p->x;
  p->SetPosition(p->x + p->hspeed, p->y);
  // Colliding with a solid puts the player back at xprevious before the event runs. The event sets
  // hspeed to 0, so the player stays at 88.
  CollisionEvents();
  EXPECT_EQ(Log(), "hit ");
  EXPECT_EQ(p->x, 88);  // moved back, then its zero speed moved it nowhere
  // At 88 the boxes no longer overlap, so a second pass logs nothing.
  CollisionEvents();
  EXPECT_EQ(Log(), "hit ");
}

TEST_F(CollisionPhaseTest, StillCollidingAfterTheEventGoesBackAgain) {
  const int32_t block = AddBlock(10, 10);
  const int32_t wall = ObjectWithSprite(block, true);
  const int32_t player = ObjectWithSprite(block);
  // This event leaves hspeed at 4. The player still ends at 88, back at its previous position,
  // rather than moving into the wall again.
  SetEvent(player, ev_collision, wall, {Code("global.log += 'hit ';")});
  BuildEventLists();
  AddInstance(wall, 100, 0);
  CInstance* p = AddInstance(player, 88, 0);
  p->SetHSpeed(4);
  p->xprevious = 88;
  p->SetPosition(92, 0);
  CollisionEvents();
  EXPECT_EQ(Log(), "hit ");
  EXPECT_EQ(p->x, 88);
}

TEST_F(CollisionPhaseTest, BothObjectsWithEventsGetTwoEventsEach) {
  const int32_t block = AddBlock(10, 10);
  const int32_t a = ObjectWithSprite(block), b = ObjectWithSprite(block);
  SetEvent(a, ev_collision, b, {Code("global.log += 'a';")});
  SetEvent(b, ev_collision, a, {Code("global.log += 'b';")});
  BuildEventLists();
  AddInstance(a, 0, 0);
  AddInstance(b, 5, 5);
  CollisionEvents();
  // Each side's event runs once per pair visit. Visiting the pair from a's loop gives "ab" and
  // from b's loop gives "ba".
  EXPECT_EQ(Log(), "abba");
}

// Many instances, so the grid is used: the events come in the order of the plain loops,
// computed here from the same tests.
TEST_F(CollisionPhaseTest, BroadPhaseKeepsTheOrderOfThePlainLoops) {
  const int32_t block = AddBlock(8, 8);
  const int32_t a = ObjectWithSprite(block), b = ObjectWithSprite(block);
  SetEvent(a, ev_collision, b, {Code("global.log += string(id) + ':' + string(other.id) + ' ';")});
  BuildEventLists();
  // A fixed linear congruential generator gives the same positions, 0 to 399, on every run.
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 16) % 400);
  };
  for (int n = 0; n < 60; ++n) AddInstance(a, next(), next());
  for (int n = 0; n < 90; ++n) AddInstance(b, next(), next());
  std::string expected;
  // The expected log comes from the plain nested loops: a's instances outer, b's inner, tested
  // with precise masks.
  for (CInstance* x : RoomInstances().OfExactObject(a)) {
    for (CInstance* y : RoomInstances().OfExactObject(b)) {
      if (InstancesCollide(*x, *y, true)) expected += std::to_string(x->id) + ":" + std::to_string(y->id) + " ";
    }
  }
  ASSERT_FALSE(expected.empty());
  CollisionEvents();
  EXPECT_EQ(Log(), expected);
}

// Checks that the grid does not keep positions from before an event moved an instance.
TEST_F(CollisionPhaseTest, BroadPhaseSeesInstancesMovedByAnEvent) {
  const int32_t block = AddBlock(8, 8);
  const int32_t a = ObjectWithSprite(block), b = ObjectWithSprite(block);
  // The first collision moves the last b onto the a instances that come later.
  SetEvent(a, ev_collision, b,
           {Code("global.log += string(id) + ':' + string(other.id) + ' '; "
                 "if (global.moved == 0) { global.moved = 1; with (global.last) { x = 300; y = 300; } }")});
  BuildEventLists();
  ASSERT_EQ(Run("global.moved = 0;"), "");
  CInstance* first = AddInstance(a, 0, 0);
  CInstance* later = AddInstance(a, 300, 300);
  // Forty distant b instances raise the count without touching anything.
  for (int n = 0; n < 40; ++n) AddInstance(b, 1000 + 20.0 * n, 1000);
  AddInstance(b, 2, 2);
  CInstance* last = AddInstance(b, 600, 600);
  ASSERT_EQ(Run("global.last = " + std::to_string(last->id) + ";"), "");
  CollisionEvents();
  // The first a meets the b at (2, 2), added just before last. That event moves last onto the
  // later a at (300, 300), which must then be found.
  EXPECT_EQ(Log(), std::to_string(first->id) + ":" + std::to_string(last->id - 1) + " " +
                       std::to_string(later->id) + ":" + std::to_string(last->id) + " ");
}

}  // namespace
}  // namespace hearth::test
