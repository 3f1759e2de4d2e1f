#pragma once
// The language's unary and binary operators on RValues, used by the interpreter and by
// constant folding; both report the same messages at the position the caller gives.

#include <cmath>
#include <cstdint>

#include "code/conversions.h"
#include "code/rvalue.h"
#include "code/tokens.h"

namespace hearth {

class CCode;

bool ApplyUnary(const CCode* code, int32_t position, int32_t op, RValue& value);
bool ApplyBinary(const CCode* code, int32_t position, int32_t op, const RValue& right, RValue& left);

// The real-only part of ApplyBinary, inline for the interpreter's hot path: false
// when the operator needs the general path (errors, unknown operators).
namespace detail {

[[gnu::always_inline]] inline double TruncatedQuotient(double left, double right) {
  const double q = left / right;
  if (!(q == q)) return 0;
  // Bounded first, the quotient drops its fraction by an integer conversion (a call
  // to trunc otherwise); the sign of a zero stays.
  if (q >= 2147483648.0) return INT32_MAX;
  if (q <= -2147483649.0) return INT32_MIN;
  return std::copysign(static_cast<double>(static_cast<int64_t>(q)), q);
}

inline double Shift(double left, double right, bool toLeft) {
  const int64_t count = RoundToInt64(right);
  if (count < 0 || count > 63) return 0;
  const uint64_t bits = static_cast<uint64_t>(RoundToInt64(left));
  const uint64_t shifted = toLeft ? bits << count : bits >> count;
  return toLeft ? static_cast<double>(static_cast<int64_t>(shifted)) : static_cast<double>(shifted);
}

[[gnu::always_inline]] inline double CompareResult(int32_t op, double d) {
  // Loops mostly test with <, bounds with >: tested before the switch's table jump.
  if (op == tok::Less) return d < 0 ? 1 : 0;
  if (op == tok::Greater) return d > 0 ? 1 : 0;
  switch (op) {
    case tok::Assign:
    case tok::Equal: return d == 0 ? 1 : 0;
    case tok::NotEqual: return d != 0 ? 1 : 0;
    case tok::Less: return d < 0 ? 1 : 0;
    case tok::LessEqual: return d <= 0 ? 1 : 0;
    case tok::GreaterEqual: return d >= 0 ? 1 : 0;
    case tok::Greater: return d > 0 ? 1 : 0;
    default: return 0;
  }
}

}  // namespace detail

[[gnu::always_inline]] inline bool ApplyRealBinary(int32_t op, double r, double& l) {
  using namespace detail;
  // The common operators cost a compare each before the switch's table jump; inlined
  // into each handler, these branches predict well.
  if (op == tok::Plus) {
    l += r;
    return true;
  }
  if (op == tok::Minus) {
    l -= r;
    return true;
  }
  switch (op) {
    case tok::Plus: l += r; return true;
    case tok::Minus: l -= r; return true;
    case tok::Times: l *= r; return true;
    case tok::Divide:
      if (r == 0) return false;
      l /= r;
      return true;
    case tok::Div:
      if (r == 0) return false;
      l = TruncatedQuotient(l, r);
      return true;
    case tok::Mod:
      if (r == 0) return false;
      l = l - TruncatedQuotient(l, r) * r;
      return true;
    case tok::And: l = (l >= 0.5 && r >= 0.5) ? 1 : 0; return true;
    case tok::Or: l = (l >= 0.5 || r >= 0.5) ? 1 : 0; return true;
    case tok::Xor: l = ((l >= 0.5) != (r >= 0.5)) ? 1 : 0; return true;
    case tok::BitOr: l = static_cast<double>(RoundToInt64(l) | RoundToInt64(r)); return true;
    case tok::BitAnd: l = static_cast<double>(RoundToInt64(l) & RoundToInt64(r)); return true;
    case tok::BitXor: l = static_cast<double>(RoundToInt64(l) ^ RoundToInt64(r)); return true;
    case tok::ShiftLeft: l = Shift(l, r, true); return true;
    case tok::ShiftRight: l = Shift(l, r, false); return true;
    case tok::Assign:
    case tok::Equal:
    case tok::NotEqual:
    case tok::Less:
    case tok::LessEqual:
    case tok::GreaterEqual:
    case tok::Greater: l = CompareResult(op, l - r); return true;
    default: return false;
  }
}

}  // namespace hearth
