#pragma once
// The ordering every data structure shares, and the stream form of one value.
// Reals compare with a tolerance (DsPrecision); strings by their bytes; every real
// sorts before every string.

#include <cmath>
#include <string_view>
#include <vector>

#include "code/rvalue.h"
#include "base/stream.h"

namespace hearth {

// Process-wide tolerance for comparing reals; 0 switches to a relative tolerance.
// Read on every comparison, so it lives here where the comparison can see it.
inline double gDsPrecision = 1e-8;
inline double& DsPrecision() { return gDsPrecision; }

inline bool DsRealsEqual(double a, double b, double precision) {
  double d = std::fabs(a - b);
  if (precision > 0) return d <= precision;
  if (precision == 0) return d <= std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  return false;  // a NaN tolerance makes no two reals equal
}

// Negative, zero or positive, as a is smaller than, equal to or greater than b.
inline int CompareValues(const RValue& a, const RValue& b) {
  if (a.IsReal()) {
    if (!b.IsReal()) return -1;
    if (DsRealsEqual(a.real, b.real, DsPrecision())) return 0;
    return a.real < b.real ? -1 : 1;
  }
  if (b.IsReal()) return 1;
  int c = a.string.view().compare(b.string.view());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

inline bool ValuesEqual(const RValue& a, const RValue& b) { return CompareValues(a, b) == 0; }

// Stream form of a value: kind, real, string; both components always written.
void WriteDsValue(CStream& stream, const RValue& value);
// False when the stream ends early or the kind is neither real nor string.
bool ReadDsValue(CStream& stream, RValue& value);

// The smallest number of bytes one value takes in a text form; used to refuse counts
// that the text cannot possibly hold before anything is allocated.
inline constexpr int64_t kMinDsValueBytes = 16;
bool CountFits(const CStream& stream, int64_t count);

// Shared framing of every text form: hex text in, stream positioned after the kind
// number, or nullopt-like false when the text is for another kind. Throws
// std::invalid_argument when the text is not hexadecimal.
bool OpenDsText(std::string_view text, int32_t kindNumber, CStream& stream);

// The text form of a structure that is a plain sequence of values (stacks, lists):
// the kind number, the count, then each value. Read refuses a text that does not fit
// and leaves values untouched then.
std::string WriteValueSequence(int32_t kindNumber, const std::vector<RValue>& values);
bool ReadValueSequence(std::string_view text, int32_t kindNumber, std::vector<RValue>& values);

}  // namespace hearth
