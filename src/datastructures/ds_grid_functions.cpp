// "ds_grid_" functions.
#include <new>

#include "datastructures/ds_function_support.h"

namespace hearth {

namespace {

constexpr const char* kNegativeGridSize = "Grid width and height must not be negative.";
constexpr const char* kGridTooLarge = "Not enough memory for a grid of that size.";

// The new grid's id; -1 when the size is refused.
int GridCreate(int32_t width, int32_t height) {
  // Negative sizes are reported before any allocation, and the caller gets -1, an id that names no
  // grid.
  if (width < 0 || height < 0) {
    ReportRunError(kNegativeGridSize, false);
    return -1;
  }
  // A size too large for the cell vector shows up as bad_alloc or length_error from the
  // allocation; both are reported and return -1.
  try {
    return DsTables().grids.Create(width, height);
  } catch (const std::bad_alloc&) {
    ReportRunError(kGridTooLarge, false);
  } catch (const std::length_error&) {
    ReportRunError(kGridTooLarge, false);
  }
  return -1;
}

void GridResize(CDS_Grid& grid, int32_t width, int32_t height) {
  if (width < 0 || height < 0) {
    ReportRunError(kNegativeGridSize, false);
    return;
  }
  // Resize allocates the new cells before it changes anything, so a refused size leaves the grid
  // as it was.
  try {
    grid.Resize(width, height);
  } catch (const std::bad_alloc&) {
    ReportRunError(kGridTooLarge, false);
  } catch (const std::length_error&) {
    ReportRunError(kGridTooLarge, false);
  }
}

// Apply ignores cells outside the grid.
template <CellOp op>
void GridCell(CDS_Grid& grid, int32_t x, int32_t y, const RValue& value) {
  grid.Apply(op, x, y, value);
}
// Region clips the region first, so ApplyRegion only visits cells inside the grid.
template <CellOp op>
void GridRegion(CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) {
  grid.ApplyRegion(op, grid.Region(x1, y1, x2, y2), value);
}
// Disk clips the disk's box to the grid, and a negative radius covers nothing.
template <CellOp op>
void GridDisk(CDS_Grid& grid, double xm, double ym, double r, const RValue& value) {
  grid.ApplyDisk(op, grid.Disk(xm, ym, r), value);
}
// The source may be the destination itself.
template <CellOp op>
void GridGridRegion(CDS_Grid& dest, const CDS_Grid& source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    int32_t xpos, int32_t ypos) {
  // ApplyGridRegion walks away from the destination, so a copy that overlaps itself within one
  // grid reads each source cell before overwriting it.
  dest.ApplyGridRegion(op, source, x1, y1, x2, y2, xpos, ypos);
}

enum class Stat { Sum, Max, Min, Mean };
// Picks one figure from statistics gathered in a single pass over the clipped shape.
double Pick(const CDS_Grid::Stats& s, Stat which) {
  switch (which) {
    case Stat::Sum: return s.sum;
    case Stat::Max: return s.max;
    case Stat::Min: return s.min;
    case Stat::Mean: return s.Mean();
  }
  // Reached only by a value outside the enum.
  return 0;
}
// An empty or all-string region gives 0 for the sum and the mean, -1e8 for the max and 1e8 for the
// min.
template <Stat which>
double GridRegionStat(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return Pick(grid.RegionStats(grid.Region(x1, y1, x2, y2)), which);
}
template <Stat which>
double GridDiskStat(const CDS_Grid& grid, double xm, double ym, double r) {
  return Pick(grid.DiskStats(grid.Disk(xm, ym, r)), which);
}

// What a search gives: whether it found the value, or the cell's x or y (0 when not found).
enum class Found { Exists, X, Y };
int Answer(Found what, bool found, int x, int y) {
  switch (what) {
    case Found::Exists: return found ? 1 : 0;
    case Found::X: return found ? x : 0;
    case Found::Y: return found ? y : 0;
  }
  return 0;
}
template <Found what>
int GridValueRegion(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue& value) {
  // These are overwritten only when the value is found; otherwise Answer ignores them.
  int x = 0, y = 0;
  const bool found = grid.FindInRegion(grid.Region(x1, y1, x2, y2), value, x, y);
  return Answer(what, found, x, y);
}
template <Found what>
int GridValueDisk(const CDS_Grid& grid, double xm, double ym, double r, const RValue& value) {
  int x = 0, y = 0;
  const bool found = grid.FindInDisk(grid.Disk(xm, ym, r), value, x, y);
  return Answer(what, found, x, y);
}

}  // namespace

// The grid takes neither the common set nor size and empty, because creating a grid needs its
// sizes and clearing it needs a value. Every CDS_Grid argument is read as an id, so an unknown
// grid is reported and the function does not run. ds_grid_copy assigns the whole grid, size
// included, and does nothing when both ids name the same grid.
void RegisterDsGridFunctions() {
  RegisterFunctions(kDsFamily, {
      Builtin<&GridCreate>("ds_grid_create"),
      Builtin<&DsDestroy<CDS_Grid>>("ds_grid_destroy"),
      Builtin<&DsCopy<CDS_Grid>>("ds_grid_copy"),
      Builtin<&GridResize>("ds_grid_resize"),
      Builtin("ds_grid_width", [](const CDS_Grid& grid) { return grid.Width(); }),
      Builtin("ds_grid_height", [](const CDS_Grid& grid) { return grid.Height(); }),
      Builtin("ds_grid_clear", [](CDS_Grid& grid, const RValue& value) { grid.Clear(value); }),
      Builtin<&GridCell<CellOp::Set>>("ds_grid_set"),
      Builtin<&GridCell<CellOp::Add>>("ds_grid_add"),
      Builtin<&GridCell<CellOp::Multiply>>("ds_grid_multiply"),
      Builtin<&GridRegion<CellOp::Set>>("ds_grid_set_region"),
      Builtin<&GridRegion<CellOp::Add>>("ds_grid_add_region"),
      Builtin<&GridRegion<CellOp::Multiply>>("ds_grid_multiply_region"),
      Builtin<&GridDisk<CellOp::Set>>("ds_grid_set_disk"),
      Builtin<&GridDisk<CellOp::Add>>("ds_grid_add_disk"),
      Builtin<&GridDisk<CellOp::Multiply>>("ds_grid_multiply_disk"),
      Builtin<&GridGridRegion<CellOp::Set>>("ds_grid_set_grid_region"),
      Builtin<&GridGridRegion<CellOp::Add>>("ds_grid_add_grid_region"),
      Builtin<&GridGridRegion<CellOp::Multiply>>("ds_grid_multiply_grid_region"),
      Builtin("ds_grid_get", [](const CDS_Grid& grid, int32_t x, int32_t y) { return grid.Get(x, y); }),
      Builtin<&GridRegionStat<Stat::Sum>>("ds_grid_get_sum"),
      Builtin<&GridRegionStat<Stat::Max>>("ds_grid_get_max"),
      Builtin<&GridRegionStat<Stat::Min>>("ds_grid_get_min"),
      Builtin<&GridRegionStat<Stat::Mean>>("ds_grid_get_mean"),
      Builtin<&GridDiskStat<Stat::Sum>>("ds_grid_get_disk_sum"),
      Builtin<&GridDiskStat<Stat::Max>>("ds_grid_get_disk_max"),
      Builtin<&GridDiskStat<Stat::Min>>("ds_grid_get_disk_min"),
      Builtin<&GridDiskStat<Stat::Mean>>("ds_grid_get_disk_mean"),
      Builtin<&GridValueRegion<Found::Exists>>("ds_grid_value_exists"),
      Builtin<&GridValueRegion<Found::X>>("ds_grid_value_x"),
      Builtin<&GridValueRegion<Found::Y>>("ds_grid_value_y"),
      Builtin<&GridValueDisk<Found::Exists>>("ds_grid_value_disk_exists"),
      Builtin<&GridValueDisk<Found::X>>("ds_grid_value_disk_x"),
      Builtin<&GridValueDisk<Found::Y>>("ds_grid_value_disk_y"),
      Builtin("ds_grid_shuffle", [](CDS_Grid& grid) { grid.Shuffle(); }),
  });
  // write and read come last, as they do for every kind.
  RegisterDsTextFunctions<CDS_Grid>("grid");
}

}  // namespace hearth
