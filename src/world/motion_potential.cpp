/*
 * Moves an instance towards a goal one step at a time. A linear step goes straight and stays put
 * when blocked; a potential step searches directions fanning out from the goal's bearing. The path
 * functions repeat these steps on the instance itself and record each position as an open,
 * straight path. A guard puts the position and direction back when they return. FreeAt decides
 * what counts as in the way.
 */
#include "world/motion_potential.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "resources/path.h"
#include "world/collision.h"
#include "world/instance.h"

namespace hearth {

namespace {

// kAll matches the default Obstacles target; kNoOne is the InstancePlace answer that FreeAt takes
// to mean nothing is in the way.
constexpr int32_t kAll = -3, kNoOne = -4;
constexpr double kPointSpeed = 100;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Puts the instance back where a path computation found it.
class RestoreAfterwards {
 public:
  explicit RestoreAfterwards(CInstance& inst) : inst_(inst), x_(inst.x), y_(inst.y), direction_(inst.direction) {}
  // Runs on every return from the path functions, including breaks out of their loops, so planning
  // never leaves the instance moved or turned.
  ~RestoreAfterwards() {
    inst_.SetPosition(x_, y_);
    inst_.SetDirection(direction_);
  }
  RestoreAfterwards(const RestoreAfterwards&) = delete;
  RestoreAfterwards& operator=(const RestoreAfterwards&) = delete;

