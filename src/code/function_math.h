#pragma once
// Numbers, randomness, type tests and plane geometry for game code, and the
// argument conventions every function family shares.

#include <cmath>
#include <cstdint>

#include "code/conversions.h"
#include "code/rvalue.h"

namespace hearth {

// Until every family reads its arguments through builtin.h.
inline int64_t IntegerArgument(double x) { return RoundToInt64(x); }
inline int64_t IntegerArgument(const RValue& v) { return RoundToInt64(v.real); }
inline bool BooleanArgument(const RValue& v) { return IsTrue(v.real); }

// "point_direction": degrees, 0 right, 90 up on the screen.
double PointDirection(double x1, double y1, double x2, double y2);
double LengthDirX(double length, double direction);
double LengthDirY(double length, double direction);

// Registers the math and string family in its fixed order.
void RegisterMathFunctions();

}  // namespace hearth
