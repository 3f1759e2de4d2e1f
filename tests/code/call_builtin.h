#pragma once
// Calls built-in functions through the registry, as compiled code does.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "code/error_report.h"
#include "code/function_registry.h"
#include "test_support.h"

namespace hearth::test {

// The function's result; fails the test when no function has that name.
inline RValue CallBuiltin(std::string_view name, std::initializer_list<RValue> arguments) {
  return CallRegistered(name, arguments, nullptr, nullptr, false);
}

// The text of the error a call reports, empty when it reports none.
inline std::string ErrorOfCall(std::string_view name, std::initializer_list<RValue> arguments, RValue* result = nullptr) {
  GetErrorState() = ErrorState{};
  const RValue r = CallBuiltin(name, arguments);
  if (result) *result = r;
  return GetErrorState().occurred ? GetErrorState().last : std::string();
}

// A readable form of a value for test messages.
inline std::string Show(const RValue& v) {
  return v.IsString() ? "\"" + v.string.str() + "\"" : std::to_string(v.real);
}

}  // namespace hearth::test
