#pragma once
// Calls a registered built-in function by name the way compiled code does.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "code/function_registry.h"
#include "test_support.h"

namespace hearth::test {

// As called from an event of `self` (nullptr: outside any instance).
inline RValue CallAs(CInstance* self, std::string_view name, std::initializer_list<RValue> arguments = {}) {
  return CallRegistered(name, arguments, self);
}

inline RValue Call(std::string_view name, std::initializer_list<RValue> arguments = {}) {
  return CallAs(nullptr, name, arguments);
}

}  // namespace hearth::test
