/*
 * Checks the pacing clock: how much of a wait is slept, that a wait lasts at least its length, and
 * that resetting restarts the count near zero.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace hearth::test {
namespace {

TEST(Clock, PacedWaitSleepsAllButTheLastMillisecond) {
  // The result is the argument's whole thousands less one, never below zero: 5000 gives 4, 1999
  // gives 0.
  EXPECT_EQ(PacedSleepMilliseconds(1500), 0);
  EXPECT_EQ(PacedSleepMilliseconds(1999), 0);
  EXPECT_EQ(PacedSleepMilliseconds(2000), 1);
  EXPECT_EQ(PacedSleepMilliseconds(5000), 4);
  ResetClock();
  const int64_t start = ClockMicroseconds();
  WaitMicroseconds(3000);
  const int64_t waited = ClockMicroseconds() - start;
  EXPECT_GE(waited, 3000);
  EXPECT_LT(waited, 50000);
  WaitMicroseconds(-5);  // returns at once
  ResetClock();
  EXPECT_LT(ClockMicroseconds(), 10000);
}

}  // namespace
}  // namespace hearth::test
