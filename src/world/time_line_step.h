#pragma once
// Instances that run a time line advance along it every step, and the moments they
// pass run for them.

namespace hearth {

void StepTimeLines();

}  // namespace hearth
