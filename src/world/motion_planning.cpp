/*
 * Keeps the running game's table of grids: creation fills the first empty slot or appends,
 * destruction empties a slot so a later creation can reuse that id, and lookups check the id's
 * range before reading a slot.
 */
#include "world/motion_planning.h"

#include <algorithm>

#include "base/game_runtime.h"

namespace hearth {

MotionPlanningState& MotionPlanning() {
  return RuntimePart<MotionPlanningState>();
}

int32_t GridCreate(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight) {
  // Counts are clamped to 0 before multiplying in 64 bits, so nothing overflows; 8192 by 8192
  // cells is allowed and 8192 by 8193 is refused.
  if (int64_t{std::max(hcells, 0)} * std::max(vcells, 0) > kMaxGridCells) return -1;
  auto grid = std::make_unique<CGrid>(left, top, hcells, vcells, cellWidth, cellHeight);
  std::vector<std::unique_ptr<CGrid>>& grids = MotionPlanning().grids;
  for (size_t i = 0; i < grids.size(); ++i) {
    if (!grids[i]) {
      grids[i] = std::move(grid);
      return static_cast<int32_t>(i);
    }
  }
  grids.push_back(std::move(grid));
  return static_cast<int32_t>(grids.size() - 1);
}

void GridDestroy(int32_t id) {
  if (GridGet(id)) MotionPlanning().grids[static_cast<size_t>(id)].reset();
}

CGrid* GridGet(int32_t id) {
  std::vector<std::unique_ptr<CGrid>>& grids = MotionPlanning().grids;
  return id >= 0 && static_cast<size_t>(id) < grids.size() ? grids[static_cast<size_t>(id)].get() : nullptr;
}

void FreeGrids() { MotionPlanning().grids.clear(); }

}  // namespace hearth
