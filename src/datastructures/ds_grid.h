#pragma once
// CDS_Grid: a width x height block of values stored column by column in one array.
// Regions and disks are clipped to the grid; cells are visited x outer, y inner.

#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

enum class CellOp { Set, Add, Multiply };

// Joins two strings into the cell (the rare, allocating case of adding).
void AppendCellString(RValue& cell, const RValue& value);

inline void ApplyCellOp(CellOp op, RValue& cell, const RValue& value) {
  switch (op) {
    case CellOp::Set:
      cell = value;
      return;
    case CellOp::Add:
      if (cell.IsReal() && value.IsReal()) {
        cell.real += value.real;
      } else if (cell.IsString() && value.IsString()) {
        AppendCellString(cell, value);
      } else {
        cell = value;
      }
      return;
    case CellOp::Multiply:
      if (cell.IsReal() && value.IsReal()) cell.real *= value.real;
      return;
  }
}

// Inclusive cell ranges; empty when last < first.
struct CellRange {
  int x1 = 0, x2 = -1, y1 = 0, y2 = -1;
};

// A disk's cells: the bounding range and the centre and radius that cut it round.
struct DiskShape {
  CellRange box;
  double xm = 0, ym = 0, r = 0;
  bool Covers(int x, int y) const {
    double dx = x - xm, dy = y - ym;
    return r * r >= dx * dx + dy * dy;
  }
};

class CDS_Grid {
 public:
  static constexpr int32_t kTextKind = 601;

  // Sizes must not be negative; callers check.
  CDS_Grid(int width, int height) { Resize(width, height); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  void Resize(int width, int height);
  void Clear(const RValue& value);
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  RValue& Cell(int x, int y) { return cells_[static_cast<size_t>(x) * height_ + y]; }
  const RValue& Cell(int x, int y) const { return cells_[static_cast<size_t>(x) * height_ + y]; }
  RValue Get(int x, int y) const { return Inside(x, y) ? Cell(x, y) : RValue(); }
  void Apply(CellOp op, int x, int y, const RValue& value) {
    if (Inside(x, y)) ApplyCellOp(op, Cell(x, y), value);
  }

  CellRange Region(int x1, int y1, int x2, int y2) const;
  DiskShape Disk(double xm, double ym, double r) const;
  void ApplyRegion(CellOp op, const CellRange& range, const RValue& value);
  void ApplyDisk(CellOp op, const DiskShape& disk, const RValue& value);
  // Combines a region of source into this grid at (xpos, ypos); source may be this.
  void ApplyGridRegion(CellOp op, const CDS_Grid& source, int x1, int y1, int x2, int y2, int xpos, int ypos);

  // Statistics over the real cells; strings are skipped.
  struct Stats {
    double sum = 0, max = -1e8, min = 1e8;
    int64_t count = 0;
    double Mean() const { return count > 0 ? sum / static_cast<double>(count) : 0.0; }
  };
  Stats RegionStats(const CellRange& range) const;
  Stats DiskStats(const DiskShape& disk) const;
  // First covered cell equal to the value, in visiting order; false when none.
  bool FindInRegion(const CellRange& range, const RValue& value, int& x, int& y) const;
  bool FindInDisk(const DiskShape& disk, const RValue& value, int& x, int& y) const;

  void Shuffle();

  std::string Write() const;
  bool Read(std::string_view text);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<RValue> cells_;
};

}  // namespace hearth
