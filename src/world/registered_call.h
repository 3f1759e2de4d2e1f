#pragma once
// A built-in function of a subsystem above the world, called by name as a game's code
// calls it. The registry position is looked up on the first call and kept: positions
// never change while the program runs.

#include <initializer_list>
#include <string_view>

#include "code/rvalue.h"

namespace hearth {

class CInstance;

class RegisteredCall {
 public:
  explicit constexpr RegisteredCall(std::string_view name) : name_(name) {}
  // Calls the function with these arguments and returns its result. A name that no
  // family registered is reported as a run-time error and gives real 0.
  RValue operator()(CInstance* self, CInstance* other, std::initializer_list<RValue> args = {});

 private:
  std::string_view name_;
  int index_ = -2;  // -2: not looked up yet
};

}  // namespace hearth
