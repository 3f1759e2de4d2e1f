// Speeds, friction and gravity, and the movement commands.

#include <cmath>

#include "motion_fixture.h"
#include "world/collision.h"
#include "world/motion.h"
#include "world/step_phases.h"

namespace hearth::test {
namespace {

using MotionCommandTest = MotionTest;

TEST_F(MotionCommandTest, SpeedAndVectorFollowEachOther) {
  CInstance* i = AddInstance(NewObject(), 0, 0);
  ASSERT_EQ(RunAs(i, "hspeed = 3; vspeed = -4;"), "");
  EXPECT_DOUBLE_EQ(i->speed, 5);
  EXPECT_NEAR(i->direction, 53.130102, 1e-5);
  ASSERT_EQ(RunAs(i, "motion_set(90, 2);"), "");
  EXPECT_EQ(i->hspeed, 0);  // the tiny cosine is snapped away
  EXPECT_EQ(i->vspeed, -2);
  ASSERT_EQ(RunAs(i, "motion_add(0, 2);"), "");
  EXPECT_DOUBLE_EQ(i->hspeed, 2);
  EXPECT_DOUBLE_EQ(i->vspeed, -2);
  EXPECT_DOUBLE_EQ(i->direction, 45);
}

TEST_F(MotionCommandTest, FrictionAndGravity) {
  struct Case {
    double speed, friction, gravity, gravityDirection;
    double speedAfter, vspeedAfter;
  } cases[] = {
      {0.3, 0.5, 0, 270, 0, 0},       // friction never turns the motion round
      {-2, 0.5, 0, 270, -1.5, 0},     // a negative speed slows towards 0 as well
      {2, -0.5, 0, 270, 2.5, 0},      // negative friction accelerates
      {0, 0, 0.5, 270, 0.5, 0.5},     // gravity down adds to vspeed
      {0, 0.5, 0.5, 270, 0.5, 0.5},   // friction first (nothing to slow), then gravity
  };
  for (const Case& c : cases) {
    CInstance* i = AddInstance(NewObject(), 0, 0);
    i->SetSpeed(c.speed);
    i->friction = c.friction;
    i->gravity = c.gravity;
    i->gravity_direction = c.gravityDirection;
    ApplyFrictionGravity(*i);
    EXPECT_DOUBLE_EQ(i->speed, c.speedAfter) << c.speed << " " << c.friction << " " << c.gravity;
    EXPECT_DOUBLE_EQ(i->vspeed, c.vspeedAfter) << c.speed << " " << c.friction << " " << c.gravity;
  }
}

TEST_F(MotionCommandTest, MoveTowardsPointSetsTheDirectionAndSpeed) {
  CInstance* i = AddInstance(NewObject(), 10, 10);
  ASSERT_EQ(RunAs(i, "move_towards_point(10, 0, 3);"), "");
  EXPECT_DOUBLE_EQ(i->direction, 90);
  EXPECT_DOUBLE_EQ(i->vspeed, -3);
}

TEST_F(MotionCommandTest, SnappingAndPlaceSnapped) {
  CInstance* i = AddInstance(NewObject(), 13, 27);
  EXPECT_EQ(Eval(i, "place_snapped(8, 8)"), 0);
  ASSERT_EQ(RunAs(i, "move_snap(8, 8);"), "");
  EXPECT_EQ(i->x, 16);
  EXPECT_EQ(i->y, 24);
  EXPECT_EQ(Eval(i, "place_snapped(8, 8)"), 1);
  EXPECT_EQ(Eval(i, "place_snapped(0, 5)"), 0);
}

TEST_F(MotionCommandTest, WrapByMargin) {
  CInstance* i = AddInstance(NewObject(), -11, 500);
  ASSERT_EQ(RunAs(i, "move_wrap(true, true, 10);"), "");
  EXPECT_EQ(i->x, -11 + 660);
  EXPECT_EQ(i->y, 500 - 500);
}

TEST_F(MotionCommandTest, DistancesAreBetweenBoxes) {
  const int32_t block = AddBlock(10, 10);
  CInstance* a = AddInstance(ObjectWithSprite(block), 0, 0);     // box 0..9
  const int32_t far = ObjectWithSprite(block);
  AddInstance(far, 23, 4);                                         // box 23..32: gap 14 (23 - 9)
  AddInstance(far, 0, 50);                                         // gap 41 vertically
  EXPECT_DOUBLE_EQ(Eval(a, "distance_to_point(12, 13)"), 5);       // (12 - 9, 13 - 9)
  EXPECT_DOUBLE_EQ(Eval(a, "distance_to_object(" + std::to_string(far) + ")"), 14);
  EXPECT_DOUBLE_EQ(Eval(a, "distance_to_object(-1)"), 1000000);
}

// A wall of solid blocks at x 100..109 and a 10 × 10 mover.
class WallTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    block_ = AddBlock(10, 10);
    wall_ = ObjectWithSprite(block_, true);
    for (int y = 0; y < 200; y += 10) AddInstance(wall_, 100, y);
    mover_ = AddInstance(ObjectWithSprite(block_), 50, 50);
  }
  int32_t block_ = -1, wall_ = -1;
  CInstance* mover_ = nullptr;
};

