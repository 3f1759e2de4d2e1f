// Which pixels primitives and quads cover: whole coordinates are pixel centres, the
// right and bottom edge of rectangles is pushed past whole coordinates, and quads
// start half a pixel up and left of their position.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "call_builtin.h"
#include "device_fixture.h"
#include "graphics/draw.h"
#include "graphics/texture.h"
#include "graphics/textured_quads.h"
#include "reference_raster.h"

namespace hearth::test {
namespace {

// Every test here starts with the draw colour set to white, so shapes drawn through the built-ins
// have one known colour.
class Raster : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Call("draw_set_color", {0xFFFFFF});
  }
};

// Rows joined: '#' covered.
std::string Art(std::initializer_list<const char*> rows) {
  // Art builds the expected Coverage picture: a leading newline, then 16 rows of 16 characters.
  // Missing characters and missing rows become '.'. For example, Art({"", "..##"}) gives a row of
  // 16 dots, then "..##" followed by 12 dots, then 14 more rows of dots.
  std::string out = "\n";
  for (const char* r : rows) {
    std::string row = r;
    // resize pads short rows and also cuts any row longer than 16 down to 16.
    row.resize(16, '.');
    out += row + '\n';
  }
  // If more than 16 rows are passed, this loop does not run and the picture keeps every row.
  for (size_t i = rows.size(); i < 16; ++i) out += std::string(16, '.') + '\n';
  return out;
}

// One coverage check: a name for SCOPED_TRACE, the drawing to run, and the Art picture it must
// produce.
struct CoverageCase {
  const char* name;
  std::function<void()> draw;
  std::string expected;
};

TEST_F(Raster, PrimitivesCoverExactlyTheirPixels) {
  // Worked example: draw_rectangle(2, 1, 5, 3) fills columns 2..5 and rows 1..3, so both corners
  // are included. draw_line(1, 2, 6, 2) lights columns 1..5 and drops its end point. An edge at
  // 4.5 or 2.5 stops at column 4 or row 2.
  const CoverageCase cases[] = {
      {"filled rectangle includes its right and bottom edge",
       [] { Call("draw_rectangle", {2, 1, 5, 3, 0}); },
       Art({"", "..####", "..####", "..####"})},
      {"corners given in any order",
       [] { Call("draw_rectangle", {5, 3, 2, 1, 0}); },
       Art({"", "..####", "..####", "..####"})},
      {"a fractional edge stays where it is",
       [] { Call("draw_rectangle", {2, 1, 4.5, 2.5, 0}); },
       Art({"", "..###", "..###"})},
      {"rectangle outline",
       [] { Call("draw_rectangle", {1, 1, 5, 4, 1}); },
       Art({"", ".#####", ".#...#", ".#...#", ".#####"})},
      {"horizontal line leaves out its last pixel",
       [] { Call("draw_line", {1, 2, 6, 2}); },
       Art({"", "", ".#####"})},
      {"vertical line",
       [] { Call("draw_line", {3, 1, 3, 4}); },
       Art({"", "...#", "...#", "...#"})},
      {"diagonal line",
       [] { Call("draw_line", {0, 0, 4, 4}); },
       Art({"#", ".#", "..#", "...#"})},
      {"point",
       [] { Call("draw_point", {3, 2}); },
       Art({"", "", "...#"})},
      {"triangle outline is closed",
       [] { Call("draw_triangle", {1, 1, 7, 1, 1, 7, 1}); },
       Art({"", ".#######", ".#....#", ".#...#", ".#..#", ".#.#", ".##", ".#"})},
  };
  // Each case clears the screen to 0 before drawing, so pixels from an earlier case cannot appear
  // in the next one's coverage.
  for (const CoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen(0);
    c.draw();
    EXPECT_EQ(Coverage(), c.expected);
  }
}

// The device's coverage for each filled shape is compared with ReferenceCoverage of the triangles
// the device is expected to receive, not with a hand-drawn picture.
TEST_F(Raster, FilledShapesFollowTheTopLeftRule) {
  // Each circle reference is the centre plus n + 1 rim points. The first and last points are at
  // angles 0 and 2π, so Fan closes the ring with 24 triangles.
  const int n = 24;
  auto circle = [n](double cx, double cy, double r) {
    std::vector<Pt> p{{cx, cy}};
    for (int i = 0; i <= n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Fan(p);
  };
  // The ellipse and thick-line entries start with placeholder references, circle(0, 0, 0) and {}.
  // The block below replaces both before any shape is checked.
  struct Shape {
    const char* name;
    std::function<void()> draw;
    std::vector<std::vector<Pt>> reference;
  } shapes[] = {
      {"filled circle", [] { Call("draw_circle", {7, 7, 5, 0}); }, circle(7, 7, 5)},
      {"filled circle off the grid", [] { Call("draw_circle", {7.5, 6.25, 4.5, 0}); }, circle(7.5, 6.25, 4.5)},
      {"filled ellipse", [] { Call("draw_ellipse", {1, 3, 14, 10, 0}); }, circle(0, 0, 0)},
      {"filled triangle", [] { Call("draw_triangle", {1, 1, 13, 4, 4, 14, 0}); },
       {{{1, 1}, {13, 4}, {4, 14}}}},
      {"thick line", [] { Call("draw_line_width", {2.25, 2.125, 13, 9, 3}); }, {}},
  };
  // The ellipse and the thick line, computed as the device is told to draw them.
  {
    // For the ellipse drawn from (1, 3) to (14, 10): centre ((1 + 14) / 2, (3 + 10) / 2) = (7.5,
    // 6.5), radii (14 − 1) / 2 = 6.5 and (10 − 3) / 2 = 3.5.
    std::vector<Pt> p{{7.5, 6.5}};
    for (int i = 0; i <= n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      p.push_back({7.5 + 6.5 * std::cos(a), 6.5 + 3.5 * std::sin(a)});
    }
    shapes[2].reference = Fan(p);
    // The thick line of width 3 becomes a quad. Each end is moved 1.5 pixels along the unit normal
    // (−dy, dx) / len and its opposite. Fan splits the quad into two triangles.
    const double x1 = 2.25, y1 = 2.125, dx = 13 - x1, dy = 9 - y1, len = std::sqrt(dx * dx + dy * dy);
    const double ox = dy * 1.5 / len, oy = dx * 1.5 / len;
    shapes[4].reference = Fan({{x1 - ox, y1 + oy}, {13 - ox, 9 + oy}, {13 + ox, 9 - oy}, {x1 + ox, y1 - oy}});
  }
  // shapes[2] and shapes[4] must already hold their computed references here, or the ellipse and
  // line would be compared with the wrong triangles.
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    ClearScreen(0);
    s.draw();
    EXPECT_EQ(Coverage(), ReferenceCoverage(s.reference, kSize, kSize));
  }
}

