#include "code/function_math.h"

#include <numbers>

#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/function_string.h"
#include "code/random_generator.h"

namespace hearth {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

#define HANDLER(name) void name(CInstance*, CInstance*, [[maybe_unused]] int argc, RValue* args, RValue& result)

// Reports a fault of a computation; the result stays real 0.
void Fault(const char* message) { ReportRunError(message, false); }

HANDLER(IsReal) { result.SetReal(args[0].IsReal() ? 1 : 0); }
HANDLER(IsString) { result.SetReal(args[0].IsString() ? 1 : 0); }

HANDLER(Random) { result.SetReal(RandomReal() * args[0].real); }
HANDLER(RandomSetSeed) { SetRandomSeed(static_cast<uint32_t>(IntegerArgument(args[0]))); }
HANDLER(RandomGetSeed) { result.SetReal(static_cast<int32_t>(RandomSeed())); }
HANDLER(Randomize) { RandomizeSeed(); }

HANDLER(Abs) { result.SetReal(std::fabs(args[0].real)); }
HANDLER(Round) { result.SetReal(RoundHalfEven(args[0].real)); }
HANDLER(Floor) { result.SetReal(std::floor(args[0].real)); }
HANDLER(Ceil) { result.SetReal(std::ceil(args[0].real)); }
HANDLER(Sign) {
  const double x = args[0].real;
  result.SetReal(x > 0 ? 1 : (x < 0 ? -1 : 0));
}
HANDLER(Frac) { result.SetReal(args[0].real - std::trunc(args[0].real)); }

HANDLER(Sqrt) {
  if (args[0].real < 0) return Fault("Cannot apply sqrt to negative number.");
  result.SetReal(std::sqrt(args[0].real));
}
HANDLER(Sqr) { result.SetReal(args[0].real * args[0].real); }
HANDLER(Exp) {
  const double r = std::exp(args[0].real);
  if (!std::isfinite(r)) return Fault("Error in function exp().");
  result.SetReal(r);
}
HANDLER(Ln) {
  if (!(args[0].real > 0)) return Fault("Error in function ln().");
  result.SetReal(std::log(args[0].real));
}
HANDLER(Log2) {
  if (!(args[0].real > 0)) return Fault("Error in function log2().");
  result.SetReal(std::log2(args[0].real));
}
HANDLER(Log10) {
  if (!(args[0].real > 0)) return Fault("Error in function log10().");
  result.SetReal(std::log10(args[0].real));
}

// The floating-point unit gives up on angles of 2^63 and more; games see 0 there.
constexpr double kTrigLimit = 9.2233720368547758e18;
HANDLER(Sin) { result.SetReal(std::fabs(args[0].real) >= kTrigLimit ? 0.0 : std::sin(args[0].real)); }
HANDLER(Cos) { result.SetReal(std::fabs(args[0].real) >= kTrigLimit ? 0.0 : std::cos(args[0].real)); }
HANDLER(Tan) { result.SetReal(std::tan(args[0].real)); }
HANDLER(ArcSin) {
  const double x = args[0].real;
  if (!(x >= -1 && x <= 1)) return Fault("Error in function arcsin().");
  result.SetReal(std::asin(x));
}
HANDLER(ArcCos) {
  const double x = args[0].real;
  if (!(x >= -1 && x <= 1)) return Fault("Error in function arccos().");
  result.SetReal(std::acos(x));
}
HANDLER(ArcTan) { result.SetReal(std::atan(args[0].real)); }
HANDLER(ArcTan2) {
  const double r = std::atan2(args[0].real, args[1].real);
  if (std::isnan(r)) return Fault("Error in function arctan2().");
  result.SetReal(r);
}
HANDLER(DegToRad) { result.SetReal(args[0].real / kDegreesPerRadian); }
HANDLER(RadToDeg) { result.SetReal(args[0].real * kDegreesPerRadian); }

HANDLER(Power) {
  const double x = args[0].real, n = args[1].real;
  const double r = std::pow(x, n);
  // 0 to a negative power, a negative base to a fractional power, overflow.
  if (!std::isfinite(r) || (x == 0 && n < 0)) return Fault("Error in function power().");
  result.SetReal(r);
}
HANDLER(LogN) {
  const double n = args[0].real, x = args[1].real;
  const double r = std::log(x) / std::log(n);
  if (!(x > 0) || !(n > 0) || !std::isfinite(r)) return Fault("Error in function logn().");
  result.SetReal(r);
}

// The result starts as the first argument and only looks at the component its own
// kind selects, so a string can give way to a real and the other way round.
template <bool kMax>
void Extreme(int argc, const RValue* args, RValue& result) {
  if (argc <= 0) return;
  int best = 0;
  for (int i = 1; i < argc; ++i) {
    const RValue& current = args[best];
    const bool better = current.IsReal()
                            ? (kMax ? args[i].real > current.real : args[i].real < current.real)
                            : (kMax ? args[i].string.view() > current.string.view()
                                    : args[i].string.view() < current.string.view());
    if (better) best = i;
  }
  result = args[best];
}
HANDLER(Min) { Extreme<false>(argc, args, result); }
HANDLER(Max) { Extreme<true>(argc, args, result); }
HANDLER(Min3) { Extreme<false>(3, args, result); }
HANDLER(Max3) { Extreme<true>(3, args, result); }

HANDLER(Mean) {
  if (argc <= 0) return;
  double sum = 0;
  for (int i = 0; i < argc; ++i) sum += args[i].real;
  result.SetReal(sum / argc);
}
HANDLER(Median) {
  for (int i = 0; i < argc; ++i) {
    int smaller = 0, smallerOrEqual = 0;
    for (int j = 0; j < argc; ++j) {
      if (args[j].real < args[i].real) ++smaller;
      if (args[j].real <= args[i].real) ++smallerOrEqual;
    }
    const double half = argc / 2.0;
    if (smaller < half && half <= smallerOrEqual) {
      result = args[i];
      return;
    }
  }
}
HANDLER(Choose) {
  if (argc <= 0) return;
  result = args[RandomInteger(static_cast<uint32_t>(argc))];
}

HANDLER(PointDistanceFn) {
  const double dx = args[2].real - args[0].real, dy = args[3].real - args[1].real;
  result.SetReal(std::sqrt(dx * dx + dy * dy));
}
HANDLER(PointDirectionFn) { result.SetReal(PointDirection(args[0].real, args[1].real, args[2].real, args[3].real)); }
HANDLER(LengthDirXFn) { result.SetReal(LengthDirX(args[0].real, args[1].real)); }
HANDLER(LengthDirYFn) { result.SetReal(LengthDirY(args[0].real, args[1].real)); }

#undef HANDLER

// Results this close to a whole number are taken as that number, so that
// lengthdir_x(10, 90) is exactly 0 rather than a rounding residue.
double SnapToInteger(double x) {
  const double r = std::nearbyint(x);
  return std::fabs(x - r) < 0.0001 ? r : x;
}

}  // namespace

