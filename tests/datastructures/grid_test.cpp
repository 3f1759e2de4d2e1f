// Grids: cells, regions, disks, region copies, statistics and searches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "datastructures/ds_grid.h"
#include "datastructures/ds_tables.h"
#include "code/random_generator.h"
#include "ds_call.h"

namespace hearth {
namespace {

using test::Call;
using test::CallId;
using test::ErrorWatch;
using test::IsReal;
using test::IsString;

// Rows of a grid of reals, top to bottom, for compact expectations: "1 2|3 4".
std::string Rows(const CDS_Grid& g) {
  // Reals are cut to int by static_cast, so fractional cell values print truncated, and strings
  // are printed as they are.
  std::string s;
  for (int y = 0; y < g.Height(); ++y) {
    if (y) s += "|";
    for (int x = 0; x < g.Width(); ++x) {
      if (x) s += " ";
      const RValue& v = g.Cell(x, y);
      s += v.IsString() ? v.string.str() : std::to_string(static_cast<int>(v.real));
    }
  }
  return s;
}

// Each cell holds y * 10 + x, so a value tells where it came from; for example, cell (2, 1) holds
// 12.
CDS_Grid Numbered(int w, int h) {
  CDS_Grid g(w, h);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) g.Cell(x, y) = RValue(y * 10 + x);
  return g;
}

// Set always replaces the cell. When the kinds match, Add sums reals or concatenates strings. When
// they differ, the cell takes the added value. Multiply only changes real cells multiplied by
// reals, and any other pairing leaves the cell unchanged.
TEST(DsGrid, CellOperationsByKind) {
  struct Case {
    CellOp op;
    RValue cell, value, expected;
  };
  const std::vector<Case> cases = {
      {CellOp::Set, 1, "s", "s"},        {CellOp::Add, 2, 3, 5},       {CellOp::Add, "a", "b", "ab"},
      {CellOp::Add, "a", 1, 1},          {CellOp::Add, 1, "a", "a"},   {CellOp::Multiply, 2, 3, 6},
      {CellOp::Multiply, "a", 3, "a"},   {CellOp::Multiply, 2, "x", 2},
  };
  for (const Case& c : cases) {
    RValue cell = c.cell;
    ApplyCellOp(c.op, cell, c.value);
    EXPECT_EQ(cell.kind, c.expected.kind);
    EXPECT_EQ(cell.real, c.expected.real);
    EXPECT_EQ(cell.string.view(), c.expected.string.view());
  }
}

TEST(DsGrid, FunctionsOnCellsAndOutside) {
  // Writes outside the grid are ignored, and reads outside it give real 0.
  int g = static_cast<int>(Call("ds_grid_create", {3, 2}).real);
  EXPECT_EQ(Call("ds_grid_width", {g}).real, 3);
  EXPECT_EQ(Call("ds_grid_height", {g}).real, 2);
  EXPECT_TRUE(IsReal(Call("ds_grid_get", {g, 2, 1}), 0));
  Call("ds_grid_set", {g, 2, 1, "a"});
  Call("ds_grid_add", {g, 2, 1, "b"});
  Call("ds_grid_set", {g, 3, 0, 9});  // outside: nothing
  Call("ds_grid_set", {g, -1, 0, 9});
  EXPECT_TRUE(IsString(Call("ds_grid_get", {g, 2, 1}), "ab"));
  EXPECT_TRUE(IsReal(Call("ds_grid_get", {g, 3, 0}), 0));
  Call("ds_grid_clear", {g, 4});
  Call("ds_grid_multiply", {g, 0, 0, 2.5});
  EXPECT_EQ(Call("ds_grid_get", {g, 0, 0}).real, 10);
  // Clear sets all six cells to 4, and multiplying cell (0, 0) by 2.5 makes it 10. The sum is then
  // 10 + 5 × 4 = 30.
  EXPECT_EQ(Call("ds_grid_get_sum", {g, 0, 0, 2, 1}).real, 10 + 5 * 4);
  Call("ds_grid_destroy", {g});
}

// Region accepts its corners in any order and clips them to the grid. For example, (2, 1, 1, 0)
// covers columns 1 to 2 of both rows. A region starting at x = 3 on a grid three wide covers
// nothing.
TEST(DsGrid, RegionsAreClippedAndMayBeGivenBackwards) {
  struct Case {
    int x1, y1, x2, y2;
    const char* rows;
  };
  const std::vector<Case> cases = {
      {0, 0, 1, 1, "1 1 0|1 1 0"},  {2, 1, 1, 0, "0 1 1|0 1 1"}, {-5, 1, 9, 9, "0 0 0|1 1 1"},
      {3, 0, 9, 1, "0 0 0|0 0 0"},  {1, 0, 1, 0, "0 1 0|0 0 0"},
  };
  for (const Case& c : cases) {
    CDS_Grid g(3, 2);
    g.ApplyRegion(CellOp::Set, g.Region(c.x1, c.y1, c.x2, c.y2), 1);
    EXPECT_EQ(Rows(g), c.rows) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

// A disk covers each cell whose distance from (xm, ym) is at most r. Radius 1 gives a plus shape,
// and radius 1.5 also takes the diagonals, which lie about 1.41 away. A centre at 2.5 with radius
// 0.5 reaches columns 2 and 3. A centre off the grid, or a NaN radius, covers nothing.
TEST(DsGrid, DisksCoverCellsWithinTheRadius) {
  struct Case {
    double xm, ym, r;
    const char* rows;
  };
  const std::vector<Case> cases = {
      {2, 2, 1, "0 0 0 0 0|0 0 1 0 0|0 1 1 1 0|0 0 1 0 0|0 0 0 0 0"},
      {2, 2, 1.5, "0 0 0 0 0|0 1 1 1 0|0 1 1 1 0|0 1 1 1 0|0 0 0 0 0"},
      {0, 0, 2, "1 1 1 0 0|1 1 0 0 0|1 0 0 0 0|0 0 0 0 0|0 0 0 0 0"},
      {2.5, 2, 0.5, "0 0 0 0 0|0 0 0 0 0|0 0 1 1 0|0 0 0 0 0|0 0 0 0 0"},
      {2, 2, 0, "0 0 0 0 0|0 0 0 0 0|0 0 1 0 0|0 0 0 0 0|0 0 0 0 0"},
      {-9, 2, 1, "0 0 0 0 0|0 0 0 0 0|0 0 0 0 0|0 0 0 0 0|0 0 0 0 0"},
      {1e300, 2, 1, "0 0 0 0 0|0 0 0 0 0|0 0 0 0 0|0 0 0 0 0|0 0 0 0 0"},
      {2, 2, std::nan(""), "0 0 0 0 0|0 0 0 0 0|0 0 0 0 0|0 0 0 0 0|0 0 0 0 0"},
  };
  for (const Case& c : cases) {
    CDS_Grid g(5, 5);
    g.ApplyDisk(CellOp::Set, g.Disk(c.xm, c.ym, c.r), 1);
    EXPECT_EQ(Rows(g), c.rows) << c.xm << "," << c.ym << " r " << c.r;
  }
}

// Only real cells count. A region of strings keeps the starting values: max -1e8, min 1e8, and
// mean and sum 0. Later, the mean over columns 1 to 2 is (4 − 2) / 2 = 1, because strings are
// neither summed nor counted.
TEST(DsGrid, StatisticsSkipStrings) {
  int g = static_cast<int>(Call("ds_grid_create", {3, 3}).real);
  Call("ds_grid_set_region", {g, 0, 0, 2, 2, "s"});
  EXPECT_EQ(Call("ds_grid_get_max", {g, 0, 0, 2, 2}).real, -1e8);
  EXPECT_EQ(Call("ds_grid_get_min", {g, 0, 0, 2, 2}).real, 1e8);
  EXPECT_EQ(Call("ds_grid_get_mean", {g, 0, 0, 2, 2}).real, 0);
  EXPECT_EQ(Call("ds_grid_get_sum", {g, 0, 0, 2, 2}).real, 0);
  Call("ds_grid_set", {g, 1, 1, 4});
  Call("ds_grid_set", {g, 2, 1, -2});
  Call("ds_grid_set", {g, 0, 0, -3e8});
  EXPECT_EQ(Call("ds_grid_get_sum", {g, 0, 0, 2, 2}).real, 2 - 3e8);
  EXPECT_EQ(Call("ds_grid_get_mean", {g, 1, 0, 2, 2}).real, 1);
  EXPECT_EQ(Call("ds_grid_get_max", {g, 1, 0, 2, 2}).real, 4);
  EXPECT_EQ(Call("ds_grid_get_min", {g, 1, 0, 2, 2}).real, -2);
  EXPECT_EQ(Call("ds_grid_get_min", {g, 0, 0, 0, 0}).real, -3e8);
  // The maximum starts at -1e8, so a lone cell of -3e8 never replaces it.
  EXPECT_EQ(Call("ds_grid_get_max", {g, 0, 0, 0, 0}).real, -1e8);  // below the starting maximum
  // The radius-1 disk around (1, 1) holds reals 4 and -2 and three strings, so its sum is 2 and
  // its mean is 1.
  EXPECT_EQ(Call("ds_grid_get_disk_sum", {g, 1, 1, 1}).real, 2);
  EXPECT_EQ(Call("ds_grid_get_disk_max", {g, 1, 1, 1}).real, 4);
  EXPECT_EQ(Call("ds_grid_get_disk_min", {g, 1, 1, 1}).real, -2);
  EXPECT_EQ(Call("ds_grid_get_disk_mean", {g, 1, 1, 1}).real, 1);
  Call("ds_grid_destroy", {g});
}

// Searches scan column by column, x outer and y inner, and report the first match. A match needs
// the same kind, and reals match within the precision. A miss reports 0 for both x and y.
TEST(DsGrid, SearchesReportTheFirstCellColumnByColumn) {
  int g = static_cast<int>(Call("ds_grid_create", {4, 4}).real);
  Call("ds_grid_set", {g, 2, 0, 7});
  Call("ds_grid_set", {g, 1, 3, 7});
  Call("ds_grid_set", {g, 3, 3, "7"});
  EXPECT_EQ(Call("ds_grid_value_exists", {g, 0, 0, 3, 3, 7}).real, 1);
  EXPECT_EQ(Call("ds_grid_value_x", {g, 0, 0, 3, 3, 7}).real, 1);  // x outer: (1,3) before (2,0)
  EXPECT_EQ(Call("ds_grid_value_y", {g, 0, 0, 3, 3, 7}).real, 3);
  // Starting at column 2, (2, 0) comes first, and 7.000000001 matches its 7 within the tolerance.
  EXPECT_EQ(Call("ds_grid_value_x", {g, 2, 0, 3, 3, 7.000000001}).real, 2);
  EXPECT_EQ(Call("ds_grid_value_x", {g, 0, 0, 3, 3, "7"}).real, 3);
  EXPECT_EQ(Call("ds_grid_value_exists", {g, 0, 0, 3, 3, 8}).real, 0);
  EXPECT_EQ(Call("ds_grid_value_x", {g, 0, 0, 3, 3, 8}).real, 0);
  EXPECT_EQ(Call("ds_grid_value_y", {g, 0, 0, 3, 3, 8}).real, 0);
  EXPECT_EQ(Call("ds_grid_value_disk_exists", {g, 2, 1, 1, 7}).real, 1);
  EXPECT_EQ(Call("ds_grid_value_disk_x", {g, 2, 1, 1, 7}).real, 2);
  EXPECT_EQ(Call("ds_grid_value_disk_y", {g, 2, 1, 1, 7}).real, 0);
  EXPECT_EQ(Call("ds_grid_value_disk_exists", {g, 0, 0, 1, 7}).real, 0);
  Call("ds_grid_destroy", {g});
}

// ApplyGridRegion clips the source rectangle to the source grid and the destination to the target,
// then applies the operation at (xpos, ypos). When copying within one grid, every written cell
// gets the source's value from before the copy. For example, moving cells 0 to 4 right by two
// gives 0 1 0 1 2 3 4 7 8 9.
TEST(DsGrid, RegionCopiesClipAndHandleOverlap) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2, xpos, ypos;
    bool sameGrid;
    const char* rows;
  };
  // Sources are numbered y * 10 + x; destinations start at 0 unless copying in place.
  const std::vector<Case> cases = {
      {"plain", 5, 0, 9, 0, 3, 0, false, "0 0 0 5 6 7 8 9 0 0"},
      {"clipped on the right", 5, 0, 9, 0, 7, 0, false, "0 0 0 0 0 0 0 5 6 7"},
      {"negative position", 0, 0, 4, 0, -2, 0, false, "2 3 4 0 0 0 0 0 0 0"},
      {"source beyond its grid", 8, 0, 20, 0, 0, 0, false, "8 9 0 0 0 0 0 0 0 0"},
      {"in place to the right", 0, 0, 4, 0, 2, 0, true, "0 1 0 1 2 3 4 7 8 9"},
      {"in place to the left", 3, 0, 9, 0, 0, 0, true, "3 4 5 6 7 8 9 7 8 9"},
  };
  for (const Case& c : cases) {
    CDS_Grid source = Numbered(10, 1);
    CDS_Grid dest(10, 1);
    CDS_Grid& target = c.sameGrid ? source : dest;
    target.ApplyGridRegion(CellOp::Set, source, c.x1, c.y1, c.x2, c.y2, c.xpos, c.ypos);
    EXPECT_EQ(Rows(target), c.rows) << c.what;
  }
  // Overlap downwards and to the right at once, in two dimensions.
  CDS_Grid g = Numbered(3, 3);
  // The block at (0, 0) to (1, 1) holds 0, 1, 10 and 11, and lands unchanged at (1, 1) to (2, 2)
  // despite the overlap.
  g.ApplyGridRegion(CellOp::Set, g, 0, 0, 1, 1, 1, 1);
  EXPECT_EQ(Rows(g), "0 1 2|10 0 1|20 10 11");
  CDS_Grid h = Numbered(3, 3);
  h.ApplyGridRegion(CellOp::Set, h, 1, 1, 2, 2, 0, 0);
  EXPECT_EQ(Rows(h), "11 12 2|21 22 12|20 21 22");
  CDS_Grid sum = Numbered(3, 1);
  // Adding an identical numbered row doubles each cell: 0, 2, 4.
  sum.ApplyGridRegion(CellOp::Add, Numbered(3, 1), 0, 0, 2, 0, 0, 0);
  EXPECT_EQ(Rows(sum), "0 2 4");
}

TEST(DsGrid, RegionCopyFunctionsCheckBothIds) {
  int a = static_cast<int>(Call("ds_grid_create", {2, 2}).real);
  int b = static_cast<int>(Call("ds_grid_create", {2, 2}).real);
  Call("ds_grid_clear", {b, 3});
  // Multiplying zeros by 3 leaves sum 0, and adding 3 to four cells then gives 12.
  Call("ds_grid_multiply_grid_region", {a, b, 0, 0, 1, 1, 0, 0});
  EXPECT_EQ(Call("ds_grid_get_sum", {a, 0, 0, 1, 1}).real, 0);
  Call("ds_grid_add_grid_region", {a, b, 0, 0, 1, 1, 0, 0});
  EXPECT_EQ(Call("ds_grid_get_sum", {a, 0, 0, 1, 1}).real, 12);
  ErrorWatch watch;
  // A missing source id is reported like a missing destination.
  Call("ds_grid_set_grid_region", {a, 12345, 0, 0, 1, 1, 0, 0});
  EXPECT_TRUE(watch.Any());
  Call("ds_grid_destroy", {a});
  Call("ds_grid_destroy", {b});
}

// Resize keeps the cells that still fit and fills new cells with 0. Width 0 discards every column,
// so growing again starts from 0.
TEST(DsGrid, ResizeKeepsWhatFits) {
  CDS_Grid g = Numbered(3, 2);
  g.Resize(2, 3);
  EXPECT_EQ(Rows(g), "0 1|10 11|0 0");
  g.Resize(0, 5);
  EXPECT_EQ(g.Width(), 0);
  g.Resize(1, 1);
  EXPECT_EQ(Rows(g), "0");
}

// A negative width refuses creation with -1 and an error. A negative resize reports an error and
// keeps the grid at 2 by 2.
TEST(DsGrid, NegativeSizesAreRefused) {
  ErrorWatch watch;
  EXPECT_EQ(Call("ds_grid_create", {-1, 3}).real, -1);
  EXPECT_NE(watch.Last().find("must not be negative"), std::string::npos);
  int g = static_cast<int>(Call("ds_grid_create", {2, 2}).real);
  GetErrorState() = {};
  Call("ds_grid_resize", {g, 4, -2});
  EXPECT_TRUE(watch.Any());
  EXPECT_EQ(Call("ds_grid_width", {g}).real, 2);
  EXPECT_EQ(Call("ds_grid_height", {g}).real, 2);
  Call("ds_grid_destroy", {g});
}

// Sizes and cells are read like every integer argument: halves to even, saturated,
// and NaN is 0 (a size of 0, the first column or row), never a refusal.
TEST(DsGrid, SizesAndCellsRoundLikeEveryIntegerArgument) {
  const double nan = std::nan("");
  struct Case {
    const char* function;
    std::vector<RValue> args;  // after the id
    const char* rows;
  };
  // NaN counts as 0 and halves round to even: 0.5 gives 0, and 1.5 gives 2, which is outside a
  // grid two wide. 1e10 and -1e10 land outside the grid, so set does nothing, while in a region
  // 1e10 is clipped to the last row.
  const std::vector<Case> cases = {
      {"ds_grid_set", {nan, 1, 7}, "0 0|7 0"},
      {"ds_grid_add", {1, nan, 7}, "0 7|0 0"},
      {"ds_grid_set", {0.5, 0.5, 7}, "7 0|0 0"},
      {"ds_grid_set", {1.5, 0.5, 7}, "0 0|0 0"},
      {"ds_grid_set", {1e10, 0, 7}, "0 0|0 0"},
      {"ds_grid_set", {-1e10, 0, 7}, "0 0|0 0"},
      {"ds_grid_set_region", {nan, nan, 1, nan, 7}, "7 7|0 0"},
      {"ds_grid_set_region", {1, 1, nan, 1e10, 7}, "0 0|7 7"},
  };
  for (const Case& c : cases) {
    ErrorWatch watch;
    int g = static_cast<int>(Call("ds_grid_create", {2, 2}).real);
    std::vector<RValue> args = {g};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Call(c.function, args);
    EXPECT_EQ(Rows(*DsTables().grids.Get(g)), c.rows) << c.function << " " << c.args[0].real << "," << c.args[1].real;
    EXPECT_FALSE(watch.Any()) << watch.Last();
    Call("ds_grid_destroy", {g});
  }

  ErrorWatch watch;
  // A NaN width creates a grid 0 wide and 2 high, with no error.
  int g = static_cast<int>(Call("ds_grid_create", {nan, 2}).real);
  ASSERT_GE(g, 0);
  EXPECT_EQ(Call("ds_grid_width", {g}).real, 0);
  EXPECT_EQ(Call("ds_grid_height", {g}).real, 2);
  Call("ds_grid_resize", {g, 2, 2});
  Call("ds_grid_set", {g, 0, 1, 7});
  EXPECT_TRUE(IsReal(Call("ds_grid_get", {g, nan, 1}), 7));
  EXPECT_TRUE(IsReal(Call("ds_grid_get", {g, 1e10, 1}), 0));
  // The region's cell (0, 1) copied to (1, 0).
  Call("ds_grid_set_grid_region", {g, g, 0, 1, 0, 1, 1, nan});
  EXPECT_EQ(Rows(*DsTables().grids.Get(g)), "0 7|7 0");
  // A NaN height resizes to 0 rows without reporting an error.
  Call("ds_grid_resize", {g, 3, nan});
  EXPECT_EQ(Call("ds_grid_width", {g}).real, 3);
  EXPECT_EQ(Call("ds_grid_height", {g}).real, 0);
  EXPECT_FALSE(watch.Any()) << watch.Last();
  Call("ds_grid_destroy", {g});
}

// Shuffle makes 8 × width × height swaps, 48 for this 3 by 2 grid, drawing x1 and x2 and then y1
// and y2 from RandomInteger in that order. Reseeding with 77 and repeating the same draws must
// give the same grid. The last check shows that this seed really moves cells.
TEST(DsGrid, ShuffleDrawsInItsOrder) {
  CDS_Grid g = Numbered(3, 2);
  CDS_Grid expected = g;
  SetRandomSeed(77);
  g.Shuffle();
  SetRandomSeed(77);
  for (int k = 0; k < 8 * 6; ++k) {
    int x1 = static_cast<int>(RandomInteger(3));
    int x2 = static_cast<int>(RandomInteger(3));
    int y1 = static_cast<int>(RandomInteger(2));
    int y2 = static_cast<int>(RandomInteger(2));
    std::swap(expected.Cell(x1, y1), expected.Cell(x2, y2));
  }
  EXPECT_EQ(Rows(g), Rows(expected));
  EXPECT_NE(Rows(g), Rows(Numbered(3, 2)));
}

}  // namespace
}  // namespace hearth