// A radius-5 outline at (7, 7) must light only pixels whose centres lie between 3.9 and 5.6 from
// the centre.
TEST_F(Raster, CircleOutlineRunsAlongTheFilledEdge) {
  Call("draw_circle", {7, 7, 5, 1});
  // Pixels() is read row by row as y * kSize + x, and any non-zero value counts as lit.
  const auto px = Pixels();
  int covered = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!px[y * kSize + x]) continue;
      ++covered;
      const double d = std::hypot(x - 7, y - 7);
      EXPECT_TRUE(d > 3.9 && d < 5.6) << x << "," << y;
    }
  }
  // About the circumference, without gaps.
  EXPECT_GE(covered, 28);
  // The circumference is 2π × 5 ≈ 31.4, so 28..40 lit pixels allows for rounding but would catch
  // gaps or a doubled ring.
  EXPECT_LE(covered, 40);
}

TEST_F(Raster, QuadsStartHalfAPixelBeforeTheirPosition) {
  // A 2 × 2 texture with a distinct colour per texel: red, green, blue and white, so each screen
  // pixel shows which texel it sampled.
  const int tex = TextureFromArt({"ab", "cd"}, [](char c) -> uint32_t {
    switch (c) {
      case 'a': return 0xFFFF0000;
      case 'b': return 0xFF00FF00;
      case 'c': return 0xFF0000FF;
      default: return 0xFFFFFFFF;
    }
  });
  // Stop here if the texture was not made, since every later check would only repeat that failure.
  ASSERT_GE(tex, 0);
  // With the half-pixel shift, x = 3.0 spans 2.5..4.5 and x = 3.5 spans 3.0..5.0. Under the
  // top-left rule both cover exactly the centres 3 and 4. Likewise y = 2.5 spans 2.0..4.0,
  // covering rows 2 and 3.
  for (double x : {3.0, 3.5}) {
    SCOPED_TRACE(x);
    ClearScreen(0);
    DrawTextureAt(tex, x, 2.5);
    EXPECT_EQ(Coverage(), Art({"", "", "...##", "...##"}));
    // Pixel gives 0xRRGGBB. Each covered pixel must hold one whole texel, in the same order as the
    // texture.
    EXPECT_EQ(Pixel(3, 2), 0xFF0000u);
    EXPECT_EQ(Pixel(4, 2), 0x00FF00u);
    EXPECT_EQ(Pixel(3, 3), 0x0000FFu);
    EXPECT_EQ(Pixel(4, 3), 0xFFFFFFu);
  }
}

TEST_F(Raster, RotatedQuadCoversItsPolygon) {
  std::vector<uint32_t> white(16, 0xFFFFFFFF);
  const int tex = TextureFromPixels(4, 4, white.data());
  const double a = 30 * std::numbers::pi / 180;
  // The 4 × 4 white texture is drawn through DrawTextureExt at (8, 8), rotated by 30°.
  DrawTextureExt(tex, 0xFFFFFF, 2, 2, 8, 8, 2, 1.5, a, 1);
  std::vector<Pt> corners;
  // These offsets match the call's arguments 2 and 1.5 with the half-pixel shift applied before
  // rotation. For x: −(2 × 2) − 0.5 = −4.5 and 4 × 2 − 4 − 0.5 = 3.5. For y: −(2 × 1.5) − 0.5 =
  // −3.5 and 6 − 3 − 0.5 = 2.5.
  const double dx[4] = {-4.5, 3.5, 3.5, -4.5}, dy[4] = {-3.5, -3.5, 2.5, 2.5};
  for (int i = 0; i < 4; ++i)
    corners.push_back({8 + dx[i] * std::cos(a) + dy[i] * std::sin(a), 8 - dx[i] * std::sin(a) + dy[i] * std::cos(a)});
  EXPECT_EQ(Coverage(), ReferenceCoverage(Fan(corners), kSize, kSize));
}

}  // namespace
}  // namespace hearth::test
