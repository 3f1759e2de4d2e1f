// Following paths: speeds, scale and each end action at both ends.

#include <cmath>

#include "motion_fixture.h"
#include "world/path_following.h"

namespace hearth::test {
namespace {

class PathFollowingTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    path_ = AddPath({{0, 0}, {100, 0}});
    inst_ = AddInstance(NewObject(), 0, 0);
  }
  // Advances until an end is reached (at most limit steps); the number of steps.
  int StepsToEnd(int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      if (PathAdvance(*inst_)) return n;
    }
    return -1;
  }
  int32_t path_ = -1;
  CInstance* inst_ = nullptr;
};

TEST_F(PathFollowingTest, AbsolutePathStartsAtItsFirstPoint) {
  inst_->SetPosition(300, 300);
  PathStart(*inst_, path_, false, kPathEndStop, 0, 1, 10);
  EXPECT_EQ(inst_->x, 0);
  EXPECT_EQ(inst_->pathOriginX, 0);
  PathAdvance(*inst_);
  EXPECT_DOUBLE_EQ(inst_->x, 10);
  EXPECT_DOUBLE_EQ(inst_->speed, 0);
  EXPECT_DOUBLE_EQ(inst_->direction, 0);  // kept along the movement
}

TEST_F(PathFollowingTest, RelativePathsAreRotatedAndScaled) {
  inst_->SetPosition(50, 50);
  PathStart(*inst_, path_, true, kPathEndStop, 90, 0.5, 10);
  PathAdvance(*inst_);
  PathAdvance(*inst_);
  EXPECT_NEAR(inst_->x, 50, 1e-9);
  EXPECT_NEAR(inst_->y, 50 - 20, 1e-9);  // orientation 90 turns the path upwards
}

TEST_F(PathFollowingTest, StopEndsAtTheEndReached) {
  PathStart(*inst_, path_, false, kPathEndStop, 0, 1, 30);
  EXPECT_EQ(StepsToEnd(), 4);
  EXPECT_EQ(inst_->path_index, -1);
  EXPECT_EQ(inst_->path_position, 1);
  EXPECT_EQ(inst_->x, 100);
  EXPECT_FALSE(PathAdvance(*inst_));
  // Backwards, the follower stays at the start it reached.
  PathStart(*inst_, path_, false, kPathEndStop, 0, 1, -30);
  EXPECT_EQ(inst_->x, 100);
  PathAdvance(*inst_);
  EXPECT_DOUBLE_EQ(inst_->x, 70);  // no jump on the first step backwards
  inst_->path_position = 1;
  inst_->SetPosition(100, 0);
  EXPECT_EQ(StepsToEnd(), 4);
  EXPECT_EQ(inst_->path_position, 0);
  EXPECT_EQ(inst_->x, 0);
}

TEST_F(PathFollowingTest, ScaleKeepsThePixelSpeed) {
  PathStart(*inst_, path_, true, kPathEndStop, 0, 2, 4);
  EXPECT_EQ(StepsToEnd(), 50);  // 200 pixels at 4 per step
  PathStart(*inst_, path_, true, kPathEndStop, 0, 1, 4);
  EXPECT_EQ(StepsToEnd(), 25);
}

// The ends told apart by the direction of travel: a backward follower landing exactly on
// position 0 is at the start of the path.
struct EndCase {
  int32_t endaction;
  double speed;
  double position, x, originX, pathSpeed;
};

std::string EndCaseName(const ::testing::TestParamInfo<EndCase>& info) {
  static const char* const names[] = {"Stop", "Restart", "Continue", "Reverse"};
  return std::string(names[info.param.endaction]) + (info.param.speed > 0 ? "Forward" : "Backward");
}

class PathEndTest : public PathFollowingTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PathEndTest, EachEndActionAtEachEnd) {
  const EndCase& c = GetParam();
  PathStart(*inst_, path_, false, c.endaction, 0, 1, c.speed);
  EXPECT_EQ(StepsToEnd(), 4);
  EXPECT_NEAR(inst_->path_position, c.position, 1e-12);
  EXPECT_NEAR(inst_->x, c.x, 1e-9);
  EXPECT_NEAR(inst_->pathOriginX, c.originX, 1e-9);
  EXPECT_EQ(inst_->path_speed, c.pathSpeed);
  EXPECT_EQ(inst_->path_index, path_);
}

INSTANTIATE_TEST_SUITE_P(Ends, PathEndTest,
                         ::testing::Values(
                             // Forward, landing exactly on 1.
                             EndCase{kPathEndRestart, 25, 0, 0, 0, 25},
                             EndCase{kPathEndContinue, 25, 0, 100, 100, 25},
                             EndCase{kPathEndReverse, 25, 1, 100, 0, -25},
                             // Backward, landing exactly on 0.
                             EndCase{kPathEndRestart, -25, 1, 100, 0, -25},
                             EndCase{kPathEndContinue, -25, 1, 0, -100, -25},
                             EndCase{kPathEndReverse, -25, 0, 0, 0, 25}),
                         EndCaseName);

TEST_F(PathFollowingTest, ReverseBouncesBetweenTheEnds) {
  PathStart(*inst_, path_, false, kPathEndReverse, 0, 1, 30);
  int ends = 0;
  double minX = 1e9, maxX = -1e9;
  for (int n = 0; n < 39; ++n) {
    if (PathAdvance(*inst_)) ++ends;
    minX = std::min(minX, inst_->x);
    maxX = std::max(maxX, inst_->x);
  }
  EXPECT_EQ(ends, 11);  // one per 100 pixels travelled
  EXPECT_GE(minX, 0);
  EXPECT_LE(maxX, 100);
}

TEST_F(PathFollowingTest, PathsThatCannotBeFollowed) {
  PathStart(*inst_, 99, false, 0, 0, 1, 4);
  EXPECT_EQ(inst_->path_index, -1);
  PathStart(*inst_, path_, false, 0, 0, -1, 4);
  EXPECT_EQ(inst_->path_index, -1);
  const int32_t dot = AddPath({{5, 5}});
  PathStart(*inst_, dot, false, 0, 0, 1, 4);
  EXPECT_EQ(inst_->path_index, -1);
  ASSERT_EQ(RunAs(inst_, "path_start(" + std::to_string(path_) + ", 4, 0, true); path_end();"), "");
  EXPECT_EQ(inst_->path_index, -1);
}

}  // namespace
}  // namespace hearth::test
