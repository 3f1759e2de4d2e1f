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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hearth {

// "round": the nearest integer, halves to the even neighbour (the runner never changes
// the rounding mode). NaN and infinities pass through unchanged.
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// An integer from a real: rounded halves to even, saturated at the ends of the range;
// NaN gives 0. Defined for every double. In range, the processor's conversion does the
// rounding in one instruction (the runner never changes the rounding mode).
inline int64_t RoundToInt64(double v) {
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) {
    if (v != v) return 0;
    return v > 0 ? INT64_MAX : INT64_MIN;
  }
#if defined(__SSE2__) && defined(__x86_64__)
  return _mm_cvtsd_si64(_mm_set_sd(v));
#else
  return static_cast<int64_t>(std::nearbyint(v));
#endif
}

inline int32_t RoundToInt32(double v) {
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
    if (v != v) return 0;
    return v > 0 ? INT32_MAX : INT32_MIN;
  }
#if defined(__SSE2__)
  return _mm_cvtsd_si32(_mm_set_sd(v));
#else
  return static_cast<int32_t>(std::nearbyint(v));
#endif
}

// Truth of a value: at least 0.5 (built-in function arguments, the logical operators).
// NaN is false.
inline bool IsTrue(double v) { return v >= 0.5; }

// Truth written to a boolean built-in variable: the value rounded halves to even is
// above 0.5, so 0.6 and 1 give true and 0.5 and 0.4 false.
inline bool IsTrueRounded(double v) { return RoundToInt64(v) > 0; }

}  // namespace hearth
