#pragma once
// Argument and error helpers shared by the file function family's source files.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "code/error_report.h"
#include "code/rvalue.h"

namespace hearth {

// An argument that stands for an integer: rounded to the nearest, halves to even.
inline int64_t IntegerArg(const RValue& v) {
  const double r = std::nearbyint(v.real);
  if (!(r > -9.2e18 && r < 9.2e18)) return r > 0 ? INT64_MAX : INT64_MIN;  // also NaN
  return static_cast<int64_t>(r);
}
inline bool BooleanArg(const RValue& v) { return v.real >= 0.5; }
inline std::string TextArg(const RValue& v) { return v.string.str(); }

inline void FileError(std::string_view message) { ReportRunError(message, false); }

// The registration of each source file of the family.
void RegisterBinaryFileFunctions();
void RegisterTextFileFunctions();
void RegisterFileSystemFunctions();
void RegisterIniFunctions();
void RegisterRegistryFunctions();
void RegisterProgramFunctions();

}  // namespace hearth
