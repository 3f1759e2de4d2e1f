#pragma once
// A built-in function of a subsystem above the world, called by name exactly as a
// game's code would call it. The name is looked up once, on the first call, because
// families register at start-up after the objects holding these names are made.

#include <initializer_list>
#include <string_view>

#include "code/rvalue.h"

namespace hearth {

class CInstance;

class NamedFunction {
 public:
  explicit constexpr NamedFunction(std::string_view name) : name_(name) {}

  // False while no family has registered the name.
  bool Exists();
  // The function's result; when the name is not registered, an error is reported and
  // the result is real 0.
  RValue Call(CInstance* self, CInstance* other, std::initializer_list<RValue> arguments);
  RValue Call(std::initializer_list<RValue> arguments) { return Call(nullptr, nullptr, arguments); }
  RValue operator()(CInstance* self, CInstance* other, std::initializer_list<RValue> arguments = {}) {
    return Call(self, other, arguments);
  }

 private:
  int Index();

  std::string_view name_;
  int index_ = -2;  // -2 not looked up yet, -1 not registered
};

}  // namespace hearth
