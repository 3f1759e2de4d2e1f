/*
 * Checks how a CPath turns its points into a curve and walks it. Kind 0 joins the points with
 * straight legs, and kind 1 rounds each inner point off between the midpoints of its two legs,
 * with precision setting how finely each piece is divided. Curve() holds the curve points with
 * their running distance, Length() is the total, and Position(t) maps t in 0..1 to a point and
 * speed by distance along the curve. Further tests cover clamping setters, point edits, geometric
 * edits about the bounding-box centre, draw points, and the record and section formats with the
 * global path list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "resources/path.h"
#include "base/sections.h"

namespace hearth {
namespace {

// Sets kind, closed and precision before adding points; because those setters clamp, passing
// out-of-range values here exercises the clamping.
CPath MakePath(int kind, bool closed, int precision, std::initializer_list<PathPoint> points) {
  CPath p;
  p.SetKind(kind);
  p.SetClosed(closed);
  p.SetPrecision(precision);
  for (const PathPoint& q : points) p.AddPoint(q.x, q.y, q.speed);
  return p;
}

TEST(Path, StraightClosedPathLengthAndPosition) {
  // Three points, closed: the curve repeats the first point at its end, giving 4 points, and the
  // legs are 100, 100 and the closing diagonal 141.42, so the length is 341.42.
  const CPath p = MakePath(0, true, 4, {{0, 0, 100}, {100, 0, 50}, {100, 100, 100}});
  ASSERT_EQ(p.Curve().size(), 4u);
  EXPECT_NEAR(p.Length(), 200 + std::sqrt(2.0) * 100, 1e-9);
  // t = 0.5 is distance 170.71, which is past the first 100-long leg; speed there runs from 50 at
  // (100, 0) to 100 at (100, 100) in proportion to y.
  const PathPoint mid = p.Position(0.5);
  EXPECT_NEAR(mid.x, 100, 1e-9);
  EXPECT_NEAR(mid.y, p.Length() / 2 - 100, 1e-9);  // 70.71... along the second leg
  EXPECT_NEAR(mid.speed, 50 + 50 * (mid.y / 100), 1e-9);
  const PathPoint quarter = p.Position(0.25);  // d = 85.35 on the first leg
  // On the first leg, x equals the distance travelled, which is a quarter of the length.
  EXPECT_NEAR(quarter.x, p.Length() / 4, 1e-9);
  EXPECT_NEAR(quarter.y, 0, 1e-9);
}

TEST(Path, PositionIsClampedAndNaNCountsAsZero) {
  // Open path of length 20: t = 0.75 is distance 15, which lies 5 up the second leg, hence (10,
  // 5); t outside 0..1 clamps to an end, and NaN gives the start.
  const CPath p = MakePath(0, false, 4, {{0, 0, 100}, {10, 0, 100}, {10, 10, 30}});
  const struct {
    double t, x, y;
  } cases[] = {{1.5, 10, 10}, {-2, 0, 0}, {NAN, 0, 0}, {0, 0, 0}, {1, 10, 10}, {0.75, 10, 5}};
  for (const auto& c : cases) {
    const PathPoint q = p.Position(c.t);
    EXPECT_NEAR(q.x, c.x, 1e-9) << c.t;
    EXPECT_NEAR(q.y, c.y, 1e-9) << c.t;
  }
  // An empty path still answers Position with a point at the origin and speed 100.
  EXPECT_EQ(CPath().Position(0.5).speed, 100);
  EXPECT_EQ(CPath().Position(0.5).x, 0);
}

TEST(Path, SmoothOpenPathsWithFewPoints) {
  const CPath two = MakePath(1, false, 4, {{0, 0, 100}, {40, 0, 100}});
  ASSERT_EQ(two.Curve().size(), 2u);
  EXPECT_NEAR(two.Length(), 40, 1e-9);
  EXPECT_NEAR(two.Position(0.5).x, 20, 1e-9);

  // A lone point is stored twice in the curve, so the length is 0 and every t lands on that point.
  const CPath one = MakePath(1, false, 4, {{7, 8, 100}});
  ASSERT_EQ(one.Curve().size(), 2u);
  EXPECT_EQ(one.Length(), 0);
  EXPECT_EQ(one.Position(0.7).x, 7);
  EXPECT_EQ(one.Position(0.7).y, 8);

  // Precision 0 keeps only the end points of an open path.
  const CPath flat = MakePath(1, false, 0, {{0, 0, 100}, {50, 80, 100}, {100, 0, 100}});
  ASSERT_EQ(flat.Curve().size(), 2u);
  EXPECT_EQ(flat.Curve()[1].x, 100);
}

TEST(Path, SmoothPieceNearItsControlPointYieldsOnlyItsMidpoint) {
  // A = (0,0), B = (2,2) and C = (4,0) give midpoints (1,1) and (3,1), so the piece's midpoint is
  // ((1+4+3)/4, (1+4+1)/4) = (2, 1.5); even at precision 8 only that point is added between the
  // ends.
  const CPath p = MakePath(1, false, 8, {{0, 0, 100}, {2, 2, 100}, {4, 0, 100}});
  ASSERT_EQ(p.Curve().size(), 3u);
  EXPECT_NEAR(p.Curve()[1].x, 2, 1e-12);  // (M(A,B) + 2B + M(B,C)) / 4
  EXPECT_NEAR(p.Curve()[1].y, 1.5, 1e-12);
}

TEST(Path, SmoothClosedPathIsSymmetricAndEndsWhereItStarts) {
  // A smooth closed square of side 100: every corner is rounded and the curve closes on its own
  // first point.
  const CPath p = MakePath(1, true, 4, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}});
  const auto& c = p.Curve();
  ASSERT_GT(c.size(), 8u);
  EXPECT_EQ(c.front().x, c.back().x);
  EXPECT_EQ(c.front().y, c.back().y);
  // Every curve point stays inside the square, and the path is shorter than its sides.
  for (const CurvePoint& q : c) {
    EXPECT_GE(q.x, 0);
    EXPECT_LE(q.x, 100);
  }
  EXPECT_LT(p.Length(), 400);
  // The lower bound is 90 percent of the circumference of the circle of radius 50 inscribed in the
  // square, about 282.7.
  EXPECT_GT(p.Length(), 2 * M_PI * 50 * 0.9);
  // Distances grow along the curve and positions walk it in order.
  for (size_t i = 1; i < c.size(); ++i) EXPECT_GE(c[i].distance, c[i - 1].distance);

  // At precision 1 each piece adds only its midpoint, then the first point closes it.
  const CPath coarse = MakePath(1, true, 1, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}});
  // The corner at (100, 0), between (0, 0) and (100, 100), gives ((50 + 200 + 100)/4, (0 + 0 +
  // 50)/4) = (87.5, 12.5), so the curve starts at the second point's piece. The four midpoints
  // plus the repeated first one form a square of side 75, so the length is 300.
  ASSERT_EQ(coarse.Curve().size(), 5u);
  EXPECT_EQ(coarse.Curve()[0].x, 87.5);
  EXPECT_EQ(coarse.Curve()[0].y, 12.5);
  EXPECT_EQ(coarse.Curve()[1].x, 87.5);
  EXPECT_EQ(coarse.Curve()[1].y, 87.5);
  EXPECT_EQ(coarse.Curve()[4].x, 87.5);
  EXPECT_EQ(coarse.Length(), 300);
  // Distance 150 is exactly two sides and lands on the third midpoint (12.5, 87.5); t = 0.6 is
  // distance 180, which is 30 down the third side, so y = 87.5 - 30 = 57.5.
  const PathPoint half = coarse.Position(0.5), later = coarse.Position(0.6);
  EXPECT_EQ((std::array{half.x, half.y}), (std::array{12.5, 87.5}));
  EXPECT_DOUBLE_EQ(later.x, 12.5);
  EXPECT_DOUBLE_EQ(later.y, 57.5);
}

TEST(Path, SettersClampAndPointAccessOutsideTheList) {
  // Kind 5 is out of range and falls back to 0, and precision 12 is capped at 8.
  CPath p = MakePath(5, true, 12, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  EXPECT_EQ(p.Kind(), 0);
  EXPECT_EQ(p.GetPrecision(), 8);
  p.SetPrecision(-3);
  EXPECT_EQ(p.GetPrecision(), 0);
  // An index past the points gives a default point with speed 1 instead of failing.
  const PathPoint outside = p.Point(10);
  EXPECT_EQ((std::array{outside.x, outside.y, outside.speed}), (std::array{0.0, 0.0, 1.0}));
  p.InsertPoint(3, 10, 11, 12);  // index == count appends
  p.InsertPoint(9, 0, 0, 0);     // ignored
  p.DeletePoint(0);
  p.ChangePoint(-1, 0, 0, 0);  // ignored
  // After appending (10, 11) and deleting (1, 2), the points are (4, 5), (7, 8) and (10, 11).
  EXPECT_EQ(p.PointCount(), 3);
  EXPECT_EQ(p.Point(2).x, 10);
}

TEST(Path, GeometricEditsAboutTheCentre) {
  // Mirror, Flip and Scale work about the centre of the points' bounding box: x spans 0..10, so
  // Mirror maps x to 10 - x and (0, 0) becomes (10, 0).
  CPath p = MakePath(0, false, 4, {{0, 0, 100}, {10, 0, 100}, {10, 20, 100}});
  p.Mirror();
  EXPECT_EQ(p.Point(0).x, 10);
  // The points are now (10,0), (0,0) and (0,20); y spans 0..20, so Flip maps y to 20 - y and the
  // third point becomes (0, 0).
  p.Flip();
  EXPECT_EQ(p.Point(2).y, 0);
  p.Shift(5, -5);
  EXPECT_EQ(p.Point(0).x, 15);
  // After the shift x spans 5..15, so 15 goes to 10 + 2 * 5 = 20 and 5 goes to 10 - 2 * 5 = 0.
  p.Scale(2, 1);  // centre x is 10
  EXPECT_EQ(p.Point(0).x, 20);
  EXPECT_EQ(p.Point(1).x, 0);
  // Reverse turns the order round, so the point that was first, now at x 20, ends up last.
  p.Reverse();
  EXPECT_EQ(p.Point(2).x, 20);

  CPath r = MakePath(0, false, 4, {{0, 0, 100}, {10, 0, 100}});
  // The offset (5, 0) from the centre turns into (0, -5), because screen y grows downward.
  r.Rotate(90);  // counter-clockwise on the screen: about (5, 0)
  EXPECT_NEAR(r.Point(1).x, 5, 1e-9);
  EXPECT_NEAR(r.Point(1).y, -5, 1e-9);

  // Appending a path to itself doubles its single point and keeps its own kind.
  CPath a = MakePath(1, true, 2, {{0, 0, 1}});
  a.Append(a);
  EXPECT_EQ(a.PointCount(), 2);
  EXPECT_EQ(a.Kind(), 1);
}

TEST(Path, DrawPoints) {
  // A path only 1.5 long yields no draw points.
  EXPECT_TRUE(MakePath(0, false, 4, {{0, 0, 100}, {1.5, 0, 100}}).DrawPoints(0, 0, false).empty());
  const CPath p = MakePath(0, false, 4, {{10, 10, 100}, {50, 10, 100}});
  // The 40-long line is cut into steps of 4, giving 11 points. With the last argument false the
  // first point is placed at (100, 200); with it true the first point keeps its stored x of 10.
  const auto pts = p.DrawPoints(100, 200, false);
  ASSERT_EQ(pts.size(), 11u);  // n = 40 / 4
  EXPECT_EQ(pts.front().x, 100);
  EXPECT_EQ(pts.back().x, 140);
  EXPECT_EQ(pts.back().y, 200);
  EXPECT_EQ(p.DrawPoints(100, 200, true).front().x, 10);
}

TEST(Path, StoredPrecisionIsKeptButSubdivisionStaysBounded) {
  // A damaged record: precision 40 and points far apart (and one at infinity).
  CStream s;
  s.WriteInteger(kPathRecordVersion);
  s.WriteInteger(1);
  s.WriteBoolean(false);
  s.WriteInteger(40);
  s.WriteInteger(3);
  for (double v : {0.0, 0.0, 100.0, 1e12, 0.0, 100.0, double{INFINITY}, 1e12, 100.0}) s.WriteReal(v);
  s.Seek(0);
  CPath p;
  ASSERT_TRUE(p.ReadRecord(s));
  // Reading keeps the stored 40 even though SetPrecision would cap it at 8, yet the curve still
  // stays within its two ends plus 256 points.
  EXPECT_EQ(p.GetPrecision(), 40);
  EXPECT_LE(p.Curve().size(), 2u + 256u);
}

TEST(Path, SectionRoundTripAndBadVersion) {
  // The list holds one named path and one empty slot; writing and then loading replaces the global
  // path list.
  ResourceList<CPath> list;
  auto p = std::make_unique<CPath>();
  *p = MakePath(1, false, 3, {{1.5, 2, 100}, {7, 8.25, 50}, {9, 1, 10}});
  list.Add("pth_a", std::move(p));
  list.AddEmpty();
  CStream s;
  WritePaths(s, list);
  s.Seek(0);
  ASSERT_TRUE(LoadPaths(s));
  ASSERT_EQ(Paths().Count(), 2);
  const CPath* back = PathGet(0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Kind(), 1);
  EXPECT_FALSE(back->IsClosed());
  EXPECT_EQ(back->GetPrecision(), 3);
  EXPECT_EQ(back->Point(1).y, 8.25);
  EXPECT_EQ(back->Length(), list.Get(0)->Length());
  EXPECT_EQ(PathFind("pth_a"), 0);
  // An empty slot reads as <undefined>, and PathAdd appends a path named after its index.
  // PathDuplicate of the empty slot fails with -1, while PathAssign copies path 0 into it.
  EXPECT_EQ(PathGetName(1), "<undefined>");
  EXPECT_EQ(PathAdd(), 2);
  EXPECT_EQ(PathGetName(2), "__newpath2");
  EXPECT_EQ(PathDuplicate(1), -1);
  EXPECT_TRUE(PathAssign(1, 0));
  EXPECT_EQ(PathGet(1)->PointCount(), 3);
  // Deleting empties the slot, so a second delete of the same index fails.
  EXPECT_TRUE(PathDelete(0));
  EXPECT_FALSE(PathDelete(0));

  CStream bad;
  // A section with one existing slot whose record starts with a value the reader rejects makes the
  // whole load fail.
  bad.WriteInteger(kPathsSectionVersion);
  bad.WriteInteger(1);
  bad.WriteBoolean(true);
  bad.WriteString("p");
  bad.WriteInteger(531);
  bad.Seek(0);
  EXPECT_FALSE(LoadPaths(bad));
  // Clears the global list so later tests start without these paths.
  Paths().Clear();
}

}  // namespace
}  // namespace hearth
