/*
 * Measures time from a steady-clock origin that can be reset, and waits by sleeping coarsely and
 * then spinning on that clock while window messages are processed.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/event_pump.h"

namespace hearth {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point& ClockStart() {
  // The origin is set on first use, until ResetClock moves it.
  static Clock::time_point start = Clock::now();
  return start;
}

}  // namespace

void ResetClock() { ClockStart() = Clock::now(); }

int64_t ClockMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - ClockStart()).count();
}

// For n = 2500 the sleep is 1500 / 1000 = 1 ms; for n below 2000 there is no sleep and the whole
// wait is polled.
int64_t PacedSleepMilliseconds(int64_t n) { return n >= 2000 ? (n - 1000) / 1000 : 0; }

void WaitMicroseconds(int64_t n) {
  if (n <= 0) return;
  const int64_t start = ClockMicroseconds();
  const int64_t target = start + n;
  if (const int64_t ms = PacedSleepMilliseconds(n); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  for (;;) {
    ProcessWindowMessages();
    const int64_t t = ClockMicroseconds();
    // t < start means the origin was reset during the wait.
    if (t < start || t >= target) return;
  }
}

}  // namespace hearth