double PointDirection(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0) {
    if (dy > 0) return 270;
    if (dy < 0) return 90;
    return 0;
  }
  const double a = std::atan2(dy, dx) * kDegreesPerRadian;
  return a > 0 ? 360 - a : -a;
}

double LengthDirX(double length, double direction) {
  return SnapToInteger(std::cos(direction / kDegreesPerRadian) * length);
}

double LengthDirY(double length, double direction) {
  return SnapToInteger(-std::sin(direction / kDegreesPerRadian) * length);
}

void RegisterMathFunctions() {
  ResetRandomSeed();
  RegisterFunction("is_real", &IsReal, 1);
  RegisterFunction("is_string", &IsString, 1);
  RegisterFunction("random", &Random, 1);
  RegisterFunction("random_set_seed", &RandomSetSeed, 1);
  RegisterFunction("random_get_seed", &RandomGetSeed, 0);
  RegisterFunction("randomize", &Randomize, 0);
  RegisterFunction("abs", &Abs, 1);
  RegisterFunction("round", &Round, 1);
  RegisterFunction("floor", &Floor, 1);
  RegisterFunction("ceil", &Ceil, 1);
  RegisterFunction("sign", &Sign, 1);
  RegisterFunction("frac", &Frac, 1);
  RegisterFunction("sqrt", &Sqrt, 1);
  RegisterFunction("sqr", &Sqr, 1);
  RegisterFunction("exp", &Exp, 1);
  RegisterFunction("ln", &Ln, 1);
  RegisterFunction("log2", &Log2, 1);
  RegisterFunction("log10", &Log10, 1);
  RegisterFunction("sin", &Sin, 1);
  RegisterFunction("cos", &Cos, 1);
  RegisterFunction("tan", &Tan, 1);
  RegisterFunction("arcsin", &ArcSin, 1);
  RegisterFunction("arccos", &ArcCos, 1);
  RegisterFunction("arctan", &ArcTan, 1);
  RegisterFunction("arctan2", &ArcTan2, 2);
  RegisterFunction("degtorad", &DegToRad, 1);
  RegisterFunction("radtodeg", &RadToDeg, 1);
  RegisterFunction("power", &Power, 2);
  RegisterFunction("logn", &LogN, 2);
  RegisterFunction("min", &Min, -1);
  RegisterFunction("max", &Max, -1);
  RegisterFunction("min3", &Min3, 3);
  RegisterFunction("max3", &Max3, 3);
  RegisterFunction("mean", &Mean, -1);
  RegisterFunction("median", &Median, -1);
  RegisterFunction("choose", &Choose, -1);
  RegisterStringFunctions();
  RegisterFunction("point_distance", &PointDistanceFn, 4);
  RegisterFunction("point_direction", &PointDirectionFn, 4);
  RegisterFunction("lengthdir_x", &LengthDirXFn, 2);
  RegisterFunction("lengthdir_y", &LengthDirYFn, 2);
}

}  // namespace hearth
