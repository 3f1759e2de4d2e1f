#pragma once
// The language's unary and binary operators on RValues, used by the interpreter and by
// constant folding; both report the same messages at the position the caller gives.

#include <cmath>
#include <cstdint>

#include "code/rvalue.h"

namespace hearth {

class CCode;

// Nearest integer, halves to the even neighbour; NaN gives 0 and values beyond the
// range saturate.
inline int64_t RoundToInt64(double v) {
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

bool ApplyUnary(const CCode* code, int32_t position, int32_t op, RValue& value);
bool ApplyBinary(const CCode* code, int32_t position, int32_t op, const RValue& right, RValue& left);

// The real-only part of ApplyBinary: false when the operator needs the general path
// (strings, errors).
bool ApplyRealBinary(int32_t op, double right, double& left);

}  // namespace hearth
