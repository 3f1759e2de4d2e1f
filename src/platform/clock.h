#pragma once
// The microsecond clock that paces the main loop.

#include <cstdint>

namespace hearth {

void ResetClock();
// Whole microseconds since the last ResetClock.
int64_t ClockMicroseconds();
// Sleeps for all but the last millisecond, then polls the clock while processing
// window messages, so that steps start on time despite the coarse sleep. Returns
// early when the clock is reset meanwhile.
void WaitMicroseconds(int64_t n);

// How long WaitMicroseconds(n) sleeps before it starts polling, in milliseconds.
int64_t PacedSleepMilliseconds(int64_t n);

}  // namespace hearth
