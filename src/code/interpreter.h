#pragma once
// Running compiled code for a self and an other instance.

#include <cstdint>

#include "code/code.h"

namespace hearth {

class CInstance;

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

// Bounds the work of executions (fuzzing uses it): every loop pass and every call
// costs one step; when none are left the running code fails. Negative: no bound.
void SetExecutionStepLimit(int64_t steps);

// The instance of the current room with this id, or nullptr.
CInstance* FindInstanceById(int32_t id);

}  // namespace hearth
