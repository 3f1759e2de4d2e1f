// Linear and potential field steps and paths around obstacles, grids and their
// shortest paths, and the grids' lifetime in a running game.

#include <chrono>
#include <cmath>
#include <random>

#include "loop_fixture.h"
#include "motion_fixture.h"
#include "world/collision.h"
#include "world/motion_planning.h"

namespace hearth::test {
namespace {

// Fixture with a 10 x 10 block sprite and a mover instance of an object using it at (0, 0); Call
// evaluates an expression with the mover as self.
class PlanningTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    block_ = AddBlock(10, 10);
    mover_ = AddInstance(ObjectWithSprite(block_), 0, 0);
  }
  // A wall object of its own with one instance at (x, y).
  CInstance* Wall(double x, double y, bool solid = true, int w = 10, int h = 10) {
    // Each wall gets its own sprite and object, so walls made in one test have different object
    // indices.
    return AddInstance(ObjectWithSprite(AddBlock(w, h), solid), x, y);
  }
  double Call(const std::string& expression) { return Eval(mover_, expression); }

  int32_t block_ = -1;
  CInstance* mover_ = nullptr;
};

// A wall at x 12 spans 12..21 and the mover 0..9, so a 5-pixel step to 5..14 overlaps it, while a
// wall at 200 is out of the way; the goal (4, 0) is within reach but occupied, so the answer is 1
// with no movement.
TEST_F(PlanningTest, LinearStepsStopAtObstacles) {
  struct Case {
    const char* name;
    bool wallSolid;
    double wallX;
    std::string call;  // "WALL" stands for the wall's object
    double result, x, y;
  } cases[] = {
      {"a step of stepsize towards the goal", true, 200, "mp_linear_step(100, 0, 5, 0)", 0, 5, 0},
      {"the goal within reach is entered", true, 200, "mp_linear_step(3, 4, 5, 0)", 1, 3, 4},
      {"an occupied goal within reach still answers 1", true, 12, "mp_linear_step(4, 0, 5, 0)", 1, 0, 0},
      {"a blocked step stays", true, 12, "mp_linear_step(100, 0, 5, 0)", 0, 0, 0},
      {"checkall false passes through what is not solid", false, 12, "mp_linear_step(100, 0, 5, 0)", 0, 5, 0},
      {"checkall true stops at anything", false, 12, "mp_linear_step(100, 0, 5, 1)", 0, 0, 0},
      {"the object variant avoids that object, solid or not", false, 12,
       "mp_linear_step_object(100, 0, 5, WALL)", 0, 0, 0},
      {"the object variant ignores other objects", true, 12, "mp_linear_step_object(100, 0, 5, 0)", 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mover_->SetPosition(0, 0);
    CInstance* wall = Wall(c.wallX, 0, c.wallSolid);
    std::string call = c.call;
    // The WALL placeholder becomes the object index of this case's wall.
    if (const size_t at = call.find("WALL"); at != std::string::npos) {
      call.replace(at, 4, std::to_string(wall->object_index));
    }
    EXPECT_EQ(Call(call), c.result);
    EXPECT_DOUBLE_EQ(mover_->x, c.x);
    EXPECT_DOUBLE_EQ(mover_->y, c.y);
    // Removing each wall keeps the cases apart; without it walls would pile up at x 12.
    wall->destroyed = true;
    RoomInstances().RemoveDestroyed();
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(PlanningTest, LinearStepFacesWhereItWent) {
  EXPECT_EQ(Call("mp_linear_step(3, 4, 5, 0)"), 1);
  // From (0, 0) to (3, 4) the direction is about 306.87 degrees.
  EXPECT_NEAR(mover_->direction, 360 - std::atan2(4, 3) * 180 / M_PI, 1e-9);  // y grows downwards
  EXPECT_EQ(Call("mp_linear_step(3, 0, 5, 0)"), 1);
  // From (3, 4) to (3, 0) is straight up, 90 degrees.
  EXPECT_EQ(mover_->direction, 90);
}

TEST_F(PlanningTest, LinearPathRecordsTheStepsAndPutsTheInstanceBack) {
  const int32_t path = AddPath({{7, 7}});
  mover_->SetDirection(45);
  EXPECT_EQ(Call("mp_linear_path(" + std::to_string(path) + ", 12, 0, 5, 0)"), 1);
  const CPath* p = PathGet(path);
  ASSERT_EQ(p->PointCount(), 4);  // 0, 5, 10 and then the goal within reach, then the goal
  EXPECT_EQ(p->Point(1).x, 5);
  EXPECT_EQ(p->Point(2).x, 10);
  EXPECT_EQ(p->Point(3).x, 12);
  EXPECT_EQ(p->Point(3).speed, 100);
  EXPECT_FALSE(p->IsClosed());
  EXPECT_EQ(p->Kind(), 0);
  // The mover ends back at x 0 facing 45, as it was before the call.
  EXPECT_EQ(mover_->x, 0);
  EXPECT_EQ(mover_->direction, 45);

  // Blocked: the route as far as it got, and failure.
  Wall(22, 0);
  // The wall at 22 spans 22..31; from x 10 the next step to 15..24 overlaps it, so the route ends
  // at 0, 5, 10.
  EXPECT_EQ(Call("mp_linear_path(" + std::to_string(path) + ", 100, 0, 5, 0)"), 0);
  ASSERT_EQ(p->PointCount(), 3);
  EXPECT_EQ(p->Point(2).x, 10);
  EXPECT_EQ(mover_->x, 0);
}

TEST_F(PlanningTest, PathFunctionsRefuseMissingPathsAndBadSizes) {
  const int32_t path = AddPath({{7, 7}});
  const std::string p = std::to_string(path);
  const int32_t grid = static_cast<int32_t>(Call("mp_grid_create(0, 0, 4, 4, 10, 10)"));
  for (const std::string& call : std::vector<std::string>{"mp_linear_path(99, 50, 0, 5, 0)", "mp_linear_path_object(99, 50, 0, 5, 0)",
                                 "mp_potential_path(99, 50, 0, 5, 2, 0)",
                                 "mp_potential_path_object(99, 50, 0, 5, 2, 0)",
                                 "mp_grid_path(" + std::to_string(grid) + ", 99, 5, 5, 25, 5, 0)"}) {
    // Reports are cleared for each call, so each call must produce exactly one.
    reports.clear();
    EXPECT_EQ(Call(call), 0) << call;
    ASSERT_EQ(reports.size(), 1u) << call;
    EXPECT_NE(reports[0].find("Trying to assign to a non-existing path."), std::string::npos) << reports[0];
  }
  reports.clear();
  // A step size of 0 or -1 and a potential factor of 0.9 are refused without a report, answering
  // 0.
  for (const std::string& call : std::vector<std::string>{"mp_linear_path(" + p + ", 50, 0, 0, 0)", "mp_potential_path(" + p + ", 50, 0, -1, 2, 0)",
                                 "mp_potential_path(" + p + ", 50, 0, 5, 0.9, 0)"}) {
    EXPECT_EQ(Call(call), 0) << call;
    EXPECT_EQ(PathGet(path)->PointCount(), 1) << call;  // left alone
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(PlanningTest, PathsGiveUpAfterAMillionSteps) {
  const int32_t path = AddPath({});
  const std::string p = std::to_string(path);
  // A goal 1e9 pixels away with step 1 is never reached: the linear path keeps kMaxPlanningSteps
  // points and the potential path one more.
  EXPECT_EQ(Call("mp_linear_path(" + p + ", 1000000000, 0, 1, 0)"), 0);
  EXPECT_EQ(PathGet(path)->PointCount(), kMaxPlanningSteps);
  EXPECT_EQ(Call("mp_potential_path(" + p + ", 1000000000, 0, 1, 2, 0)"), 0);
  EXPECT_EQ(PathGet(path)->PointCount(), kMaxPlanningSteps + 1);
  EXPECT_EQ(mover_->x, 0);
}

TEST_F(PlanningTest, PotentialSettingsAreAtLeastOne) {
  struct Case {
    const char* call;
    PotentialSettings expected;
  } cases[] = {
      {"mp_potential_settings(45, 5, 2, 0)", {45, 5, 2, false}},
      {"mp_potential_settings(0.5, 0, -3, 1)", {1, 1, 1, true}},
      {"mp_potential_settings(1, 1, 1, 0.4)", {1, 1, 1, false}},
      {"mp_potential_settings(sqrt(-1), 200, 1, 1)", {1, 200, 1, true}},
  };
  const PotentialSettings defaults;
  EXPECT_EQ(defaults.maxrot, 30);
  EXPECT_EQ(defaults.rotstep, 10);
  EXPECT_EQ(defaults.ahead, 3);
  EXPECT_TRUE(defaults.onspot);
  for (const Case& c : cases) {
    // Values below 1 and NaN become 1, onspot is true only for 1 here (0.4 counts as false), and
    // settings carry over between cases.
    Call(c.call);
    const PotentialSettings& s = MotionPlanning().potential;
    EXPECT_EQ(s.maxrot, c.expected.maxrot) << c.call;
    EXPECT_EQ(s.rotstep, c.expected.rotstep) << c.call;
    EXPECT_EQ(s.ahead, c.expected.ahead) << c.call;
    EXPECT_EQ(s.onspot, c.expected.onspot) << c.call;
  }
}

TEST_F(PlanningTest, PotentialStepTurnsAtMostMaxrotTowardsAGoalBehind) {
  // Facing right with the goal straight to the left: g = 180; the first direction
  // within 30 degrees is g - 150 = 30 (g - s is tried before g + s).
  mover_->SetPosition(100, 100);
  EXPECT_EQ(Call("mp_potential_step(0, 100, 4, 0)"), 0);
  EXPECT_DOUBLE_EQ(mover_->direction, 30);
  // The 4-pixel step goes along 30 degrees, so y shrinks by 4 sin 30 = 2.
  EXPECT_NEAR(mover_->x, 100 + 4 * std::cos(M_PI / 6), 1e-9);
  EXPECT_NEAR(mover_->y, 100 - 4 * std::sin(M_PI / 6), 1e-9);
}

TEST_F(PlanningTest, PotentialStepsFindTheirWayRoundAWall) {
  // The wall covers x 60..79 and y 50..149, across the straight line at y 95 from the mover to the
  // goal (200, 95).
  const CInstance* wall = Wall(60, 50, true, 20, 100);
  mover_->SetPosition(0, 95);
  double previous = mover_->direction;
  int steps = 0;
  for (; steps < 400 && Call("mp_potential_step(200, 95, 4, 0)") == 0; ++steps) {
    // Each step turns at most the default maxrot of 30 degrees and never overlaps the wall.
    ASSERT_LE(AngleDifference(previous, mover_->direction), 30 + 1e-9) << "step " << steps;
    ASSERT_FALSE(InstancesCollide(*mover_, *wall, false)) << "step " << steps;
    previous = mover_->direction;
  }
  // The goal must be entered, answering 1, within 400 steps.
  EXPECT_LT(steps, 400);
  EXPECT_EQ(mover_->x, 200);
  EXPECT_EQ(mover_->y, 95);
}

TEST_F(PlanningTest, PotentialStepTurnsOnTheSpotOnlyWhenAsked) {
  Wall(0, 0, true, 200, 200);  // the mover is stuck inside it: no direction is free
  mover_->SetPosition(100, 100);
  EXPECT_EQ(Call("mp_potential_step(1000, 100, 4, 0)"), 0);
  // With onspot on, the mover turns to 30 without moving.
  EXPECT_EQ(mover_->direction, 30);
  EXPECT_EQ(mover_->x, 100);
  Call("mp_potential_settings(30, 10, 3, 0)");
  EXPECT_EQ(Call("mp_potential_step(1000, 100, 4, 0)"), 0);
  // With onspot off it neither moves nor turns, keeping 30.
  EXPECT_EQ(mover_->direction, 30);
}

TEST_F(PlanningTest, PotentialPathGoesRoundAWallOrGivesUp) {
  const int32_t path = AddPath({});
  const std::string p = std::to_string(path);
  Wall(60, 50, true, 20, 100);
  mover_->SetPosition(0, 95);
  EXPECT_EQ(Call("mp_potential_path(" + p + ", 200, 95, 4, 4, 0)"), 1);
  const CPath* route = PathGet(path);
  ASSERT_GE(route->PointCount(), 3);
  EXPECT_EQ(route->Point(0).x, 0);
  EXPECT_EQ(route->Point(route->PointCount() - 1).x, 200);
  // The route's length stays within factor 4 times the straight distance of 200, plus 4.
  EXPECT_LE(route->Length(), 4 * 200 + 4);
  // The mover is put back at the start after planning.
  EXPECT_EQ(mover_->x, 0);
  EXPECT_EQ(mover_->y, 95);

  // Too short a detour allowed.
  EXPECT_EQ(Call("mp_potential_path(" + p + ", 200, 95, 4, 1, 0)"), 0);

  // An instance that can never move ends the search (turning on the spot or not).
  Wall(0, 0, true, 40, 200);
  // The new wall spans x 0..39 and y 0..199, covering the mover at (10, 95) entirely, so no step
  // is ever free.
  mover_->SetPosition(10, 95);
  for (const char* settings : {"mp_potential_settings(30, 10, 3, 1)", "mp_potential_settings(30, 10, 3, 0)",
                               "mp_potential_settings(1, 1, 1, 1)"}) {
    Call(settings);
    EXPECT_EQ(Call("mp_potential_path(" + p + ", 200, 95, 4, 4, 0)"), 0) << settings;
    // The mover is back at x 10 after each failed search.
    EXPECT_EQ(mover_->x, 10);
  }
}

TEST_F(PlanningTest, ObjectVariantsAvoidOnlyThatObject) {
  const int32_t path = AddPath({});
  // The wall is not solid, so only the object variant treats it as an obstacle.
  CInstance* wall = Wall(60, 50, false, 20, 100);
  const std::string w = std::to_string(wall->object_index);
  mover_->SetPosition(0, 95);
  EXPECT_EQ(Call("mp_potential_path_object(" + std::to_string(path) + ", 200, 95, 4, 4, " + w + ")"), 1);
  // Round the wall, not through it.
  bool detoured = false;
  // A point more than 40 pixels from y 95 shows the route left the straight line to go round the
  // wall.
  for (int i = 0; i < PathGet(path)->PointCount(); ++i) detoured |= std::fabs(PathGet(path)->Point(i).y - 95) > 40;
  EXPECT_TRUE(detoured);
  // The plain variant does not see a wall that is not solid.
  EXPECT_EQ(Call("mp_potential_path(" + std::to_string(path) + ", 200, 95, 4, 4, 0)"), 1);
  // Straight through: the start plus one point per 4-pixel step up to 200, 1 + 50 = 51.
  EXPECT_EQ(PathGet(path)->PointCount(), 2 + 200 / 4 - 1);
  // An instance id as the obstacle.
  mover_->SetPosition(48, 95);
  EXPECT_EQ(Call("mp_linear_step_object(200, 95, 4, " + std::to_string(wall->id) + ")"), 0);
  EXPECT_EQ(mover_->x, 48);
}

}  // namespace
}  // namespace hearth::test
