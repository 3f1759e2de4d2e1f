#pragma once
// Running compiled code for a self and an other instance.

#include <cstddef>
#include <cstdint>

#include "code/code.h"

namespace hearth {

class CInstance;
class CVariableList;

// Status of every statement and expression routine.
inline constexpr int kStatusNormal = 0;
inline constexpr int kStatusError = -1;
inline constexpr int kStatusExit = -2;
inline constexpr int kStatusBreak = -3;
inline constexpr int kStatusContinue = -4;

bool ExecuteCode(CInstance* self, CInstance* other, const CCode* code, RValue& result);
// Reports a failure as a run-time error of the running event (not fatal).
bool ExecuteCodeReported(CInstance* self, CInstance* other, const CCode* code, RValue& result);
// A failure makes the result the string "ERROR"; nothing is shown.
bool ExecuteCodeValue(CInstance* self, CInstance* other, const CCode* code, RValue& result);

// The instances a pass runs one piece of code for, in turn. Next is asked before the
// first run and after each run (a failed one once its error is reported): it does
// whatever comes between two runs and gives the next instance with its own variables,
// or nullptr when the pass is over.
class PassInstances {
 public:
  virtual CInstance* Next(CVariableList*& variables) = 0;

 protected:
  ~PassInstances() = default;
};

// Runs code for instance after instance, each its own self and other, as
// ExecuteCodeReported does with the value left unused (an event pass). What does not
// depend on the instance is found once and the registers are held from one run to the
// next, so a run costs little more than the code. Runs must not overlap, and the runner
// must go before any execution under way when it was made ends.
class InstanceCodeRunner {
 public:
  InstanceCodeRunner() = default;
  InstanceCodeRunner(const InstanceCodeRunner&) = delete;
  InstanceCodeRunner& operator=(const InstanceCodeRunner&) = delete;
  ~InstanceCodeRunner() { LetGo(); }

  void Run(CInstance* self, const CCode* code) {
    if (self && Prepare(code)) {
      RunPrepared(self, code);
    } else {
      RunGeneral(self, code);
    }
  }

  // Whether the runner takes the code (plainly compiled, not a constant, no with
  // statement); the registers it needs are then held. A pass that runs one piece of code
  // for many instances asks once.
  bool Prepare(const CCode* code);
  // Runs prepared code for each instance the pass gives, one run straight after the
  // other in one loop. Next must not run code through this runner.
  void RunEach(const CCode* code, PassInstances& instances);

 private:
  void RunPrepared(CInstance* self, const CCode* code);
  void RunGeneral(CInstance* self, const CCode* code);
  void ReportFailedRun();
  void LetGo();

  RValue* regs_ = nullptr;
  size_t held_ = 0;
  size_t markChunk_ = 0, markTop_ = 0;  // where the registers were taken
  bool* errorFlag_ = nullptr;
};

// Bounds the work of executions (fuzzing uses it): every loop pass and every call
// costs one step; when none are left the running code fails. Negative: no bound.
void SetExecutionStepLimit(int64_t steps);

// The instance of the current room with this id, or nullptr.
CInstance* FindInstanceById(int32_t id);

}  // namespace hearth
