#pragma once
// The coverage rule the device promises for filled shapes, computed independently:
// pixel centres on whole coordinates, y growing downwards, and a pixel centre on an
// edge belongs to the shape only for top and left edges.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace hearth::test {

struct Pt {
  double x, y;
};

inline bool CoversCentre(Pt a, Pt b, Pt c, double px, double py) {
  auto cross = [](Pt o, Pt p, Pt q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
  // Clockwise on the screen (positive area with y down).
  if (cross(a, b, c) < 0) std::swap(b, c);
  if (cross(a, b, c) == 0) return false;
  const Pt p{px, py};
  const Pt edges[3][2] = {{a, b}, {b, c}, {c, a}};
  for (const auto& e : edges) {
    const double v = cross(e[0], e[1], p);
    if (v > 0) continue;
    if (v < 0) return false;
    const double dx = e[1].x - e[0].x, dy = e[1].y - e[0].y;
    const bool top = dy == 0 && dx > 0;
    const bool left = dy < 0;
    if (!top && !left) return false;
  }
  return true;
}

// The same picture as DeviceTest::Coverage for a set of triangles.
inline std::string ReferenceCoverage(const std::vector<std::vector<Pt>>& triangles, int w, int h) {
  std::string out = "\n";
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool hit = false;
      for (const auto& t : triangles) hit = hit || CoversCentre(t[0], t[1], t[2], x, y);
      out += hit ? '#' : '.';
    }
    out += '\n';
  }
  return out;
}

// A convex polygon as the fan of triangles it is drawn with, at the precision of
// the vertices the device receives.
inline std::vector<std::vector<Pt>> Fan(std::vector<Pt> p) {
  for (Pt& q : p) q = {static_cast<float>(q.x), static_cast<float>(q.y)};
  std::vector<std::vector<Pt>> t;
  for (size_t i = 1; i + 1 < p.size(); ++i) t.push_back({p[0], p[i], p[i + 1]});
  return t;
}

}  // namespace hearth::test
