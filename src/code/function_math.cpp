/*
 * Registers the numeric built-ins in two math batches with the string family between them, and
 * resets the random seed first. Domain errors go through Fault, which reports a non-fatal run
 * error and yields 0. min, max, min3, max3, median and choose return one of their argument values
 * rather than a new number. The geometry functions work in degrees on a screen whose y grows
 * downwards.
 */
#include "code/function_math.h"

#include <numbers>

#include "code/builtin.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/function_string.h"
#include "code/random_generator.h"

namespace hearth {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Reports a fault of a computation; the result stays real 0.
double Fault(const char* message) {
  // Reported as non-fatal, though ReportError still makes it fatal when the settings abort on
  // errors.
  ReportRunError(message, false);
  return 0;
}

// The floating-point unit gives up on angles of 2^63 and more; games see 0 there.
constexpr double kTrigLimit = 9.2233720368547758e18;

// The result starts as the first argument and only looks at the component its own
// kind selects, so a string can give way to a real and the other way round.
const RValue kNone;

template <bool kMax>
const RValue& Extreme(const RValue* values, int count) {
  // An empty call returns the static kNone, so the returned reference stays valid.
  if (count <= 0) return kNone;
  int best = 0;
  for (int i = 1; i < count; ++i) {
    const RValue& current = values[best];
    // The comparison uses the current best's kind and reads the same component of the candidate.
    // Ties keep the earliest argument.
    const bool better = current.IsReal()
                            ? (kMax ? values[i].real > current.real : values[i].real < current.real)
                            : (kMax ? values[i].string.view() > current.string.view()
                                    : values[i].string.view() < current.string.view());
    if (better) best = i;
  }
  return values[best];
}
template <bool kMax>
const RValue& ExtremeOfAll(Arguments values) {
  return Extreme<kMax>(values.begin(), values.size());
}
template <bool kMax>
RValue ExtremeOfThree(const RValue& a, const RValue& b, const RValue& c) {
  // The result is copied out of this local array before the array goes away.
  const RValue three[] = {a, b, c};
  return Extreme<kMax>(three, 3);
}

RValue Median(Arguments values) {
  const int n = values.size();
  // Returns the first value with fewer than half of the values strictly below it and at least half
  // at or below it. For (1, 5, 3, 7), half is 2 and 3 qualifies, so this is the lower middle. Only
  // the real components are compared, and an empty call returns a default value.
  for (int i = 0; i < n; ++i) {
    int smaller = 0, smallerOrEqual = 0;
    for (int j = 0; j < n; ++j) {
      if (values[j].real < values[i].real) ++smaller;
      if (values[j].real <= values[i].real) ++smallerOrEqual;
    }
    const double half = n / 2.0;
    if (smaller < half && half <= smallerOrEqual) return values[i];
  }
  return {};
}


// Results this close to a whole number are taken as that number, so that
// lengthdir_x(10, 90) is exactly 0 rather than a rounding residue.
double SnapToInteger(double x) {
  // With a 0.0001 tolerance, lengthdir_x(10, 90) turns about 6e-16 into exactly 0.
  const double r = std::nearbyint(x);
  return std::fabs(x - r) < 0.0001 ? r : x;
}

}  // namespace

double PointDirection(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  // Vertical directions are exact, and a point compared with itself gives 0.
  if (dx == 0) {
    if (dy > 0) return 270;
    if (dy < 0) return 90;
    return 0;
  }
  const double a = std::atan2(dy, dx) * kDegreesPerRadian;
  // atan2 runs on screen coordinates, where y points down, so the angle is mirrored. From (0,0) to
  // (1,1), 45 becomes 315; to (1,-1), -45 becomes 45, pointing up and right.
  return a > 0 ? 360 - a : -a;
}

double LengthDirX(double length, double direction) {
  return SnapToInteger(std::cos(direction / kDegreesPerRadian) * length);
}

double LengthDirY(double length, double direction) {
  // The sine is negated because y grows downwards: lengthdir_y(10, 90) is -10.
  return SnapToInteger(-std::sin(direction / kDegreesPerRadian) * length);
}

