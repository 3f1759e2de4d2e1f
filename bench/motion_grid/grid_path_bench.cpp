// Shortest paths on a 200 x 200 grid with 30% of its cells forbidden, between fixed
// random pairs of free cells (some pairs have no path). Reports paths per second.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "resources/path.h"
#include "world/motion_grid.h"

namespace {

using namespace hearth;

// The grid is kSize cells a side, each kCell pixels square, searched between kPairs fixed start
// and goal pairs.
constexpr int kSize = 200, kCell = 16, kPairs = 64;

// The fixed seed 27 forbids the same cells on every run; random() % 100 < 30 holds for 30 of the
// 100 remainders.
CGrid BlockedGrid() {
  CGrid grid(0, 0, kSize, kSize, kCell, kCell);
  std::mt19937 random(27);
  for (int h = 0; h < kSize; ++h) {
    for (int v = 0; v < kSize; ++v) {
      if (random() % 100 < 30) grid.SetCell(h, v, CGrid::kForbidden);
    }
  }
  return grid;
}

// Draws random cells with seed 4 and keeps only the free ones, placing each point at (3, 7) pixels
// into its cell: cell (2, 5) gives (35, 87).
std::vector<std::pair<double, double>> FreePoints(const CGrid& grid, int count) {
  std::mt19937 random(4);
  std::vector<std::pair<double, double>> points;
  while (static_cast<int>(points.size()) < count) {
    const int h = static_cast<int>(random() % kSize), v = static_cast<int>(random() % kSize);
    if (grid.Cell(h, v) == CGrid::kFree) points.emplace_back(h * kCell + 3.0, v * kCell + 7.0);
  }
  return points;
}

void Paths(benchmark::State& state) {
  const bool diagonal = state.range(0) != 0;
  CGrid grid = BlockedGrid();
  const auto starts = FreePoints(grid, kPairs);
  // Same seed as the starts, so the accepted points come out in the same order; dropping the first
  // makes goal k the start k + 1.
  auto goals = FreePoints(grid, kPairs + 1);
  goals.erase(goals.begin());
  CPath path;
  int64_t found = 0, i = 0;
  for (auto _ : state) {
    // Cycles through the 64 pairs, and one path object is reused by every search.
    const auto& [xs, ys] = starts[i % kPairs];
    const auto& [xg, yg] = goals[i % kPairs];
    found += grid.FindPath(path, xs, ys, xg, yg, diagonal);
    ++i;
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
  // The mean of what FindPath returned per search, so a pair with no path lowers it.
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Runs once with diagonal moves off and once with them on.
BENCHMARK(Paths)->ArgName("diagonal")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
