// Running code: the step limit and what builds on ExecuteCode, whose entry points sit with
// the dispatch loop (instruction_runner.cpp) so that an event reaches the loop through
// one call.
#include "code/interpreter.h"

#include <string>

#include "code/error_report.h"
#include "code/instance_access.h"
#include "code/instructions.h"
#include "code/variable_scope.h"
#include "base/runner_state.h"

namespace hearth {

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
