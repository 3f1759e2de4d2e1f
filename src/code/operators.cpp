/*
 * Carries out the language's unary and binary operators on RValues for a caller that supplies the
 * code and a source position. Arithmetic on two reals goes to ApplyRealBinary. Comparisons accept
 * two reals or two strings. Strings also support + (concatenation) and number * string
 * (repetition), and both are capped at kMaxStringLength. Every failure records one message at the
 * given position and returns false.
 */
#include "code/operators.h"

#include <cstring>
#include <string>

#include "code/error_report.h"
#include "code/tokens.h"

namespace hearth {

namespace {

// Strings are bounded so that a runaway loop of concatenations ends with a message
// instead of exhausting memory.
constexpr size_t kMaxStringLength = size_t{1} << 28;
constexpr const char* kStringTooLong = "String too long.";

// Compares byte by byte: the common prefix decides first, then the shorter string sorts first, so
// "ab" against "abc" gives -1. memcmp is skipped when either string is empty.
int CompareStrings(const RString& a, const RString& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

const char* TypeMessage(int32_t op) {
  switch (op) {
    case tok::Plus: return "Wrong type of arguments to +.";
    case tok::Minus: return "Wrong type of arguments to -.";
    case tok::Times: return "Wrong type of arguments to *.";
    case tok::Divide: return "Wrong type of arguments to /.";
    case tok::Div: return "Wrong type of arguments to div.";
    case tok::Mod: return "Wrong type of arguments to mod.";
    case tok::And: return "Wrong type of arguments for &&.";
    case tok::Or: return "Wrong type of arguments for ||.";
    case tok::Xor: return "Wrong type of arguments for ^^.";
    case tok::BitOr: return "Wrong type of arguments for |.";
    case tok::BitAnd: return "Wrong type of arguments for &.";
    case tok::BitXor: return "Wrong type of arguments for ^.";
    case tok::ShiftLeft: return "Wrong type of arguments for <<.";
    case tok::ShiftRight: return "Wrong type of arguments for >>.";
    default: return "Internal error: unknown binary operator.";
  }
}

// = counts as a comparison here because inside an expression it tests equality.
bool IsComparison(int32_t op) {
  return op == tok::Assign || op == tok::Equal || op == tok::NotEqual || op == tok::Less ||
         op == tok::LessEqual || op == tok::GreaterEqual || op == tok::Greater;
}

}  // namespace

// Not treats 0.5 and above as true, so 0.4 becomes 1 and 0.7 becomes 0. ~ rounds to a 64-bit
// integer first, so ~5 gives -6. A string operand fails for every operator.
bool ApplyUnary(const CCode* code, int32_t position, int32_t op, RValue& value) {
  if (!value.IsReal()) {
    RecordCodeError(code, position, "Wrong type of arguments to unary operator.");
    return false;
  }
  switch (op) {
    case tok::Not: value.real = value.real >= 0.5 ? 0 : 1; return true;
    case tok::Plus: return true;
    case tok::Minus: value.real = -value.real; return true;
    case tok::BitNot: value.real = static_cast<double>(~RoundToInt64(value.real)); return true;
    default: RecordCodeError(code, position, "Internal error: unknown unary operator."); return false;
  }
}

bool ApplyBinary(const CCode* code, int32_t position, int32_t op, const RValue& right, RValue& left) {
  if (IsComparison(op)) {
    if (left.kind != right.kind) {
      RecordCodeError(code, position, "Cannot compare arguments.");
      return false;
    }
    // Strings yield -1, 0 or 1, while reals yield their difference. For 2 < 3, d is -1 and the
    // result is 1.
    const double d = left.IsReal() ? left.real - right.real : CompareStrings(left.string, right.string);
    left.SetReal(detail::CompareResult(op, d));
    return true;
  }
  if (left.IsReal() && right.IsReal()) {
    // Works on a copy, so left keeps its old value when the operator fails.
    double l = left.real;
    if (ApplyRealBinary(op, right.real, l)) {
      left.real = l;
      return true;
    }
    // ApplyRealBinary returns false only for a zero divisor or an unknown operator, so the
    // operator alone selects the message.
    if (op == tok::Divide || op == tok::Div) {
      RecordCodeError(code, position, "Division by 0.");
    } else if (op == tok::Mod) {
      RecordCodeError(code, position, "Modulo by 0.");
    } else {
      RecordCodeError(code, position, "Internal error: unknown binary operator.");
    }
    return false;
  }
  if (op == tok::Plus && left.IsString() && right.IsString()) {
    // The check is written as a subtraction so that the check itself cannot wrap around.
    if (right.string.size() > kMaxStringLength - left.string.size()) {
      RecordCodeError(code, position, kStringTooLong);
      return false;
    }
    left.string.Append(right.string.view());
    return true;
  }
  // Only number * string repeats; string * number falls through to the type error.
  if (op == tok::Times && left.IsReal() && right.IsString()) {
    const int64_t n = RoundToInt64(left.real);
    const size_t unit = right.string.size();
    // With a 4-byte unit, for example, n may be at most kMaxStringLength / 4, which keeps the
    // reserve below within the cap.
    if (n > 0 && unit > 0 && static_cast<uint64_t>(n) > kMaxStringLength / unit) {
      RecordCodeError(code, position, kStringTooLong);
      return false;
    }
    std::string repeated;
    // A count of zero or less gives the empty string. In every case left changes from a number
    // into a string.
    if (n > 0) {
      repeated.reserve(static_cast<size_t>(n) * unit);
      for (int64_t i = 0; i < n; ++i) repeated.append(right.string.view());
    }
    left.SetString(RString(repeated));
    return true;
  }
  RecordCodeError(code, position, TypeMessage(op));
  return false;
}

}  // namespace hearth