 private:
  CInstance& inst_;
  double x_, y_, direction_;
};

void MoveTo(CInstance& inst, double x, double y, double direction) {
  inst.SetDirection(direction);
  inst.SetPosition(x, y);
}

bool TryDirection(CInstance& inst, const Obstacles& obstacles, const PotentialSettings& settings, double stepsize,
                  double dir) {
  // A direction turning more than maxrot from the current heading is refused: with maxrot 30 and
  // heading 0, 40 fails and 330 passes, a difference of 30.
  if (AngleDifference(dir, inst.direction) > settings.maxrot) return false;
  // Room y grows downwards, so the sine is subtracted below: direction 90 moves to y - stepsize.
  const double c = std::cos(Radians(dir)), s = std::sin(Radians(dir));
  const double reach = stepsize * settings.ahead;
  // The point ahead steps away is checked first: with step 4 and ahead 3, the place 12 units along
  // must be free before the 4-unit step itself is checked.
  if (!FreeAt(inst, obstacles, inst.x + c * reach, inst.y - s * reach)) return false;
  const double nx = inst.x + c * stepsize, ny = inst.y - s * stepsize;
  if (!FreeAt(inst, obstacles, nx, ny)) return false;
  MoveTo(inst, nx, ny, dir);
  return true;
}

// A goal or step size that is not a number would keep the path loops from ever ending.
bool Finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

bool FreeAt(CInstance& inst, const Obstacles& obstacles, double x, double y) {
  if (obstacles.target == kAll) return obstacles.checkall ? PlaceEmpty(inst, x, y) : PlaceFree(inst, x, y);
  return InstancePlace(inst, x, y, obstacles.target) == kNoOne;
}

double DirectionTo(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  // Vertical vectors are handled separately: down the room (dy > 0) is 270, up is 90, and a zero
  // vector gives 0.
  if (dx == 0) return dy > 0 ? 270 : dy < 0 ? 90 : 0;
  const double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  // atan2 measures with y down, so the angle is negated into [0, 360): dx 1, dy -1 gives atan2
  // -45, returned as 45; dx 1, dy 1 gives 45, returned as 315.
  return a > 0 ? 360 - a : -a;
}

double AngleDifference(double a, double b) {
  // Both directions are first brought into [0, 360), so -30 becomes 330. The gap is then taken the
  // short way round: 350 and 10 differ by 340, returned as 20.
  const auto norm = [](double d) { return d - 360.0 * std::floor(d / 360.0); };
  const double diff = std::fabs(norm(a) - norm(b));
  return diff > 180 ? 360 - diff : diff;
}

bool LinearStep(CInstance& inst, const Obstacles& obstacles, double stepsize, double gx, double gy) {
  if (inst.x == gx && inst.y == gy) return true;
  const double d = std::hypot(gx - inst.x, gy - inst.y);
  // reached is decided before moving, so the answer is true even when the goal itself turns out to
  // be blocked.
  const bool reached = d <= stepsize;
  double tx = gx, ty = gy;
  if (!reached) {
    // The target is otherwise one step along the straight line: from (0, 0) towards (30, 40), d is
    // 50, and step 5 gives (3, 4).
    tx = inst.x + (gx - inst.x) * stepsize / d;
    ty = inst.y + (gy - inst.y) * stepsize / d;
  }
  // A blocked target leaves the instance where it was; LinearPath sees that it did not move and
  // stops.
  if (FreeAt(inst, obstacles, tx, ty)) MoveTo(inst, tx, ty, DirectionTo(inst.x, inst.y, tx, ty));
  return reached;
}

bool PotentialStep(CInstance& inst, const Obstacles& obstacles, const PotentialSettings& settings, double stepsize,
                   double gx, double gy) {
  if (inst.x == gx && inst.y == gy) return true;
  // Within one step the goal counts as reached whether or not it can be entered.
  if (std::hypot(gx - inst.x, gy - inst.y) <= stepsize) {
    if (FreeAt(inst, obstacles, gx, gy)) MoveTo(inst, gx, gy, DirectionTo(inst.x, inst.y, gx, gy));
    return true;
  }
  const double g = DirectionTo(inst.x, inst.y, gx, gy);
  // rotstep is at least 1 (the settings function sees to it); the guard keeps a
  // hand-made setting from looping forever.
  const double rotstep = settings.rotstep >= 1 ? settings.rotstep : 1;
  // Directions are tried in pairs fanning out from the bearing g; with rotstep 10 that is g, g,
  // g-10, g+10, g-20, and so on up to 170 either side. The first that TryDirection accepts moves
  // the instance.
  for (double s = 0; s < 180; s += rotstep) {
    if (TryDirection(inst, obstacles, settings, stepsize, g - s)) return false;
    if (TryDirection(inst, obstacles, settings, stepsize, g + s)) return false;
  }
  // With no free direction, onspot turns the instance by maxrot without moving it, so the next
  // step's allowed window covers other directions.
  if (settings.onspot) inst.SetDirection(inst.direction + settings.maxrot);
  return false;
}

bool LinearPath(CInstance& inst, CPath& path, const Obstacles& obstacles, double stepsize, double gx, double gy) {
  // Written as !(stepsize > 0) so that NaN is refused along with zero and negatives.
  if (!(stepsize > 0) || !Finite(stepsize, gx, gy)) return false;
  // Declared before any step, so every return below restores the instance.
  RestoreAfterwards restore(inst);
  path.ClearPoints();
  path.SetKind(0);
  path.SetClosed(false);
  std::vector<PathPoint> points;
  bool success = false;
  for (int steps = 0; steps < kMaxPlanningSteps; ++steps) {
    // Each position is recorded before its step, so the start point comes first.
    points.push_back({inst.x, inst.y, kPointSpeed});
    const double px = inst.x, py = inst.y;
    if (LinearStep(inst, obstacles, stepsize, gx, gy)) {
      success = true;
      break;
    }
    // A step that did not move means the straight line is blocked, and further steps would only
    // retry the same place.
    if (inst.x == px && inst.y == py) break;
  }
  // The last recorded point is the position before the final step, so the goal is appended to end
  // the route.
  if (success) points.push_back({gx, gy, kPointSpeed});
  path.AssignPoints(points);
  return success;
}

bool PotentialPath(CInstance& inst, CPath& path, const Obstacles& obstacles, const PotentialSettings& settings,
                   double stepsize, double factor, double gx, double gy) {
  // factor must be at least 1 and every input finite; each comparison written this way also fails
  // on NaN.
  if (!(factor >= 1) || !(stepsize > 0) || !Finite(stepsize, gx, gy) || !std::isfinite(factor)) return false;
  RestoreAfterwards restore(inst);
  path.ClearPoints();
  path.SetKind(0);
  path.SetClosed(false);
  std::vector<PathPoint> points{{inst.x, inst.y, kPointSpeed}};
  // The allowed route length: at factor 2, a goal 100 away allows 200 units of steps.
  const double limit = factor * std::hypot(gx - inst.x, gy - inst.y);
  double length = 0;
  // An instance that cannot move keeps adding points at the same place, so the length
  // never grows. Steps that do not move change only the direction (by maxrot each,
  // with onspot): once they have turned the instance a full circle, every direction
  // has been tried from this place and none will ever work.
  const double maxrot = settings.maxrot >= 1 ? settings.maxrot : 1;
  // With onspot and maxrot 30, ceil(360 / 30) + 1 = 13 unmoving steps in a row end the search.
  // Without onspot an unmoving step changes nothing, so one is enough.
  const int stuckLimit = settings.onspot ? static_cast<int>(std::ceil(360.0 / maxrot)) + 1 : 1;
  int stuck = 0;
  bool success = false;
  for (int steps = 0; steps < kMaxPlanningSteps; ++steps) {
    const double px = inst.x, py = inst.y;
    if (PotentialStep(inst, obstacles, settings, stepsize, gx, gy)) {
      success = true;
      break;
    }
    const PathPoint& last = points.back();
    length += std::hypot(inst.x - last.x, inst.y - last.y);
    // Here positions are recorded after each step, because the start point was already put into
    // the list.
    points.push_back({inst.x, inst.y, kPointSpeed});
    if (length > limit) break;
    if (inst.x == px && inst.y == py) {
      if (++stuck >= stuckLimit) break;
    } else {
      stuck = 0;
    }
  }
  if (success) points.push_back({gx, gy, kPointSpeed});
  path.AssignPoints(points);
  return success;
}

}  // namespace hearth
