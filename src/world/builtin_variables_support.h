#pragma once
// Read and write handlers shared by the built-in variable families: the conversions
// of each kind and handlers made from a field.

#include <cstdint>

#include "code/conversions.h"
#include "code/rvalue.h"
#include "code/variables.h"

namespace hearth::builtin_vars {

// integer: written rounded, halves to even.
inline int32_t ToInteger(const RValue& v) { return RoundToInt32(v.real); }
// boolean: true when the rounded value is above 0.5, so 0.6 and 1 give true (unlike
// function arguments, where 0.5 is already true).
inline bool ToBoolean(const RValue& v) { return IsTrueRounded(v.real); }

inline void Put(RValue& out, double v) { out.SetReal(v); }
inline void Put(RValue& out, int32_t v) { out.SetReal(v); }
inline void Put(RValue& out, bool v) { out.SetReal(v ? 1 : 0); }

inline void Take(double& field, const RValue& v) { field = v.real; }
inline void Take(int32_t& field, const RValue& v) { field = ToInteger(v); }
inline void Take(bool& field, const RValue& v) { field = ToBoolean(v); }

// Array variables treat an index outside 0..count-1 as 0.
inline int32_t Slot(int32_t index, int32_t count) { return index >= 0 && index < count ? index : 0; }

inline void Register(const char* name, BuiltinVariableGetter get, BuiltinVariableSetter set = nullptr,
                     int32_t realField = -1) {
  RegisterBuiltinVariable(name, get, set, set != nullptr, realField);
}

}  // namespace hearth::builtin_vars
