#pragma once
// How graphics built-ins read their arguments: integers rounded, booleans ≥ 0.5.

#include <cstdint>

#include "code/rvalue.h"
#include "graphics/rounding.h"

namespace hearth {

inline int ArgInt(const RValue& v) { return RoundInt(v.real); }
inline int64_t ArgInt64(const RValue& v) { return RoundInt64(v.real); }
inline bool ArgBool(const RValue& v) { return v.real >= 0.5; }
inline double ArgReal(const RValue& v) { return v.real; }

}  // namespace hearth