void RegisterMathFunctions() {
  // The seed is reset each time this function runs.
  ResetRandomSeed();
  RegisterFunctions("math", {
      Builtin("is_real", [](const RValue& v) { return v.IsReal(); }),
      Builtin("is_string", [](const RValue& v) { return v.IsString(); }),
      Builtin("random", [](double x) { return RandomReal() * x; }),
      Builtin("random_set_seed", [](int64_t seed) { SetRandomSeed(static_cast<uint32_t>(seed)); }),
      Builtin("random_get_seed", [] { return static_cast<int32_t>(RandomSeed()); }),
      Builtin("randomize", [] { RandomizeSeed(); }),
      Builtin("abs", [](double x) { return std::fabs(x); }),
      Builtin("round", [](double x) { return RoundHalfEven(x); }),
      Builtin("floor", [](double x) { return std::floor(x); }),
      Builtin("ceil", [](double x) { return std::ceil(x); }),
      Builtin("sign", [](double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }),
      Builtin("frac", [](double x) { return x - std::trunc(x); }),
      Builtin("sqrt", [](double x) { return x < 0 ? Fault("Cannot apply sqrt to negative number.") : std::sqrt(x); }),
      Builtin("sqr", [](double x) { return x * x; }),
      Builtin("exp",
              [](double x) {
                const double r = std::exp(x);
                // Overflow to infinity is reported instead of returned.
                return std::isfinite(r) ? r : Fault("Error in function exp().");
              }),
      Builtin("ln", [](double x) { return x > 0 ? std::log(x) : Fault("Error in function ln()."); }),
      Builtin("log2", [](double x) { return x > 0 ? std::log2(x) : Fault("Error in function log2()."); }),
      Builtin("log10", [](double x) { return x > 0 ? std::log10(x) : Fault("Error in function log10()."); }),
      Builtin("sin", [](double x) { return std::fabs(x) >= kTrigLimit ? 0.0 : std::sin(x); }),
      Builtin("cos", [](double x) { return std::fabs(x) >= kTrigLimit ? 0.0 : std::cos(x); }),
      Builtin("tan", [](double x) { return std::tan(x); }),
      Builtin("arcsin",
              [](double x) { return x >= -1 && x <= 1 ? std::asin(x) : Fault("Error in function arcsin()."); }),
      Builtin("arccos",
              [](double x) { return x >= -1 && x <= 1 ? std::acos(x) : Fault("Error in function arccos()."); }),
      Builtin("arctan", [](double x) { return std::atan(x); }),
      Builtin("arctan2",
              [](double y, double x) {
                const double r = std::atan2(y, x);
                return std::isnan(r) ? Fault("Error in function arctan2().") : r;
              }),
      Builtin("degtorad", [](double x) { return x / kDegreesPerRadian; }),
      Builtin("radtodeg", [](double x) { return x * kDegreesPerRadian; }),
      Builtin("power",
              [](double x, double n) {
                const double r = std::pow(x, n);
                // 0 to a negative power, a negative base to a fractional power, overflow.
                return !std::isfinite(r) || (x == 0 && n < 0) ? Fault("Error in function power().") : r;
              }),
      Builtin("logn",
              [](double n, double x) {
                const double r = std::log(x) / std::log(n);
                // log(1) is 0, so logn(1, 8) divides by zero, gives infinity and is reported.
                return !(x > 0) || !(n > 0) || !std::isfinite(r) ? Fault("Error in function logn().") : r;
              }),
      Builtin<&ExtremeOfAll<false>>("min"),
      Builtin<&ExtremeOfAll<true>>("max"),
      Builtin<&ExtremeOfThree<false>>("min3"),
      Builtin<&ExtremeOfThree<true>>("max3"),
      Builtin("mean",
              [](Arguments values) {
                double sum = 0;
                for (const RValue& v : values) sum += v.real;
                // Sums the real component of each argument; an empty call gives 0.
                return values.empty() ? 0.0 : sum / values.size();
              }),
      Builtin<&Median>("median"),
      Builtin("choose",
              [](Arguments values) {
                // An empty call gives a default value.
                return values.empty() ? RValue() : values[static_cast<int>(RandomInteger(static_cast<uint32_t>(values.size())))];
              }),
  });
  // The string family registers between the two math batches, which fixes its place in the
  // registration order.
  RegisterStringFunctions();
  RegisterFunctions("math", {
      Builtin("point_distance",
              [](double x1, double y1, double x2, double y2) {
                const double dx = x2 - x1, dy = y2 - y1;
                return std::sqrt(dx * dx + dy * dy);
              }),
      Builtin<&PointDirection>("point_direction"),
      Builtin<&LengthDirX>("lengthdir_x"),
      Builtin<&LengthDirY>("lengthdir_y"),
  });
}

}  // namespace hearth
