/*
 * Implements CDS_Grid on one column-major array, where cell (x, y) sits at index x * height + y.
 * Region and Disk clip a shape to the grid and return a range; the apply, statistics and search
 * methods then walk that range, x outer and y inner, with no bounds checks of their own. Copying
 * between grids clips twice, once against the source and once against the destination, and picks a
 * walking direction that keeps copies within one grid correct. Write and Read turn the sizes and
 * cells into hex text and back, and Read commits nothing until the whole text has been read.
 */
#include "datastructures/ds_grid.h"

#include <algorithm>
#include <cmath>

#include "code/random_generator.h"
#include "datastructures/ds_values.h"

namespace hearth {

// Only the string part of the cell changes. The joined text is built first and then wrapped, so
// the cell's old string is fully read before it is replaced.
void AppendCellString(RValue& cell, const RValue& value) {
  std::string joined;
  joined.reserve(cell.string.size() + value.string.size());
  joined.append(cell.string.view()).append(value.string.view());
  cell.string = RString(joined);
}

void CDS_Grid::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  std::vector<RValue> cells(static_cast<size_t>(width) * static_cast<size_t>(height));
  int keepW = std::min(width, width_), keepH = std::min(height, height_);
  for (int x = 0; x < keepW; ++x)
    for (int y = 0; y < keepH; ++y)
      cells[static_cast<size_t>(x) * height + y] = std::move(Cell(x, y));
  cells_ = std::move(cells);
  width_ = width;
  height_ = height;
}

void CDS_Grid::Clear(const RValue& value) { std::fill(cells_.begin(), cells_.end(), value); }

// The corners may come in any order. On a 4x4 grid, (5,-2,1,3) gives x 1..3 and y 0..3. A region
// wholly off the grid comes out with x1 > x2 or y1 > y2, which makes it empty.
CellRange CDS_Grid::Region(int x1, int y1, int x2, int y2) const {
  CellRange r;
  r.x1 = std::max(0, std::min(x1, x2));
  r.x2 = std::min(width_ - 1, std::max(x1, x2));
  r.y1 = std::max(0, std::min(y1, y2));
  r.y2 = std::min(height_ - 1, std::max(y1, y2));
  return r;
}

// The box runs from floor(centre - r) to ceil(centre + r): xm 2.5 with r 1 gives x 1..4, and
// Covers then cuts off the corners. A negative radius puts lo above hi and gives an empty box.
DiskShape CDS_Grid::Disk(double xm, double ym, double r) const {
  DiskShape d;
  d.xm = xm;
  d.ym = ym;
  d.r = r;
  // Bounds are worked out in reals and clipped before they become indices, so far-off
  // or non-finite centres give an empty box rather than an overflow.
  auto clip = [](double lo, double hi, int size, int& first, int& last) {
    lo = std::max(0.0, std::floor(lo));
    hi = std::min(static_cast<double>(size) - 1, std::ceil(hi));
    if (!(lo <= hi)) {
      first = 0;
      last = -1;
      return;
    }
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
  };
  clip(xm - r, xm + r, width_, d.box.x1, d.box.x2);
  clip(ym - r, ym + r, height_, d.box.y1, d.box.y2);
  return d;
}

// Cell does no bounds check, so the range must already be clipped, as Region returns it.
void CDS_Grid::ApplyRegion(CellOp op, const CellRange& range, const RValue& value) {
  for (int x = range.x1; x <= range.x2; ++x)
    for (int y = range.y1; y <= range.y2; ++y) ApplyCellOp(op, Cell(x, y), value);
}

void CDS_Grid::ApplyDisk(CellOp op, const DiskShape& disk, const RValue& value) {
  const CellRange& b = disk.box;
  for (int x = b.x1; x <= b.x2; ++x)
    for (int y = b.y1; y <= b.y2; ++y)
      if (disk.Covers(x, y)) ApplyCellOp(op, Cell(x, y), value);
}

void CDS_Grid::ApplyGridRegion(CellOp op, const CDS_Grid& source, int x1, int y1, int x2, int y2, int xpos,
                               int ypos) {
  CellRange r = source.Region(x1, y1, x2, y2);
  // Worked in 64 bits, so positions near the int limits cannot overflow when widths are added to
  // them.
  int64_t left = r.x1, right = r.x2, top = r.y1, bottom = r.y2;
  int64_t dx = xpos, dy = ypos;
  // A negative destination drops the source columns that would land left of 0. For example, region
  // x 0..5 at xpos -2 starts at source x 2 and destination x 0; with a destination width of 3,
  // right becomes min(5, 2+2) = 4.
  if (dx < 0) {
    left -= dx;
    dx = 0;
  }
  if (dy < 0) {
    top -= dy;
    dy = 0;
  }
  right = std::min(right, left + (width_ - 1 - dx));
  bottom = std::min(bottom, top + (height_ - 1 - dy));
  // Nothing lands inside the destination.
  if (right < left || bottom < top) return;
  // Walking away from the destination makes a copy inside one grid read every source
  // cell before it is overwritten.
  bool xDown = dx > left, yDown = dy > top;
  int64_t columns = right - left + 1, rows = bottom - top + 1;
  for (int64_t i = 0; i < columns; ++i) {
    int64_t x = xDown ? right - i : left + i;
    for (int64_t j = 0; j < rows; ++j) {
      int64_t y = yDown ? bottom - j : top + j;
      ApplyCellOp(op, Cell(static_cast<int>(dx + x - left), static_cast<int>(dy + y - top)),
                  source.Cell(static_cast<int>(x), static_cast<int>(y)));
    }
  }
}

