#pragma once
// "round" of the runner: the nearest integer, halves to the even neighbour.

#include <cmath>
#include <cstdint>

namespace hearth {

inline int RoundInt(double v) {
  if (!(v == v)) return 0;  // NaN
  const double r = std::nearbyint(v);
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}

inline int64_t RoundInt64(double v) {
  if (!(v == v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= 9.2e18) return INT64_MAX;
  if (r <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(r);
}

}  // namespace hearth
