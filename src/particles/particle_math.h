#pragma once
// The small numeric rules of particles: ranged random values in three distributions,
// the triangle wave behind the wiggles and the conversions between speed and direction
// and a motion vector (y grows downwards). Random draws come from the game's generator.

#include <cstdint>

namespace hearth {

inline constexpr int32_t kDistrLinear = 0, kDistrGaussian = 1, kDistrInvGaussian = 2;

// lo when hi <= lo; otherwise a value of the distribution between lo and hi.
double RandomIn(int32_t distribution, double lo, double hi);
// True with probability 1/k (k >= 1).
bool OneChanceIn(int64_t k);

// p in [0, 4): rises from -1 to 1 over [0, 2] and falls back over [2, 4].
inline double Tri(double p) { return (p <= 2 ? p : 4 - p) - 1; }

struct Vec2 {
  double x = 0, y = 0;
};
Vec2 VectorOf(double speed, double direction);
// Speed and direction (reduced into [0, 360)) of a vector.
void SpeedAndDirectionOf(double vx, double vy, double& speed, double& direction);

}  // namespace hearth