TEST_F(WallTest, MoveContactStopsNextToTheWall) {
  ASSERT_EQ(RunAs(mover_, "move_contact_solid(0, 0);"), "");
  EXPECT_EQ(mover_->x, 90);
  // Limited distance.
  mover_->SetPosition(50, 50);
  ASSERT_EQ(RunAs(mover_, "move_contact_solid(0, 15);"), "");
  EXPECT_EQ(mover_->x, 65);
}

// A distance beyond the integers is as far as they go; an object number beyond them
// names nothing and NaN names object 0.
TEST_F(WallTest, NumbersBeyondTheIntegers) {
  ASSERT_EQ(wall_, 0);
  ASSERT_EQ(RunAs(mover_, "move_contact_solid(0, 10000000000);"), "");
  EXPECT_EQ(mover_->x, 90);
  mover_->SetPosition(95, 50);
  EXPECT_EQ(Eval(mover_, "move_outside_solid(180, 10000000000)"), 1);
  EXPECT_EQ(mover_->x, 90);
  mover_->SetPosition(50, 50);
  const double nan = std::nan("");
  EXPECT_EQ(Invoke(mover_, "distance_to_object", {nan}).real, Eval(mover_, "distance_to_object(0)"));
  EXPECT_EQ(Invoke(mover_, "distance_to_object", {1e10}).real, Eval(mover_, "distance_to_object(12345)"));
}

TEST_F(WallTest, MoveOutsideLeavesTheWall) {
  mover_->SetPosition(95, 50);
  EXPECT_EQ(Eval(mover_, "move_outside_solid(180, 3)"), 0);
  EXPECT_EQ(mover_->x, 92);
  EXPECT_EQ(Eval(mover_, "move_outside_solid(180, 0)"), 1);
  EXPECT_EQ(mover_->x, 90);
  // move_contact from inside the wall moves out.
  mover_->SetPosition(95, 50);
  ASSERT_EQ(RunAs(mover_, "move_contact(180);"), "");
  EXPECT_EQ(mover_->x, 90);
}

TEST_F(WallTest, SimpleBounceReversesTheBlockedComponent) {
  mover_->SetPosition(88, 50);
  mover_->SetHSpeed(4);
  mover_->SetVSpeed(2);
  ASSERT_EQ(RunAs(mover_, "move_bounce_solid(false);"), "");
  EXPECT_EQ(mover_->hspeed, -4);
  EXPECT_EQ(mover_->vspeed, 2);
}

TEST_F(WallTest, AdvancedBounceReflectsAboutTheFreeDirections) {
  mover_->SetPosition(88, 50);
  mover_->SetDirection(30);
  mover_->SetSpeed(4);
  ASSERT_EQ(RunAs(mover_, "move_bounce(true);"), "");
  // Clockwise the first free try is 20 - 10k where cos a × 4 < 2 ... the result is the
  // reflection about the vertical: 180 - 30.
  EXPECT_NEAR(mover_->direction, 150, 1e-9);
}

TEST_F(WallTest, PlaceFreeSeesOnlySolidsAndPlaceEmptyEverything) {
  CInstance* other = AddInstance(ObjectWithSprite(block_), 50, 70);
  EXPECT_EQ(Eval(mover_, "place_free(95, 50)"), 0);
  EXPECT_EQ(Eval(mover_, "place_free(50, 65)"), 1);
  EXPECT_EQ(Eval(mover_, "place_empty(50, 65)"), 0);
  EXPECT_EQ(Eval(mover_, "instance_place(50, 65, " + std::to_string(other->object_index) + ")"), other->id);
  EXPECT_EQ(Eval(mover_, "place_meeting(50, 50, -1)"), 0);
  EXPECT_EQ(mover_->x, 50);  // the tests put it back
  EXPECT_EQ(mover_->Box().left, 50);
}

TEST_F(WallTest, MoveRandomInAFullRoomStays) {
  mover_->SetPosition(300, 300);
  for (CInstance* i : RoomInstances().All()) i->solid = true;
  GetObject(wall_)->solid = true;
  // Cover the room with one huge solid block.
  const int32_t huge = AddBlock(700, 500);
  CInstance* cover = AddInstance(ObjectWithSprite(huge, true), -10, -10);
  cover->solid = true;
  ASSERT_EQ(RunAs(mover_, "move_random(1, 1);"), "");
  EXPECT_EQ(mover_->x, 300);
  EXPECT_EQ(mover_->y, 300);
}

}  // namespace
}  // namespace hearth::test
