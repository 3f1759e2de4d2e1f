// A motion planning grid draws each cell as a filled rectangle: red where forbidden,
// green where free, in the current alpha.
#include <gtest/gtest.h>

#include "call_builtin.h"
#include "device_fixture.h"
#include "world/motion_planning.h"

namespace hearth::test {
namespace {

using GridDrawing = DeviceTest;

TEST_F(GridDrawing, ForbiddenCellsRedFreeCellsGreen) {
  MotionPlanning() = MotionPlanningState{};
  const RValue grid = Call("mp_grid_create", {2, 1, 3, 2, 4, 5});
  Call("mp_grid_add_cell", {grid, 1, 0});
  Call("mp_grid_add_cell", {grid, 2, 1});
  Call("mp_grid_draw", {grid});
  constexpr uint32_t kRed = 0xFF0000, kGreen = 0x008000;
  EXPECT_EQ(Pixel(0, 0), 0u);  // outside the grid
  EXPECT_EQ(Pixel(3, 2), kGreen);
  EXPECT_EQ(Pixel(7, 2), kRed);
  EXPECT_EQ(Pixel(11, 2), kGreen);
  EXPECT_EQ(Pixel(3, 8), kGreen);
  EXPECT_EQ(Pixel(11, 8), kRed);
  EXPECT_EQ(Pixel(15, 8), 0u);  // right of the last column and its shared edge
  MotionPlanning() = MotionPlanningState{};
}

}  // namespace
}  // namespace hearth::test
