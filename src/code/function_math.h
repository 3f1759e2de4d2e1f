#pragma once
// Numbers, randomness, type tests and plane geometry for game code, and the
// argument conventions every function family shares.

#include <cmath>
#include <cstdint>

#include "code/rvalue.h"

namespace hearth {

// Nearest integer, halves to the even neighbour (the current rounding mode is never
// changed by the runner).
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// An argument that stands for an integer (index, id, colour, size): rounded, and held
// inside the 64-bit range so that no conversion overflows; NaN counts as 0.
inline int64_t IntegerArgument(double x) {
  const double r = std::nearbyint(x);
  if (!(r == r)) return 0;
  if (r >= 9.2233720368547758e18) return INT64_MAX;
  if (r <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<int64_t>(r);
}
inline int64_t IntegerArgument(const RValue& v) { return IntegerArgument(v.real); }
// An argument that stands for a boolean.
inline bool BooleanArgument(const RValue& v) { return v.real >= 0.5; }

// "point_direction": degrees, 0 right, 90 up on the screen.
double PointDirection(double x1, double y1, double x2, double y2);
double LengthDirX(double length, double direction);
double LengthDirY(double length, double direction);

// Registers the math and string family in its fixed order.
void RegisterMathFunctions();

}  // namespace hearth