namespace {
void Accumulate(CDS_Grid::Stats& s, const RValue& v) {
  // Only real cells count. With none, the results are sum 0, mean 0, max -1e8 and min 1e8, which
  // are the starting values of Stats.
  if (!v.IsReal()) return;
  s.sum += v.real;
  ++s.count;
  if (v.real > s.max) s.max = v.real;
  if (v.real < s.min) s.min = v.real;
}
}  // namespace

CDS_Grid::Stats CDS_Grid::RegionStats(const CellRange& range) const {
  Stats s;
  for (int x = range.x1; x <= range.x2; ++x)
    for (int y = range.y1; y <= range.y2; ++y) Accumulate(s, Cell(x, y));
  return s;
}

CDS_Grid::Stats CDS_Grid::DiskStats(const DiskShape& disk) const {
  Stats s;
  const CellRange& b = disk.box;
  for (int x = b.x1; x <= b.x2; ++x)
    for (int y = b.y1; y <= b.y2; ++y)
      if (disk.Covers(x, y)) Accumulate(s, Cell(x, y));
  return s;
}

// Because x is the outer loop and y the inner one, the match returned has the lowest x, then the
// lowest y in that column. fx and fy are left untouched when nothing matches.
bool CDS_Grid::FindInRegion(const CellRange& range, const RValue& value, int& fx, int& fy) const {
  for (int x = range.x1; x <= range.x2; ++x)
    for (int y = range.y1; y <= range.y2; ++y)
      if (ValuesEqual(Cell(x, y), value)) {
        fx = x;
        fy = y;
        return true;
      }
  return false;
}

bool CDS_Grid::FindInDisk(const DiskShape& disk, const RValue& value, int& fx, int& fy) const {
  const CellRange& b = disk.box;
  for (int x = b.x1; x <= b.x2; ++x)
    for (int y = b.y1; y <= b.y2; ++y)
      if (disk.Covers(x, y) && ValuesEqual(Cell(x, y), value)) {
        fx = x;
        fy = y;
        return true;
      }
  return false;
}

void CDS_Grid::Shuffle() {
  // Eight random swaps per cell, counted in 64 bits, so a 3x4 grid does 96 swaps. An empty grid
  // does none, so RandomInteger is never called with 0.
  int64_t swaps = 8 * static_cast<int64_t>(width_) * height_;
  for (int64_t k = 0; k < swaps; ++k) {
    int x1 = static_cast<int>(RandomInteger(static_cast<uint32_t>(width_)));
    int x2 = static_cast<int>(RandomInteger(static_cast<uint32_t>(width_)));
    int y1 = static_cast<int>(RandomInteger(static_cast<uint32_t>(height_)));
    int y2 = static_cast<int>(RandomInteger(static_cast<uint32_t>(height_)));
    std::swap(Cell(x1, y1), Cell(x2, y2));
  }
}

std::string CDS_Grid::Write() const {
  CStream s;
  // The layout is kind 601, width, height, then the cells in storage order, column by column.
  s.WriteInteger(kTextKind);
  s.WriteInteger(width_);
  s.WriteInteger(height_);
  for (const RValue& v : cells_) WriteDsValue(s, v);
  return StreamToHex(s);
}

bool CDS_Grid::Read(std::string_view text) {
  CStream s;
  // At least eight bytes must remain to hold the two sizes.
  if (!OpenDsText(text, kTextKind, s) || s.Remaining() < 8) return false;
  int32_t width = s.ReadInteger();
  int32_t height = s.ReadInteger();
  // The cell count is formed in 64 bits before CountFits checks it and before anything is
  // allocated.
  if (width < 0 || height < 0 || !CountFits(s, static_cast<int64_t>(width) * height)) return false;
  std::vector<RValue> cells(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (RValue& v : cells)
    if (!ReadDsValue(s, v)) return false;
  // The grid changes only after every cell has been read, so a failed read leaves it as it was.
  width_ = width;
  height_ = height;
  cells_ = std::move(cells);
  return true;
}

}  // namespace hearth
