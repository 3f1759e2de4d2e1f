/*
 * Keeps a path's control points and the polyline drawn through them in step: each change to the
 * points or settings ends by calling RecomputePath, which rebuilds CurvePoints with cumulative
 * distances and PathLength. Straight paths join the control points directly. Smooth paths (kind 1)
 * run a quadratic curve through the midpoints of consecutive control points and subdivide it
 * recursively. Position and DrawPoints only read the cached polyline, so they reflect the last
 * recomputation. The free functions wrap the process-wide ResourceList of paths, and records are
 * read and written in the same field order.
 */
#include "resources/path.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "base/game_runtime.h"
#include "base/sections.h"

namespace hearth {

namespace {

// Averages every field, speed included, so subdivided points get speeds blended like their
// positions.
PathPoint Mid(const PathPoint& a, const PathPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

// Squared to skip the square root; it is only compared against 16, that is 4 pixels.
double SquaredDistance(const PathPoint& a, const PathPoint& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

bool CPath::ReadRecord(CStream& s) {
  // Kind and precision are stored as read, not normalized; RecomputePath treats any kind other
  // than 1 as straight and clamps the depth itself.
  if (s.ReadInteger() != kPathRecordVersion) return false;
  PathKind = s.ReadInteger();
  Closed = s.ReadBoolean();
  Precision = s.ReadInteger();
  // A negative count reads no points.
  const int32_t count = s.ReadInteger();
  ControlPoints.clear();
  for (int32_t i = 0; i < count; ++i) {
    PathPoint p;
    p.x = s.ReadReal();
    p.y = s.ReadReal();
    p.speed = s.ReadReal();
    ControlPoints.push_back(p);
  }
  // The polyline is not part of the record, so it is rebuilt from the loaded points.
  RecomputePath();
  return true;
}

void CPath::WriteRecord(CStream& s) const {
  s.WriteInteger(kPathRecordVersion);
  s.WriteInteger(PathKind);
  s.WriteBoolean(Closed);
  s.WriteInteger(Precision);
  s.WriteInteger(PointCount());
  for (const PathPoint& p : ControlPoints) {
    s.WriteReal(p.x);
    s.WriteReal(p.y);
    s.WriteReal(p.speed);
  }
}

PathPoint CPath::Point(int index) const {
  // Speed 1 here, unlike the speed 100 that Position gives for an empty path.
  if (index < 0 || index >= PointCount()) return {0, 0, 1};
  return ControlPoints[index];
}

int CPath::AddPoint(double x, double y, double speed) {
  ControlPoints.push_back({x, y, speed});
  RecomputePath();
  return PointCount() - 1;
}

void CPath::InsertPoint(int index, double x, double y, double speed) {
  // An index equal to the count appends; any other out-of-range index is ignored.
  if (index < 0 || index > PointCount()) return;
  ControlPoints.insert(ControlPoints.begin() + index, {x, y, speed});
  RecomputePath();
}

void CPath::ChangePoint(int index, double x, double y, double speed) {
  if (index < 0 || index >= PointCount()) return;
  ControlPoints[index] = {x, y, speed};
  RecomputePath();
}

void CPath::DeletePoint(int index) {
  if (index < 0 || index >= PointCount()) return;
  ControlPoints.erase(ControlPoints.begin() + index);
  RecomputePath();
}

void CPath::ClearPoints() {
  ControlPoints.clear();
  RecomputePath();
}

void CPath::AssignPoints(const std::vector<PathPoint>& points) {
  ControlPoints.assign(points.begin(), points.end());
  RecomputePath();
}

void CPath::SetKind(int kind) {
  // Any value other than 1 becomes straight (0).
  PathKind = kind == 1 ? 1 : 0;
  RecomputePath();
}

void CPath::SetClosed(bool closed) {
  Closed = closed;
  RecomputePath();
}

void CPath::SetPrecision(int precision) {
  Precision = std::clamp(precision, 0, 8);
  RecomputePath();
}

// One de Casteljau split of the quadratic curve from s to e with control k: q is its midpoint, and
// Mid(s, k) and Mid(k, e) are the controls of the two halves. Points are pushed as left half, q,
// right half, so CurvePoints stays in order along the curve; s and e themselves are never pushed.
// A half is split further only while k lies more than 4 pixels from that half's end, so flat
// stretches stop early; depth 1 pushes just q.
void CPath::Subdivide(int depth, const PathPoint& s, const PathPoint& k, const PathPoint& e) {
  if (depth <= 0) return;
  const PathPoint q{(s.x + 2 * k.x + e.x) / 4, (s.y + 2 * k.y + e.y) / 4, (s.speed + 2 * k.speed + e.speed) / 4};
  if (SquaredDistance(k, s) > 16) Subdivide(depth - 1, s, Mid(s, k), q);
  CurvePoints.push_back({q.x, q.y, q.speed, 0});
  if (SquaredDistance(k, e) > 16) Subdivide(depth - 1, q, Mid(k, e), e);
}

void CPath::RecomputePath() {
  CurvePoints.clear();
  const int n = PointCount();
  const auto add = [this](const PathPoint& p) { CurvePoints.push_back({p.x, p.y, p.speed, 0}); };
  if (PathKind == 1) {
    // A stored precision is kept as it is, but subdivision goes no deeper than the
    // setter allows: each level can double a piece's points.
    const int depth = std::clamp(Precision, 0, 8);
    if (n > 0) {
      // Each piece runs from the midpoint of two control points to the next midpoint, so an open
      // path adds its real first and last points explicitly, while a closed one wraps indices with
      // % and has n pieces. An open path of 4 points has 2 pieces, bent at points 1 and 2.
      if (!Closed) add(ControlPoints[0]);
      // An open path of 1 or 2 points has no pieces and becomes just its first and last control
      // points; a single point is added twice, giving length 0.
      const int pieces = Closed ? n : n - 2;
      for (int k = 0; k < pieces; ++k) {
        const PathPoint& a = ControlPoints[k % n];
        const PathPoint& b = ControlPoints[(k + 1) % n];
        const PathPoint& c = ControlPoints[(k + 2) % n];
        Subdivide(depth, Mid(a, b), b, Mid(b, c));
      }
      if (Closed) {
        // Repeats the first curve point to close the loop; at depth 0 no piece adds points, so a
        // closed smooth curve stays empty.
        if (!CurvePoints.empty()) CurvePoints.push_back(CurvePoints.front());
      } else {
        add(ControlPoints[n - 1]);
      }
    }
  } else {
    for (const PathPoint& p : ControlPoints) add(p);
    if (Closed && n > 0) add(ControlPoints[0]);
  }
  // Each curve point gets the distance walked from the first, an ascending sequence that Position
  // searches.
  double total = 0;
  for (size_t i = 0; i < CurvePoints.size(); ++i) {
    if (i > 0) total += std::hypot(CurvePoints[i].x - CurvePoints[i - 1].x, CurvePoints[i].y - CurvePoints[i - 1].y);
    CurvePoints[i].distance = total;
  }
  PathLength = CurvePoints.size() < 2 ? 0 : total;
}

PathPoint CPath::Position(double t) const {
  // An empty path gives the origin with speed 100.
  if (CurvePoints.empty()) return {0, 0, 100};
  const auto at = [](const CurvePoint& c) { return PathPoint{c.x, c.y, c.speed}; };
  // Zero length also covers a path whose points all coincide, which keeps the division below away
  // from zero.
  if (CurvePoints.size() == 1 || PathLength == 0) return at(CurvePoints.front());
  if (std::isnan(t) || t <= 0) return at(CurvePoints.front());
  if (t >= 1) return at(CurvePoints.back());
  const double d = PathLength * t;
  // The leg holding d: distances ascend, so a binary search finds the same leg as a
  // walk from the start.
  const int count = static_cast<int>(CurvePoints.size());
  // The search covers points 1 to count-2 only, so i falls between 0 and count-2 and i+1 is valid.
  // With distances 0, 10, 30 and t 0.5, d is 15; no distance in range exceeds 15, so above is the
  // last point, i is 1 and f is (15-10)/20 = 0.25.
  const auto first = CurvePoints.begin() + 1, last = CurvePoints.begin() + (count - 1);
  const auto above = std::upper_bound(first, last, d, [](double v, const CurvePoint& c) { return v < c.distance; });
  const int i = static_cast<int>(above - CurvePoints.begin()) - 1;
  const CurvePoint& p = CurvePoints[i];
  const CurvePoint& q = CurvePoints[i + 1];
  // Coinciding neighbours share a distance; returning p avoids dividing by zero.
  if (p.distance == q.distance) return at(p);
  const double f = (d - p.distance) / (q.distance - p.distance);
  return {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.speed + (q.speed - p.speed) * f};
}

void CPath::Centre(double& cx, double& cy) const {
  // The centre of the control points' bounding box, not their average; with no points the
  // sentinels cancel to (0, 0).
  double minX = 1e8, minY = 1e8, maxX = -1e8, maxY = -1e8;
  for (const PathPoint& p : ControlPoints) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  cx = (minX + maxX) / 2;
  cy = (minY + maxY) / 2;
}

void CPath::Reverse() {
  std::reverse(ControlPoints.begin(), ControlPoints.end());
  RecomputePath();
}

void CPath::Mirror() {
  double cx, cy;
  Centre(cx, cy);
  // Reflects across the vertical line through the centre, so the bounding box stays in place.
  for (PathPoint& p : ControlPoints) p.x = cx - (p.x - cx);
  RecomputePath();
}

void CPath::Flip() {
  double cx, cy;
  Centre(cx, cy);
  // Reflects across the horizontal line through the centre, keeping the bounding box in place.
  for (PathPoint& p : ControlPoints) p.y = cy - (p.y - cy);
  RecomputePath();
}

void CPath::Rotate(double degrees) {
  double cx, cy;
  Centre(cx, cy);
  const double theta = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(theta), s = std::sin(theta);
  for (PathPoint& p : ControlPoints) {
    const double dx = p.x - cx, dy = p.y - cy;
    // With y growing downward, positive degrees turn counterclockwise on screen: a point 1 right
    // of the centre rotated by 90 ends 1 above it.
    p.x = cx + dx * c + dy * s;
    p.y = cy + dy * c - dx * s;
  }
  RecomputePath();
}

void CPath::Scale(double xscale, double yscale) {
  double cx, cy;
  Centre(cx, cy);
  for (PathPoint& p : ControlPoints) {
    // The bounding-box centre stays fixed; a negative factor also mirrors.
    p.x = cx + (p.x - cx) * xscale;
    p.y = cy + (p.y - cy) * yscale;
  }
  RecomputePath();
}

void CPath::Shift(double dx, double dy) {
  for (PathPoint& p : ControlPoints) p.x += dx, p.y += dy;
  RecomputePath();
}

void CPath::Append(const CPath& other) {
  const std::vector<PathPoint> points = other.ControlPoints;  // other may be this path
  // Only the points are taken; this path keeps its own kind, closure and precision.
  ControlPoints.insert(ControlPoints.end(), points.begin(), points.end());
  RecomputePath();
}

void CPath::CopyFrom(const CPath& other) {
  if (&other == this) return;
  PathKind = other.PathKind;
  Closed = other.Closed;
  Precision = other.Precision;
  ControlPoints = other.ControlPoints;
  // The curve is rebuilt from the copied settings rather than copied.
  RecomputePath();
}

std::vector<PathPoint> CPath::DrawPoints(double x, double y, bool absolute) const {
  std::vector<PathPoint> out;
  const PathPoint start = Position(0);
  // The offset moves the path's start onto (x, y); absolute draws it at its own coordinates.
  const double ox = absolute ? 0 : x - start.x, oy = absolute ? 0 : y - start.y;
  // One sample about every 4 pixels: length 100 gives 25 steps and 26 points at t 0, 0.04, ..., 1.
  const double steps = std::nearbyint(PathLength / 4);
  // Written negated so a NaN length also returns empty; more than ten million steps returns empty
  // instead of allocating.
  if (!(steps >= 1) || steps > 1e7) return out;
  const int n = static_cast<int>(steps);
  out.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    PathPoint p = Position(static_cast<double>(i) / n);
    p.x += ox, p.y += oy;
    out.push_back(p);
  }
  return out;
}

// The list.

namespace {
std::string NewName(int index) { return "__newpath" + std::to_string(index); }
}  // namespace

ResourceList<CPath>& Paths() {
  return RuntimePart<ResourceList<CPath>>();
}

bool LoadPaths(CStream& s) {
  return ReadResourceList(s, kPathsSectionVersion, Paths(), [](CStream& in) {
    auto path = std::make_unique<CPath>();
    // A wrong version becomes a null item handed back to ReadResourceList.
    if (!path->ReadRecord(in)) path.reset();
    return path;
  });
}

void WritePaths(CStream& s, const ResourceList<CPath>& list) {
  WriteResourceList(s, kPathsSectionVersion, list, [](CStream& out, const CPath& path) { path.WriteRecord(out); });
}

bool PathExists(int index) { return Paths().Exists(index); }
const std::string& PathGetName(int index) { return Paths().Name(index); }
int PathFind(std::string_view name) { return Paths().Find(name); }
CPath* PathGet(int index) { return Paths().Get(index); }

int PathAdd() {
  // The new path's name is built from the list's count before it is added.
  const int index = Paths().Count();
  return Paths().Add(NewName(index), std::make_unique<CPath>());
}

bool PathDelete(int index) {
  if (!PathExists(index)) return false;
  Paths().Delete(index);
  return true;
}

int PathDuplicate(int index) {
  if (!PathExists(index)) return -1;
  auto copy = std::make_unique<CPath>();
  // The copy gets a fresh name from NewName, not the source's name.
  copy->CopyFrom(*PathGet(index));
  const int newIndex = Paths().Count();
  return Paths().Add(NewName(newIndex), std::move(copy));
}

bool PathAssign(int destination, int source) {
  auto& list = Paths();
  // The destination only needs to be a slot index inside the list; an empty slot gets a new path
  // before the copy. Assigning a path to itself changes nothing, as CopyFrom returns early.
  if (destination < 0 || destination >= list.Count() || !PathExists(source)) return false;
  auto& slot = list.SlotAt(destination);
  if (!slot.item) slot.item = std::make_unique<CPath>();
  slot.item->CopyFrom(*list.Get(source));
  return true;
}

}  // namespace hearth
