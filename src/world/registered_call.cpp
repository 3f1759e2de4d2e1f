/*
 * Looks the function up by name on the first call and keeps its registry index, copies up to
 * kMaxFunctionArguments arguments into a fixed array, and hands them to the registered handler.
 */
#include "world/registered_call.h"

#include <string>

#include "code/error_report.h"
#include "code/function_registry.h"

namespace hearth {

RValue RegisteredCall::operator()(CInstance* self, CInstance* other, std::initializer_list<RValue> args) {
  RValue result;
  if (index_ == -2) index_ = FindBuiltinFunction(name_);
  if (index_ < 0) {
    ReportRunError("Function " + std::string(name_) + " is not available.", false);
    return result;
  }
  RValue slots[kMaxFunctionArguments];
  int argc = 0;
  for (const RValue& v : args) {
    // Arguments past the limit are dropped.
    if (argc == kMaxFunctionArguments) break;
    slots[argc++] = v;
  }
  RegisteredFunctions()[static_cast<size_t>(index_)].handler(self, other, argc, slots, result);
  return result;
}

}  // namespace hearth
