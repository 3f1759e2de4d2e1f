#pragma once
// Calls built-in functions through the registry, as compiled code does.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "code/error_report.h"
#include "code/function_registry.h"
#include "runner/assemble.h"

namespace hearth::test {

// The function's result; fails the test when no function has that name.
inline RValue CallBuiltin(std::string_view name, std::initializer_list<RValue> arguments) {
  AssembleRunner();
  RValue args[kMaxFunctionArguments];
  int argc = 0;
  for (const RValue& a : arguments) args[argc++] = a;
  RValue result;
  const int index = FindBuiltinFunction(name);
  if (index < 0) {
    ADD_FAILURE() << "no built-in function " << name;
    return result;
  }
  RegisteredFunctions()[index].handler(nullptr, nullptr, argc, args, result);
  return result;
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
