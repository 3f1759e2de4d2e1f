// "ds_grid_" functions.
#include <new>

#include "datastructures/ds_function_support.h"

namespace hearth {

namespace {

constexpr const char* kNegativeGridSize = "Grid width and height must not be negative.";
constexpr const char* kGridTooLarge = "Not enough memory for a grid of that size.";

CDS_Grid* FindGrid(const RValue& id) { return FindDs<CDS_Grid>(id); }

CellRange RegionArgs(const CDS_Grid& g, const RValue* a) {
  return g.Region(IntArg(a[0]), IntArg(a[1]), IntArg(a[2]), IntArg(a[3]));
}
DiskShape DiskArgs(const CDS_Grid& g, const RValue* a) { return g.Disk(a[0].real, a[1].real, a[2].real); }

DS_HANDLER(GridCreate) {
  int width = IntArg(args[0]), height = IntArg(args[1]);
  result.SetReal(-1);
  if (width < 0 || height < 0) {
    ReportRunError(kNegativeGridSize, false);
    return;
  }
  try {
    result.SetReal(DsTables().grids.Create(width, height));
  } catch (const std::bad_alloc&) {
    ReportRunError(kGridTooLarge, false);
  } catch (const std::length_error&) {
    ReportRunError(kGridTooLarge, false);
  }
}

DS_HANDLER(GridResize) {
  (void)result;
  CDS_Grid* g = FindGrid(args[0]);
  if (!g) return;
  int width = IntArg(args[1]), height = IntArg(args[2]);
  if (width < 0 || height < 0) {
    ReportRunError(kNegativeGridSize, false);
    return;
  }
  try {
    g->Resize(width, height);
  } catch (const std::bad_alloc&) {
    ReportRunError(kGridTooLarge, false);
  } catch (const std::length_error&) {
    ReportRunError(kGridTooLarge, false);
  }
}

DS_HANDLER(GridWidth) {
  if (auto* g = FindGrid(args[0])) result.SetReal(g->Width());
}
DS_HANDLER(GridHeight) {
  if (auto* g = FindGrid(args[0])) result.SetReal(g->Height());
}
DS_HANDLER(GridClear) {
  (void)result;
  if (auto* g = FindGrid(args[0])) g->Clear(args[1]);
}

template <CellOp op>
DS_HANDLER(GridCell) {
  (void)result;
  if (auto* g = FindGrid(args[0])) g->Apply(op, IntArg(args[1]), IntArg(args[2]), args[3]);
}
template <CellOp op>
DS_HANDLER(GridRegion) {
  (void)result;
  if (auto* g = FindGrid(args[0])) g->ApplyRegion(op, RegionArgs(*g, args + 1), args[5]);
}
template <CellOp op>
DS_HANDLER(GridDisk) {
  (void)result;
  if (auto* g = FindGrid(args[0])) g->ApplyDisk(op, DiskArgs(*g, args + 1), args[4]);
}
template <CellOp op>
DS_HANDLER(GridGridRegion) {
  (void)result;
  CDS_Grid* dest = FindGrid(args[0]);
  if (!dest) return;
  CDS_Grid* source = FindGrid(args[1]);
  if (!source) return;
  dest->ApplyGridRegion(op, *source, IntArg(args[2]), IntArg(args[3]), IntArg(args[4]), IntArg(args[5]),
                        IntArg(args[6]), IntArg(args[7]));
}

DS_HANDLER(GridGet) {
  if (auto* g = FindGrid(args[0])) result = g->Get(IntArg(args[1]), IntArg(args[2]));
}

enum class Stat { Sum, Max, Min, Mean };
double Pick(const CDS_Grid::Stats& s, Stat which) {
  switch (which) {
    case Stat::Sum: return s.sum;
    case Stat::Max: return s.max;
    case Stat::Min: return s.min;
    case Stat::Mean: return s.Mean();
  }
  return 0;
}
template <Stat which>
DS_HANDLER(GridRegionStat) {
  if (auto* g = FindGrid(args[0])) result.SetReal(Pick(g->RegionStats(RegionArgs(*g, args + 1)), which));
}
template <Stat which>
DS_HANDLER(GridDiskStat) {
  if (auto* g = FindGrid(args[0])) result.SetReal(Pick(g->DiskStats(DiskArgs(*g, args + 1)), which));
}

enum class Found { Exists, X, Y };
void SetFound(RValue& result, Found what, bool found, int x, int y) {
  switch (what) {
    case Found::Exists: SetBool(result, found); return;
    case Found::X: result.SetReal(found ? x : 0); return;
    case Found::Y: result.SetReal(found ? y : 0); return;
  }
}
template <Found what>
DS_HANDLER(GridValueRegion) {
  auto* g = FindGrid(args[0]);
  if (!g) return;
  int x = 0, y = 0;
  bool found = g->FindInRegion(RegionArgs(*g, args + 1), args[5], x, y);
  SetFound(result, what, found, x, y);
}
template <Found what>
DS_HANDLER(GridValueDisk) {
  auto* g = FindGrid(args[0]);
  if (!g) return;
  int x = 0, y = 0;
  bool found = g->FindInDisk(DiskArgs(*g, args + 1), args[4], x, y);
  SetFound(result, what, found, x, y);
}

DS_HANDLER(GridShuffle) {
  (void)result;
  if (auto* g = FindGrid(args[0])) g->Shuffle();
}

}  // namespace

void RegisterDsGridFunctions() {
  RegisterFunction("ds_grid_create", GridCreate, 2);
  RegisterFunction("ds_grid_destroy", DsDestroy<CDS_Grid>, 1);
  RegisterFunction("ds_grid_copy", DsCopy<CDS_Grid>, 2);
  RegisterFunction("ds_grid_resize", GridResize, 3);
  RegisterFunction("ds_grid_width", GridWidth, 1);
  RegisterFunction("ds_grid_height", GridHeight, 1);
  RegisterFunction("ds_grid_clear", GridClear, 2);
  RegisterFunction("ds_grid_set", GridCell<CellOp::Set>, 4);
  RegisterFunction("ds_grid_add", GridCell<CellOp::Add>, 4);
  RegisterFunction("ds_grid_multiply", GridCell<CellOp::Multiply>, 4);
  RegisterFunction("ds_grid_set_region", GridRegion<CellOp::Set>, 6);
  RegisterFunction("ds_grid_add_region", GridRegion<CellOp::Add>, 6);
  RegisterFunction("ds_grid_multiply_region", GridRegion<CellOp::Multiply>, 6);
  RegisterFunction("ds_grid_set_disk", GridDisk<CellOp::Set>, 5);
  RegisterFunction("ds_grid_add_disk", GridDisk<CellOp::Add>, 5);
  RegisterFunction("ds_grid_multiply_disk", GridDisk<CellOp::Multiply>, 5);
  RegisterFunction("ds_grid_set_grid_region", GridGridRegion<CellOp::Set>, 8);
  RegisterFunction("ds_grid_add_grid_region", GridGridRegion<CellOp::Add>, 8);
  RegisterFunction("ds_grid_multiply_grid_region", GridGridRegion<CellOp::Multiply>, 8);
  RegisterFunction("ds_grid_get", GridGet, 3);
  RegisterFunction("ds_grid_get_sum", GridRegionStat<Stat::Sum>, 5);
  RegisterFunction("ds_grid_get_max", GridRegionStat<Stat::Max>, 5);
  RegisterFunction("ds_grid_get_min", GridRegionStat<Stat::Min>, 5);
  RegisterFunction("ds_grid_get_mean", GridRegionStat<Stat::Mean>, 5);
  RegisterFunction("ds_grid_get_disk_sum", GridDiskStat<Stat::Sum>, 4);
  RegisterFunction("ds_grid_get_disk_max", GridDiskStat<Stat::Max>, 4);
  RegisterFunction("ds_grid_get_disk_min", GridDiskStat<Stat::Min>, 4);
  RegisterFunction("ds_grid_get_disk_mean", GridDiskStat<Stat::Mean>, 4);
  RegisterFunction("ds_grid_value_exists", GridValueRegion<Found::Exists>, 6);
  RegisterFunction("ds_grid_value_x", GridValueRegion<Found::X>, 6);
  RegisterFunction("ds_grid_value_y", GridValueRegion<Found::Y>, 6);
  RegisterFunction("ds_grid_value_disk_exists", GridValueDisk<Found::Exists>, 5);
  RegisterFunction("ds_grid_value_disk_x", GridValueDisk<Found::X>, 5);
  RegisterFunction("ds_grid_value_disk_y", GridValueDisk<Found::Y>, 5);
  RegisterFunction("ds_grid_shuffle", GridShuffle, 1);
  RegisterDsTextFunctions<CDS_Grid>("grid");
}

}  // namespace hearth
