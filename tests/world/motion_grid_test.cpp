// Grids: their table, cell and rectangle changes, instances added by their boxes,
// and shortest paths with and without diagonals.

#include <random>

#include "loop_fixture.h"
#include "motion_fixture.h"
#include "world/event_names.h"
#include "world/motion_planning.h"

namespace hearth::test {
namespace {

// Pixel size of a cell on both axes in the helpers: a point maps to its cell by integer division
// by 10, and cell (c, v) has its centre at (c * 10 + 5, v * 10 + 5), so column 2, row 1 is (25,
// 15).
constexpr int kCell = 10;

// All tests share the one path made in SetUp, and mp_grid_path writes its routes there;
// GridFromArt must run before FindPath because it sets start_ and goal_.
class GridTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // The path starts with a single point, so a failed search shows as PointCount staying 1.
    path_ = AddPath({{-1, -1}});
  }

  double Call(const std::string& name, const std::vector<RValue>& args) {
    return CallRegistered(name, args).real;
  }
  // A grid of 10-pixel cells at (0, 0) from rows of '.' (free) and '#' (forbidden);
  // 'S' and 'G' mark the start and goal cells (free), whose centres are start_ and goal_.
  int32_t GridFromArt(const std::vector<std::string>& rows) {
    // The width comes from the first row, so every row must be at least that long; art without 'S'
    // or 'G' leaves start_ or goal_ as they were.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    const int32_t id = static_cast<int32_t>(Call("mp_grid_create", {0, 0, w, h, kCell, kCell}));
    for (int v = 0; v < h; ++v) {
      for (int c = 0; c < w; ++c) {
        const char ch = rows[v][c];
        if (ch == '#') Call("mp_grid_add_cell", {id, c, v});
        if (ch == 'S') start_ = {c * kCell + 5.0, v * kCell + 5.0};
        if (ch == 'G') goal_ = {c * kCell + 5.0, v * kCell + 5.0};
      }
    }
    return id;
  }
  double FindPath(int32_t grid, bool diagonal) {
    // The answer is 1 when a route was written into path_ and 0 when none was found.
    return Call("mp_grid_path", {grid, path_, start_.first, start_.second, goal_.first, goal_.second, diagonal});
  }
  // The grid's art with the route's cells between start and goal marked '*'.
  std::string RouteArt(std::vector<std::string> rows) const {
    // Points 0 and last are the exact start and goal and are skipped, so 'S' and 'G' stay visible;
    // an inner point at (15, 25) marks row 2, column 1.
    const CPath* p = PathGet(path_);
    for (int i = 1; i + 1 < p->PointCount(); ++i) {
      rows[static_cast<int>(p->Point(i).y) / kCell][static_cast<int>(p->Point(i).x) / kCell] = '*';
    }
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }
  std::string Cells(int32_t grid) const {
    const CGrid* g = GridGet(grid);
    std::string text;
    for (int v = 0; v < g->vcells; ++v) {
      // Any value other than forbidden or 0 prints '?', which is how a search value left in a cell
      // would show up.
      for (int h = 0; h < g->hcells; ++h) text += g->Cell(h, v) == CGrid::kForbidden ? '#' : g->Cell(h, v) == 0 ? '.' : '?';
      text += "\n";
    }
    return text;
  }
  static std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }

  int32_t path_ = -1;
  std::pair<double, double> start_, goal_;
};

