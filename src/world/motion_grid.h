#pragma once
// CGrid: a rectangle of the room cut into cells that are free or forbidden, and the
// shortest route between two points over the free cells, found breadth first and
// handed back as an ordinary path.

#include <cstdint>
#include <vector>

#include "resources/path.h"

namespace hearth {

class CInstance;

class CGrid {
 public:
  static constexpr int32_t kFree = 0, kForbidden = -1;

  // Negative counts become 0 and cell sizes below 1 become 1.
  CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);

  int32_t left, top;
  int32_t cellWidth, cellHeight;
  int32_t hcells, vcells;
  // Column-major: the cell in column h, row v is at v + h * vcells. 0 free, -1
  // forbidden; positive values (distances from the start) exist only during a search.
  std::vector<int32_t> cells;

  // kForbidden for a cell outside the grid.
  int32_t Cell(int32_t h, int32_t v) const;
  void ClearAll();
  // Cells outside the grid are left alone.
  void SetCell(int32_t h, int32_t v, int32_t value);
  // Every cell the rectangle (room coordinates, corners in any order) reaches into.
  void SetRectangle(double x1, double y1, double x2, double y2, int32_t value);
  // The cells the instance's bounding box covers become forbidden; with precise only
  // those the instance's collision shape actually meets.
  void AddInstance(const CInstance& inst, bool precise);

  // The shortest route over free cells from (xs, ys) to (xg, yg), moving between the
  // centres of neighbouring cells (diagonally too when allowed, but never past the
  // corner of a forbidden cell). On success the path becomes that route, straight
  // and open, from the start point to the goal point; otherwise it is left alone.
  bool FindPath(CPath& path, double xs, double ys, double xg, double yg, bool allowdiag);

  // Every cell as a filled rectangle: red when forbidden, green when free.
  void Draw() const;

 private:
  bool Inside(double x, double y) const;
  // The range of columns or rows a span reaches into; empty when first > last.
  void CellRange(double a, double b, int32_t origin, int32_t size, int32_t count, int32_t& first,
                 int32_t& last) const;
  bool Search(int32_t start, int32_t goal, bool allowdiag, int32_t& visited);
  void Route(int32_t start, int32_t goal, double xs, double ys, double xg, double yg, bool allowdiag);

  // Kept between searches so that a search allocates nothing once the grid has
  // been searched before.
  std::vector<int32_t> queue_;
  std::vector<PathPoint> route_;
};

}  // namespace hearth
