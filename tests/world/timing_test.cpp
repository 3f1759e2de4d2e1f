// sleep waits the time asked for, and no time for nothing sensible.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "base/runner_state.h"
#include "runner/assemble.h"
#include "test_support.h"

namespace hearth::test {
namespace {

double MillisecondsTaken(double ms) {
  const auto start = std::chrono::steady_clock::now();
  CallRegistered("sleep", {ms});
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST(Sleep, WaitsTheMillisecondsAsked) {
  AssembleRunner();
  const RunOptions saved = Runner().options;
  Runner().options.headless = true;
  Runner().options.noPace = true;  // steps back to back; the game's own waits stay
  EXPECT_GE(MillisecondsTaken(30), 30.0);
  EXPECT_GE(MillisecondsTaken(2.5), 2.5);
  for (double nothing : {0.0, -100.0, std::nan("")}) EXPECT_LT(MillisecondsTaken(nothing), 500.0) << nothing;
  Runner().options = saved;
}

}  // namespace
}  // namespace hearth::test
