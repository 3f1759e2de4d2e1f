#pragma once
// Numbers, randomness, type tests and plane geometry for game code.

namespace hearth {

// "point_direction": degrees, 0 right, 90 up on the screen.
double PointDirection(double x1, double y1, double x2, double y2);
double LengthDirX(double length, double direction);
double LengthDirY(double length, double direction);

// Registers the math and string family in its fixed order.
void RegisterMathFunctions();

}  // namespace hearth
