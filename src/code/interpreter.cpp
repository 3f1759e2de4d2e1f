// Running code: checks, then the compiled instructions (instruction_runner.cpp).
#include "code/interpreter.h"

#include <string>

#include "code/error_report.h"
#include "code/instance_access.h"
#include "code/instructions.h"
#include "code/variable_scope.h"
#include "base/runner_state.h"

namespace hearth {

namespace {

// ExecuteCode's body, inlined into the entry points that every event runs through.
[[gnu::always_inline]] inline bool Execute(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  CodeErrorFlag() = false;
  if (!code->Compiled()) {
    RecordCodeError(code, 0, "Internal Error: Executing non-compiled code.");
    return false;
  }
  if (code->Kind() == 3) {
    result = code->Constant();
    return true;
  }
  if (!self || !other) {
    RecordCodeError(code, 0, "Internal Error: Executing code for nil instance.");
    return false;
  }
  return RunInstructions(code, code->Instructions(), self, other, result);
}

}  // namespace

bool ExecuteCode(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  return Execute(self, other, code, result);
}

bool ExecuteCodeReported(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  if (Execute(self, other, code, result)) return true;
  ReportRunError(ErrorText(), false);
  CodeErrorFlag() = false;
  return false;
}

bool ExecuteCodeValue(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  if (ExecuteCode(self, other, code, result)) return true;
  result = RValue("ERROR");
  return false;
}

namespace detail {
// Without a bound the count starts so high that no run can spend it.
int64_t stepsLeft = INT64_MAX;
}  // namespace detail

void SetExecutionStepLimit(int64_t steps) {
  detail::stepsLeft = steps >= 0 ? steps : INT64_MAX;
}

CInstance* FindInstanceById(int32_t id) {
  CInstance* inst = Instances().findById(id, false);
  return inst && LiveInstance(inst) ? inst : nullptr;
}

}  // namespace hearth
