#pragma once
// The motion planning state of the running game: the potential field settings and the
// table of grids games create by index.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/motion_grid.h"
#include "world/motion_potential.h"

namespace hearth {

struct MotionPlanningState {
  PotentialSettings potential;
  // Slots by grid id; an empty slot is reused by the next creation.
  std::vector<std::unique_ptr<CGrid>> grids;
};
MotionPlanningState& MotionPlanning();

// Grids bigger than this are refused (their cells would not fit in memory).
inline constexpr int64_t kMaxGridCells = int64_t{1} << 26;

// The new grid's id, or -1 when it has too many cells.
int32_t GridCreate(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);
void GridDestroy(int32_t id);
// nullptr for an id that names no grid.
CGrid* GridGet(int32_t id);
// Every grid goes (game end and restart); the settings stay as the game left them.
void FreeGrids();

}  // namespace hearth