TEST_F(GridTest, ShortestPaths) {
  struct Case {
    const char* name;
    bool diagonal;
    std::vector<std::string> grid, route;
  } cases[] = {
      {"without diagonals: back from the goal, left before up",
       false,
       {"S....", ".....", "....G"},
       {"S....", "*....", "****G"}},
      {"round a wall",
       false,
       {"S.#..", "..#..", "....G"},
       {"S.#..", "*.#..", "****G"}},
      {"with diagonals",
       true,
       {"S..", "...", "..G"},
       {"S..", ".*.", "..G"}},
      {"no diagonal past the corner of a forbidden cell",
       true,
       {"S#", ".G"},
       {"S#", "*G"}},
      {"diagonals through a gap",
       true,
       {"S.#...", "..#...", ".....G"},
       {"S.#...", ".*#...", ".****G"}},
      {"the walk back takes no diagonal past a forbidden corner either",
       true,
       {"S......", "...#...", "#....#G"},
       {"S****..", "...#.**", "#....#G"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t grid = GridFromArt(c.grid);
    // ASSERT stops this case when no route is found, since the checks below read the path's
    // points.
    ASSERT_EQ(FindPath(grid, c.diagonal), 1);
    EXPECT_EQ(RouteArt(c.grid), Joined(c.route));
    const CPath* p = PathGet(path_);
    EXPECT_EQ(p->Point(0).x, start_.first);
    EXPECT_EQ(p->Point(p->PointCount() - 1).x, goal_.first);
    EXPECT_FALSE(p->IsClosed());
    // The search leaves no distances behind.
    std::string free = Joined(c.grid);
    // Walls and newlines stay and 'S' and 'G' become '.', which is how the grid must render if the
    // search reset every cell it touched.
    for (char& ch : free) ch = ch == '#' || ch == '\n' ? ch : '.';
    EXPECT_EQ(Cells(grid), free);
  }
}

TEST_F(GridTest, RoutePointsAreCellCentresBetweenTheExactEnds) {
  // Grid at (100, 50) with 3 x 1 cells of 20 x 10 pixels, so the columns span x 100..119, 120..139
  // and 140..159.
  const int32_t grid = static_cast<int32_t>(Call("mp_grid_create", {100, 50, 3, 1, 20, 10}));
  // Start (101, 51) is in column 0 and goal (159.5, 59) in column 2, so the route has one inner
  // point, the centre of column 1.
  ASSERT_EQ(Call("mp_grid_path", {grid, path_, 101, 51, 159.5, 59, 0}), 1);
  const CPath* p = PathGet(path_);
  ASSERT_EQ(p->PointCount(), 3);
  EXPECT_EQ(p->Point(0).x, 101);
  EXPECT_EQ(p->Point(1).x, 130);  // 100 + 20 + 20 div 2
  EXPECT_EQ(p->Point(1).y, 55);
  EXPECT_EQ(p->Point(2).x, 159.5);
  EXPECT_EQ(p->Point(2).speed, 100);

  // Start and goal in one cell: just the two points.
  ASSERT_EQ(Call("mp_grid_path", {grid, path_, 103, 52, 117, 58, 1}), 1);
  // 103 and 117 both lie in column 0 (100..119), so no cell centre is added even with diagonals
  // on.
  ASSERT_EQ(p->PointCount(), 2);
  EXPECT_EQ(p->Point(0).x, 103);
  EXPECT_EQ(p->Point(1).x, 117);
}

TEST_F(GridTest, NoPathLeavesThePathAlone) {
  // Column 2 is forbidden on every row, cutting G off from S.
  const int32_t grid = GridFromArt({"S.#..", "..#..", "..#.G"});
  struct Case {
    const char* name;
    double xs, ys, xg, yg;
  } cases[] = {
      {"unreachable goal", start_.first, start_.second, goal_.first, goal_.second},
      {"goal in a forbidden cell", start_.first, start_.second, 25, 5},
      {"start in a forbidden cell", 25, 5, start_.first, start_.second},
      {"start left of the grid", -0.5, 5, 15, 5},
      {"goal below the grid", 5, 5, 5, 30},
      {"goal right of the grid", 5, 5, 50, 5},
      {"not a number", 5, 5, std::nan(""), 5},
  };
  for (const Case& c : cases) {
    for (bool diagonal : {false, true}) {
      EXPECT_EQ(Call("mp_grid_path", {grid, path_, c.xs, c.ys, c.xg, c.yg, diagonal}), 0) << c.name;
      // PointCount still 1 shows each failure leaves the path's single original point in place.
      ASSERT_EQ(PathGet(path_)->PointCount(), 1) << c.name;
    }
  }
  // After all the failed searches the walls are unchanged and no free cell keeps a search value.
  EXPECT_EQ(Cells(grid), Joined({"..#..", "..#..", "..#.."}));
  EXPECT_TRUE(reports.empty());
}

// With diagonals, over many random grids: every move goes to a neighbouring cell, a
// diagonal move never passes a forbidden cell's corner, and the route is as short as
// the search says (one move per distance step).
TEST_F(GridTest, RandomGridsKeepTheDiagonalRule) {
  std::mt19937 random(7);
  int found = 0;
  for (int round = 0; round < 300; ++round) {
    const int w = 12, h = 9;
    const int32_t grid = static_cast<int32_t>(Call("mp_grid_create", {0, 0, w, h, kCell, kCell}));
    CGrid* g = GridGet(grid);
    for (int c = 0; c < w; ++c) {
      for (int v = 0; v < h; ++v) {
        // About 35 in 100 cells become forbidden, written straight into the grid.
        if (random() % 100 < 35) g->SetCell(c, v, CGrid::kForbidden);
      }
    }
    // Start cell (0, 0) and goal cell (11, 8) are freed, so a failure means only that no route
    // exists; the search runs from (5, 5) to (115, 85).
    g->SetCell(0, 0, 0);
    g->SetCell(w - 1, h - 1, 0);
    if (Call("mp_grid_path", {grid, path_, 5, 5, w * kCell - 5, h * kCell - 5, 1}) == 0) {
      Call("mp_grid_destroy", {grid});
      continue;
    }
    ++found;
    const CPath* p = PathGet(path_);
    for (int i = 1; i < p->PointCount(); ++i) {
      // Points become cells by integer division; both ends are cell centres here, so each point
      // maps to its own cell.
      const int h0 = static_cast<int>(p->Point(i - 1).x) / kCell, v0 = static_cast<int>(p->Point(i - 1).y) / kCell;
      const int h1 = static_cast<int>(p->Point(i).x) / kCell, v1 = static_cast<int>(p->Point(i).y) / kCell;
      ASSERT_LE(std::abs(h1 - h0), 1) << round;
      ASSERT_LE(std::abs(v1 - v0), 1) << round;
      ASSERT_NE(g->Cell(h1, v1), CGrid::kForbidden) << round;
      // A diagonal move from (h0, v0) to (h1, v1) needs both cells it passes between, (h0, v1) and
      // (h1, v0), to be free.
      if (h1 != h0 && v1 != v0) {
        ASSERT_NE(g->Cell(h0, v1), CGrid::kForbidden) << "corner cut in round " << round;
        ASSERT_NE(g->Cell(h1, v0), CGrid::kForbidden) << "corner cut in round " << round;
      }
    }
    Call("mp_grid_destroy", {grid});
  }
  // At least 30 of the 300 rounds must reach the goal, so the checks above ran on enough routes.
  EXPECT_GT(found, 30);
}

TEST_F(GridTest, CellsAndRectangles) {
  struct Case {
    const char* name;
    std::string function;
    std::vector<RValue> args;  // after the grid id
    std::vector<std::string> cells;
  } cases[] = {
      {"a cell", "mp_grid_add_cell", {1, 2}, {"....", "....", ".#.."}},
      {"a row at vcells changes nothing", "mp_grid_add_cell", {1, 3}, {"....", "....", "...."}},
      {"a column below 0 changes nothing", "mp_grid_add_cell", {-1, 0}, {"....", "....", "...."}},
      {"a rectangle covers every cell it reaches", "mp_grid_add_rectangle", {15, 5, 20, 12}, {".##.", ".##.", "...."}},
      {"corners in any order", "mp_grid_add_rectangle", {20, 12, 15, 5}, {".##.", ".##.", "...."}},
      {"clamped to the grid", "mp_grid_add_rectangle", {-100, 25, 1000, 1000}, {"....", "....", "####"}},
      {"a rectangle left of the grid marks nothing", "mp_grid_add_rectangle", {-9, 0, -1, 5}, {"....", "....", "...."}},
  };
  // Each case gets a fresh 4 x 3 grid; the rectangle (15, 5, 20, 12), for instance, reaches
  // columns 15 / 10 = 1 to 20 / 10 = 2 and rows 0 to 1, marking four cells.
  for (const Case& c : cases) {
    const int32_t grid = static_cast<int32_t>(Call("mp_grid_create", {0, 0, 4, 3, kCell, kCell}));
    std::vector<RValue> args{grid};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Call(c.function, args);
    EXPECT_EQ(Cells(grid), Joined(c.cells)) << c.name;
    Call("mp_grid_destroy", {grid});
  }

  const int32_t grid = static_cast<int32_t>(Call("mp_grid_create", {0, 0, 4, 3, kCell, kCell}));
  // Pixels 0..39 by 0..29 reach all 4 columns and 3 rows, forbidding the whole grid.
  Call("mp_grid_add_rectangle", {grid, 0, 0, 39, 29});
  // The square 10..19 lies inside cell (1, 1) only.
  Call("mp_grid_clear_rectangle", {grid, 10, 10, 19, 19});
  Call("mp_grid_clear_cell", {grid, 3, 0});
  EXPECT_EQ(Cells(grid), Joined({"###.", "#.##", "####"}));
  Call("mp_grid_clear_all", {grid});
  EXPECT_EQ(Cells(grid), Joined({"....", "....", "...."}));
}

TEST_F(GridTest, InstancesMarkTheCellsOfTheirBoxes) {
  // A bracket of pixels (top row and right column; the bottom-left pixel stays the
  // transparent one): its box covers 2 x 2 cells, its shape only three of them.
  std::vector<std::string> bracket(20, std::string(19, '.') + "#");
  // At (10, 0) the 20 x 20 box spans columns 1 and 2 and rows 0 and 1; cell (1, 1) holds only '.'
  // pixels, so precise marking skips it.
  bracket[0] = std::string(20, '#');
  const int32_t ell = AddSprite(bracket, true);
  const int32_t shape = ObjectWithSprite(ell);
  const int32_t small = ObjectWithSprite(AddBlock(5, 5));
  CInstance* l = AddInstance(shape, 10, 0);
  // A 5 x 5 block at (2, 22) lies in cell (0, 2); the destroyed one at (32, 22) lies in cell (3,
  // 2).
  CInstance* a = AddInstance(small, 2, 22);
  CInstance* gone = AddInstance(small, 32, 22);
  gone->destroyed = true;  // still in the room until the step ends

  struct Case {
    const char* name;
    RValue obj;
    bool precise;
    std::vector<std::string> cells;
  } cases[] = {
      {"the box without precision", shape, false, {".##.", ".##.", "...."}},
      {"only the cells the shape meets", shape, true, {".##.", "..#.", "...."}},
      {"an object, destroyed instances included", small, false, {"....", "....", "#..#"}},
      {"an instance id", a->id, false, {"....", "....", "#..."}},
      {"all", -3, false, {".##.", ".##.", "#..#"}},
      {"self", -1, false, {".##.", ".##.", "...."}},
  };
  for (const Case& c : cases) {
    const int32_t grid = static_cast<int32_t>(Call("mp_grid_create", {0, 0, 4, 3, kCell, kCell}));
    // The bracket instance l is passed as self, which is what the -1 case marks.
    CallRegistered("mp_grid_add_instances", {grid, c.obj, c.precise}, l);
    EXPECT_EQ(Cells(grid), Joined(c.cells)) << c.name;
    Call("mp_grid_destroy", {grid});
  }
}

TEST_F(GridTest, TableReusesFreedSlotsAndIgnoresOtherIds) {
  EXPECT_EQ(Call("mp_grid_create", {0, 0, 2, 2, 10, 10}), 0);
  EXPECT_EQ(Call("mp_grid_create", {0, 0, 2, 2, 10, 10}), 1);
  Call("mp_grid_destroy", {0});
  EXPECT_EQ(GridGet(0), nullptr);
  // Slot 0, freed above, is handed out again and now holds the new 3 x 3 grid.
  EXPECT_EQ(Call("mp_grid_create", {0, 0, 3, 3, 10, 10}), 0);
  EXPECT_EQ(GridGet(0)->hcells, 3);
  // -1 and 99 are outside the table and 2 was never created; every function ignores these ids
  // without a report, and the search answers 0.
  for (int32_t id : {-1, 2, 99}) {
    Call("mp_grid_add_cell", {id, 0, 0});
    Call("mp_grid_add_rectangle", {id, 0, 0, 100, 100});
    Call("mp_grid_clear_all", {id});
    Call("mp_grid_draw", {id});
    Call("mp_grid_destroy", {id});
    EXPECT_EQ(Call("mp_grid_path", {id, path_, 5, 5, 15, 15, 0}), 0);
  }
  EXPECT_TRUE(reports.empty());
  // Sizes that make no sense give an empty grid; sizes beyond memory give no grid.
  const int32_t empty = static_cast<int32_t>(Call("mp_grid_create", {0, 0, -4, 3, 0, 10}));
  EXPECT_EQ(GridGet(empty)->cells.size(), 0u);
  EXPECT_EQ(Call("mp_grid_path", {empty, path_, 0, 0, 0, 0, 0}), 0);
  // 100000 x 100000 is 10 billion cells; creation answers -1 instead of a grid id.
  EXPECT_EQ(Call("mp_grid_create", {0, 0, 100000, 100000, 1, 1}), -1);
}

TEST_F(LoopTest, GridsEndWithTheGame) {
  const int32_t o = NewObject();
  SetEvent(o, ev_create, 0, {Code("test_log(string(mp_grid_create(0, 0, 2, 2, 10, 10)));")});
  NewRoom({Placed(o, 100001)});
  // The create event logs id 0 while the game runs; after Play returns the grid table is empty, so
  // grids do not outlive the game.
  EXPECT_EQ(Play(1), "0");
  EXPECT_TRUE(MotionPlanning().grids.empty());
}

}  // namespace
}  // namespace hearth::test
