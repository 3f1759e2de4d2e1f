#include "world/named_function.h"

#include <string>

#include "code/error_report.h"
#include "code/function_registry.h"

namespace hearth {

int NamedFunction::Index() {
  // A name missing once may be registered later (a test family, a late subsystem).
  if (index_ < 0) index_ = FindBuiltinFunction(name_);
  return index_;
}

bool NamedFunction::Exists() { return Index() >= 0; }

RValue NamedFunction::Call(CInstance* self, CInstance* other, std::initializer_list<RValue> arguments) {
  RValue result;
  const int index = Index();
  if (index < 0) {
    // Never a silent no-op: the player learns that this runner lacks the function.
    ReportRunError("This runner has no function " + std::string(name_) + ".", false);
    return result;
  }
  RValue args[kMaxFunctionArguments];
  int argc = 0;
  for (const RValue& v : arguments) {
    if (argc == kMaxFunctionArguments) break;
    args[argc++] = v;
  }
  RegisteredFunctions()[index].handler(self, other, argc, args, result);
  return result;
}

}  // namespace hearth
