#pragma once
// Calls "ds_" functions the way compiled code does: through the registry, with the
// registered number of arguments.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/rvalue.h"
#include "test_support.h"

namespace hearth::test {

inline RValue Call(std::string_view name, const std::vector<RValue>& args) { return CallRegistered(name, args); }

inline RValue Call(std::string_view name, std::initializer_list<RValue> args = {}) {
  return Call(name, std::vector<RValue>(args));
}

inline int CallId(std::string_view name) { return static_cast<int>(Call(name).real); }

// Clears the error state and says, afterwards, which error (if any) was reported.
class ErrorWatch {
 public:
  ErrorWatch() { GetErrorState() = {}; }
  bool Any() const { return GetErrorState().occurred; }
  std::string Last() const { return GetErrorState().last; }
};

inline bool IsReal(const RValue& v, double r) { return v.IsReal() && v.real == r; }
inline bool IsString(const RValue& v, std::string_view s) { return v.IsString() && v.string.view() == s; }

}  // namespace hearth::test
