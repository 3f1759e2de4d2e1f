#pragma once
// Getting an instance towards a goal while avoiding others, one step at a time:
// straight steps that stop at an obstacle (linear), or steps that turn around it
// (potential field); and whole paths recorded from such steps, which the instance can
// then follow. Angles are degrees, 0 pointing right and 90 up.

#include <cstdint>

namespace hearth {

class CInstance;
class CPath;

struct PotentialSettings {
  double maxrot = 30;   // the largest change of direction in one step
  double rotstep = 10;  // the angle increment while searching for a free direction
  double ahead = 3;     // how many steps ahead must also be free
  bool onspot = true;   // turn on the spot when no direction works
};

// What counts as in the way: target -3 is every solid instance (every instance with
// checkall); otherwise any instance of the target (an object with its descendants or
// an id), and checkall plays no part.
struct Obstacles {
  int32_t target = -3;
  bool checkall = false;
};

bool FreeAt(CInstance& inst, const Obstacles& obstacles, double x, double y);

// The direction of the vector (dx, dy) in room coordinates, in [0, 360).
double DirectionTo(double x1, double y1, double x2, double y2);
// How far apart two directions are, 0 to 180.
double AngleDifference(double a, double b);

// Each answers true when the goal was within reach (even when it could not be entered).
bool LinearStep(CInstance& inst, const Obstacles& obstacles, double stepsize, double gx, double gy);
bool PotentialStep(CInstance& inst, const Obstacles& obstacles, const PotentialSettings& settings, double stepsize,
                   double gx, double gy);

// A path computation gives up after this many steps: a far goal with a tiny step
// would otherwise take practically forever and exhaust memory on its points.
inline constexpr int kMaxPlanningSteps = 1000000;

// The path becomes the route the steps would take from the instance's position, open
// and straight; the instance ends where it started, facing the same way. True when the
// goal was reached; otherwise the path holds the route as far as it got.
bool LinearPath(CInstance& inst, CPath& path, const Obstacles& obstacles, double stepsize, double gx, double gy);
// A route longer than factor times the straight distance counts as failure.
bool PotentialPath(CInstance& inst, CPath& path, const Obstacles& obstacles, const PotentialSettings& settings,
                   double stepsize, double factor, double gx, double gy);

}  // namespace hearth
