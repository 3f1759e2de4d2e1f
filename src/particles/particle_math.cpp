/*
 * Draws random values for particle ranges and converts between speed, direction and motion
 * vectors, with direction 0 pointing right and 90 pointing up the screen. The Gaussian shapes use
 * a normal deviate cut to [-3, 3], which RandomIn rescales onto the range.
 */
#include "particles/particle_math.h"

#include <cmath>
#include <numbers>

#include "code/random_generator.h"

namespace hearth {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// A normal deviate cut to [-3, 3] by rejection, two uniform draws per try.
double CutNormal() {
  for (;;) {
    const double x = (RandomReal() - 0.5) * 6.0;
    if (RandomReal() < std::exp(-x * x / 2.0)) return x;
  }
}

}  // namespace

double RandomIn(int32_t distribution, double lo, double hi) {
  // This also covers equal bounds and NaN, since !(hi > lo) is then true.
  if (!(hi > lo)) return lo;
  switch (distribution) {
    case kDistrGaussian:
      // Maps [-3, 3] onto [lo, hi]: a deviate of 0 lands in the middle.
      return lo + (hi - lo) * (CutNormal() + 3.0) / 6.0;
    case kDistrInvGaussian: {
      const double x = CutNormal();
      // The two halves swap places: values gather at both ends.
      const double t = x >= 0 ? x : x + 6.0;
      return lo + (hi - lo) * t / 6.0;
    }
    default:
      return lo + RandomReal() * (hi - lo);
  }
}

// Any k of 1 or less always gives true.
bool OneChanceIn(int64_t k) { return k <= 1 || RandomReal() * static_cast<double>(k) < 1.0; }

Vec2 VectorOf(double speed, double direction) {
  return {std::cos(direction * kRadians) * speed, -std::sin(direction * kRadians) * speed};
}

void SpeedAndDirectionOf(double vx, double vy, double& speed, double& direction) {
  double dir;
  if (vx != 0) {
    const double a = std::atan2(vy, vx) / kRadians;
    // The angle is negated because y grows downwards: vx = 1, vy = 1 gives a = 45 and a direction
    // of 315.
    dir = a > 0 ? 360.0 - a : -a;
  } else {
    dir = vy > 0 ? 270.0 : (vy < 0 ? 90.0 : 0.0);
  }
  dir = std::fmod(dir, 360.0);
  if (dir < 0) dir += 360.0;
  direction = dir;
  speed = std::sqrt(vx * vx + vy * vy);
}

}  // namespace hearth
