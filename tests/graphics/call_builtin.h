#pragma once
// Calls a registered built-in function by name the way compiled code does.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "code/function_registry.h"
#include "runner/assemble.h"

namespace hearth::test {

// As called from an event of `self` (nullptr: outside any instance).
inline RValue CallAs(CInstance* self, std::string_view name, std::initializer_list<RValue> arguments = {}) {
  AssembleRunner();
  const int index = FindBuiltinFunction(name);
  RValue result;
  EXPECT_GE(index, 0) << name << " is not registered";
  if (index < 0) return result;
  const RegisteredFunction& f = RegisteredFunctions()[index];
  RValue args[kMaxFunctionArguments];
  int argc = 0;
  for (const RValue& a : arguments) args[argc++] = a;
  EXPECT_TRUE(f.argumentCount < 0 || f.argumentCount == argc) << name << " takes " << f.argumentCount;
  f.handler(self, nullptr, argc, args, result);
  return result;
}

inline RValue Call(std::string_view name, std::initializer_list<RValue> arguments = {}) {
  return CallAs(nullptr, name, arguments);
}

}  // namespace hearth::test
