#pragma once
// The registry of built-in functions. Every function family registers its functions
// once at start-up; a function's index is its registration position and never changes
// while the program runs.

#include <cstdint>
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
  std::string family;      // the family that registered it, for listings
};

// The registry's one entry point; families write their functions with builtin.h.
void RegisterFunction(std::string_view name, BuiltinFunction handler, int argumentCount,
                      std::string_view family = {});
// Registry position of the first function with exactly this name, or -1.
int FindBuiltinFunction(std::string_view name);
const std::vector<RegisteredFunction>& RegisteredFunctions();

// The one index space of everything callable.
inline constexpr int32_t kFirstScriptIndex = 100000;
inline constexpr int32_t kFirstExtensionIndex = 500000;

// Functions of extension packages; the extension subsystem installs these.
struct ExtensionFunctionHooks {
  int32_t (*find)(std::string_view name) = nullptr;  // number, or -1
  int (*argumentCount)(int32_t number) = nullptr;
  // false when the function failed (the error is recorded).
  bool (*call)(int32_t number, CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) = nullptr;
};
ExtensionFunctionHooks& ExtensionFunctions();

// Scripts first, then extension functions, then built-in functions.
bool FindFunction(std::string_view name, int32_t& index);
// -1 for scripts, the registered count for the others, -100 for an index that names
// nothing.
int FunctionArgumentCount(int32_t index);

}  // namespace hearth
