#include "world/motion_grid.h"

#include <algorithm>
#include <cmath>

#include "graphics/colors.h"
#include "graphics/draw.h"
#include "world/collision.h"
#include "world/instance.h"

namespace hearth {

namespace {

constexpr double kPointSpeed = 100;
constexpr int64_t kRed = 255, kGreen = 32768;

}  // namespace

CGrid::CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight)
    : left(left),
      top(top),
      cellWidth(std::max(cellWidth, 1)),
      cellHeight(std::max(cellHeight, 1)),
      hcells(std::max(hcells, 0)),
      vcells(std::max(vcells, 0)),
      cells(static_cast<size_t>(this->hcells) * static_cast<size_t>(this->vcells), kFree) {}

int32_t CGrid::Cell(int32_t h, int32_t v) const {
  if (h < 0 || h >= hcells || v < 0 || v >= vcells) return kForbidden;
  return cells[static_cast<size_t>(v) + static_cast<size_t>(h) * vcells];
}

void CGrid::ClearAll() { std::fill(cells.begin(), cells.end(), kFree); }

void CGrid::SetCell(int32_t h, int32_t v, int32_t value) {
  if (h < 0 || h >= hcells || v < 0 || v >= vcells) return;
  cells[static_cast<size_t>(v) + static_cast<size_t>(h) * vcells] = value;
}

void CGrid::CellRange(double a, double b, int32_t origin, int32_t size, int32_t count, int32_t& first,
                      int32_t& last) const {
  first = 0;
  last = -1;
  if (std::isnan(a) || std::isnan(b)) return;
  // Rounded down, so that a span ending before the grid reaches no cell at all;
  // clamped as reals so that far-away coordinates cannot overflow.
  const auto index = [&](double c) {
    return std::clamp(std::floor((c - origin) / size), -1.0, static_cast<double>(count));
  };
  first = std::max(static_cast<int32_t>(index(std::min(a, b))), 0);
  last = std::min(static_cast<int32_t>(index(std::max(a, b))), count - 1);
}

void CGrid::SetRectangle(double x1, double y1, double x2, double y2, int32_t value) {
  int32_t h1, h2, v1, v2;
  CellRange(x1, x2, left, cellWidth, hcells, h1, h2);
  CellRange(y1, y2, top, cellHeight, vcells, v1, v2);
  for (int32_t h = h1; h <= h2; ++h) {
    for (int32_t v = v1; v <= v2; ++v) SetCell(h, v, value);
  }
}

void CGrid::AddInstance(const CInstance& inst, bool precise) {
  int32_t h1, h2, v1, v2;
  const InstanceBox& box = inst.Box();
  CellRange(box.left, box.right, left, cellWidth, hcells, h1, h2);
  CellRange(box.top, box.bottom, top, cellHeight, vcells, v1, v2);
  for (int32_t h = h1; h <= h2; ++h) {
    for (int32_t v = v1; v <= v2; ++v) {
      int32_t& cell = cells[static_cast<size_t>(v) + static_cast<size_t>(h) * vcells];
      if (!precise) {
        cell = kForbidden;
        continue;
      }
      if (cell == kForbidden) continue;
      const double x1 = static_cast<double>(h) * cellWidth + left, y1 = static_cast<double>(v) * cellHeight + top;
      if (InstanceMeetsRectangle(inst, x1, y1, x1 + cellWidth - 1, y1 + cellHeight - 1, true)) cell = kForbidden;
    }
  }
}

bool CGrid::Inside(double x, double y) const {
  return x >= left && x < left + static_cast<double>(hcells) * cellWidth && y >= top &&
         y < top + static_cast<double>(vcells) * cellHeight;
}

bool CGrid::FindPath(CPath& path, double xs, double ys, double xg, double yg, bool allowdiag) {
  if (!Inside(xs, ys) || !Inside(xg, yg)) return false;
  const auto cellOf = [&](double x, double y) {
    // Inside the grid, so the quotients are not negative; the clamp guards the last
    // column against rounding of the division.
    const int32_t h = std::min(static_cast<int32_t>((x - left) / cellWidth), hcells - 1);
    const int32_t v = std::min(static_cast<int32_t>((y - top) / cellHeight), vcells - 1);
    return v + h * vcells;
  };
  const int32_t start = cellOf(xs, ys), goal = cellOf(xg, yg);
  if (cells[start] == kForbidden || cells[goal] == kForbidden) return false;
  int32_t visited = 0;
  const bool found = Search(start, goal, allowdiag, visited);
  if (found) Route(start, goal, xs, ys, xg, yg, allowdiag);
  // Only the cells the search reached hold distances.
  for (int32_t i = 0; i < visited; ++i) cells[queue_[i]] = kFree;
  if (!found) return false;
  path.ClearPoints();
  path.SetKind(0);
  path.SetClosed(false);
  path.AssignPoints(route_);
  return true;
}

