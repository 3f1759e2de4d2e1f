#pragma once
// The language's one set of conversions between values and the numbers, truth values
// and texts the engine works with. Built-in functions, built-in variables and the
// operators all convert through these.
//
// A value holds a real and a string component whatever its kind, and a conversion
// reads the component it needs without looking at the kind: a string where a number
// is expected gives its real component (0 for a fresh string), a number where a text
// is expected gives its string component (empty for a fresh real). Nothing here
// reports an error.

#include <cmath>
#include <cstdint>

namespace hearth {

// "round": the nearest integer, halves to the even neighbour (the runner never changes
// the rounding mode). NaN and infinities pass through unchanged.
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// An integer from a real: rounded halves to even, saturated at the ends of the range;
// NaN gives 0. Defined for every double.
inline int64_t RoundToInt64(double v) {
  // Most values are whole numbers already; they need no rounding call.
  if (v > -9007199254740992.0 && v < 9007199254740992.0) {
    const int64_t whole = static_cast<int64_t>(v);
    if (static_cast<double>(whole) == v) return whole;
  }
  if (!(v == v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= 9223372036854775807.0) return INT64_MAX;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

inline int32_t RoundToInt32(double v) {
  const int64_t r = RoundToInt64(v);
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(r);
}

// Truth of a value: at least 0.5 (built-in function arguments, the logical operators).
// NaN is false.
inline bool IsTrue(double v) { return v >= 0.5; }

// Truth written to a boolean built-in variable: the value rounded halves to even is
// above 0.5, so 0.6 and 1 give true and 0.5 and 0.4 false.
inline bool IsTrueRounded(double v) { return RoundToInt64(v) > 0; }

}  // namespace hearth
