#pragma once
// The registry of built-in functions. Every function family registers its functions
// once at start-up; a function's index is its registration position and never changes
// while the program runs.

#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

class CInstance;

inline constexpr int kMaxFunctionArguments = 16;

// (self, other, number of arguments passed, the 16 argument slots, result starting as
// real 0). Handlers never fail their caller: they report through ReportRunError.
using BuiltinFunction = void (*)(CInstance* self, CInstance* other, int argc, RValue* args, RValue& result);

struct RegisteredFunction {
  std::string name;  // at most 64 characters
  BuiltinFunction handler = nullptr;
  int argumentCount = -1;  // -1: any number from 0 to 16
};

void RegisterFunction(std::string_view name, BuiltinFunction handler, int argumentCount);
// Registry position of the first function with exactly this name, or -1.
int FindBuiltinFunction(std::string_view name);
const std::vector<RegisteredFunction>& RegisteredFunctions();

// Runs every family's registration once, in the fixed family order.
void RegisterAllFunctions();

}  // namespace hearth