// Breadth first from the start: every cell reached gets its distance + 1. Returns in
// `visited` how many cells were queued (the first entries of queue_).
bool CGrid::Search(int32_t start, int32_t goal, bool allowdiag, int32_t& visited) {
  if (queue_.size() != cells.size()) queue_.assign(cells.size(), 0);
  int32_t* const c = cells.data();
  int32_t* const queue = queue_.data();
  const int32_t rows = vcells;
  int32_t head = 0, tail = 0;
  c[start] = 1;
  queue[tail++] = start;
  bool found = false;
  while (head < tail) {
    const int32_t at = queue[head++];
    if (at == goal) {
      found = true;
      break;
    }
    const int32_t next = c[at] + 1;
    const int32_t h = at / rows, v = at - h * rows;
    const bool hasLeft = h > 0, hasRight = h < hcells - 1, hasUp = v > 0, hasDown = v < rows - 1;
    const bool l = hasLeft && c[at - rows] == kFree;
    const bool r = hasRight && c[at + rows] == kFree;
    const bool u = hasUp && c[at - 1] == kFree;
    const bool d = hasDown && c[at + 1] == kFree;
    const auto enter = [&](int32_t cell) {
      c[cell] = next;
      queue[tail++] = cell;
    };
    if (l) enter(at - rows);
    if (r) enter(at + rows);
    if (u) enter(at - 1);
    if (d) enter(at + 1);
    if (!allowdiag) continue;
    // A diagonal needs both cells beside it open as well: no cutting corners.
    if (l && d && c[at - rows + 1] == kFree) enter(at - rows + 1);
    if (l && u && c[at - rows - 1] == kFree) enter(at - rows - 1);
    if (r && d && c[at + rows + 1] == kFree) enter(at + rows + 1);
    if (r && u && c[at + rows - 1] == kFree) enter(at + rows - 1);
  }
  visited = tail;
  return found;
}

// Walks back from the goal over cells one closer to the start each time, collecting
// the route in reverse, then turns it around.
void CGrid::Route(int32_t start, int32_t goal, double xs, double ys, double xg, double yg, bool allowdiag) {
  const int32_t rows = vcells;
  route_.clear();
  route_.push_back({xg, yg, kPointSpeed});
  const auto usable = [&](int32_t cell, int32_t want) { return cells[cell] == want; };
  const auto open = [&](int32_t cell) { return cells[cell] != kForbidden; };
  int32_t at = goal;
  while (at != start) {
    const int32_t want = cells[at] - 1;
    const int32_t h = at / rows, v = at - h * rows;
    const bool hasLeft = h > 0, hasRight = h < hcells - 1, hasUp = v > 0, hasDown = v < rows - 1;
    int32_t step = -1;
    if (hasLeft && usable(at - rows, want)) {
      step = at - rows;
    } else if (hasRight && usable(at + rows, want)) {
      step = at + rows;
    } else if (hasUp && usable(at - 1, want)) {
      step = at - 1;
    } else if (hasDown && usable(at + 1, want)) {
      step = at + 1;
    } else if (allowdiag) {
      // The walk back keeps to the same rule as the search: a diagonal step only
      // where neither cell beside it is forbidden.
      const auto diagonal = [&](bool inside, int32_t cell, int32_t side1, int32_t side2) {
        return inside && usable(cell, want) && open(side1) && open(side2);
      };
      if (diagonal(hasLeft && hasDown, at - rows + 1, at - rows, at + 1)) {
        step = at - rows + 1;
      } else if (diagonal(hasRight && hasDown, at + rows + 1, at + rows, at + 1)) {
        step = at + rows + 1;
      } else if (diagonal(hasLeft && hasUp, at - rows - 1, at - rows, at - 1)) {
        step = at - rows - 1;
      } else if (diagonal(hasRight && hasUp, at + rows - 1, at + rows, at - 1)) {
        step = at + rows - 1;
      }
    }
    // Every reached cell has a neighbour it was reached from, so this does not
    // happen; the guard keeps a damaged grid from looping.
    if (step < 0) break;
    at = step;
    if (at == start) break;
    const int32_t sh = at / rows, sv = at - sh * rows;
    route_.push_back({static_cast<double>(sh) * cellWidth + left + cellWidth / 2,
                      static_cast<double>(sv) * cellHeight + top + cellHeight / 2, kPointSpeed});
  }
  route_.push_back({xs, ys, kPointSpeed});
  std::reverse(route_.begin(), route_.end());
}

void CGrid::Draw() const {
  const double alpha = hearth::Draw().DrawAlpha;
  const uint32_t red = ToDeviceColor(kRed, alpha), green = ToDeviceColor(kGreen, alpha);
  for (int32_t h = 0; h < hcells; ++h) {
    for (int32_t v = 0; v < vcells; ++v) {
      const double x1 = static_cast<double>(h) * cellWidth + left, y1 = static_cast<double>(v) * cellHeight + top;
      const uint32_t color = Cell(h, v) == kForbidden ? red : green;
      DrawRectangle(x1, y1, x1 + cellWidth, y1 + cellHeight, false, color, color, color, color);
    }
  }
}

}  // namespace hearth
