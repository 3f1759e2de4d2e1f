#pragma once
// CPath: a route through the room given by control points with speed factors, the
// polyline computed from them (straight or smooth, open or closed), positions along
// it, its game-file record; and the process-wide path list.

#include <string>
#include <string_view>
#include <vector>

#include "base/resource_list.h"
#include "base/stream.h"

namespace hearth {

inline constexpr int32_t kPathRecordVersion = 530;

struct PathPoint {
  double x = 0, y = 0, speed = 0;
};

struct CurvePoint {
  double x = 0, y = 0, speed = 0, distance = 0;
};

class CPath {
 public:
  // The record after the resource name. False on a wrong version.
  bool ReadRecord(CStream& s);
  void WriteRecord(CStream& s) const;

  int PointCount() const { return static_cast<int>(ControlPoints.size()); }
  // Point i, or (0, 0) with speed 1 outside the list.
  PathPoint Point(int index) const;
  int AddPoint(double x, double y, double speed);
  void InsertPoint(int index, double x, double y, double speed);
  void ChangePoint(int index, double x, double y, double speed);
  void DeletePoint(int index);
  void ClearPoints();
  // Every point replaced at once: one recomputation instead of one per point.
  void AssignPoints(const std::vector<PathPoint>& points);

  int Kind() const { return PathKind; }
  bool IsClosed() const { return Closed; }
  int GetPrecision() const { return Precision; }
  void SetKind(int kind);
  void SetClosed(bool closed);
  void SetPrecision(int precision);

  double Length() const { return PathLength; }
  const std::vector<CurvePoint>& Curve() const { return CurvePoints; }
  // Position at the fraction t of the length (clamped; NaN counts as 0).
  PathPoint Position(double t) const;
  double PositionX(double t) const { return Position(t).x; }
  double PositionY(double t) const { return Position(t).y; }
  double PositionSpeed(double t) const { return Position(t).speed; }

  void Reverse();
  void Mirror();
  void Flip();
  void Rotate(double degrees);
  void Scale(double xscale, double yscale);
  void Shift(double dx, double dy);
  void Append(const CPath& other);
  void CopyFrom(const CPath& other);

  // The points a line strip passes through to draw the path at (x, y) (its start
  // there unless absolute); empty when the path is shorter than 2 pixels.
  std::vector<PathPoint> DrawPoints(double x, double y, bool absolute) const;

 private:
  void RecomputePath();
  void Subdivide(int depth, const PathPoint& s, const PathPoint& k, const PathPoint& e);
  void Centre(double& cx, double& cy) const;

  std::vector<PathPoint> ControlPoints;
  int PathKind = 0;
  bool Closed = true;
  int Precision = 4;
  std::vector<CurvePoint> CurvePoints;
  double PathLength = 0;
};

ResourceList<CPath>& Paths();

bool LoadPaths(CStream& s);
void WritePaths(CStream& s, const ResourceList<CPath>& list);

bool PathExists(int index);
const std::string& PathGetName(int index);
int PathFind(std::string_view name);
CPath* PathGet(int index);
int PathAdd();
bool PathDelete(int index);
int PathDuplicate(int index);
bool PathAssign(int destination, int source);

}  // namespace hearth
