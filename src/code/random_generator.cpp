/*
 * Keeps the runner's single 32-bit random seed in shared runtime state. Each draw advances that
 * seed one linear congruential step and maps the new 32-bit value to a real or to an integer
 * range. ResetRandomSeed and RandomizeSeed choose new seeds from the run options or from the
 * clock. The reseed counter gives each randomize in a seeded run a distinct, repeatable seed.
 */
#include "code/random_generator.h"

#include <chrono>

#include "base/game_runtime.h"
#include "base/runner_state.h"

namespace hearth {

namespace {

struct RandomState {
  uint32_t seed = 0;
  uint64_t reseeds = 0;  // "randomize" calls in a seeded run
};

RandomState& State() {
  return RuntimePart<RandomState>();
}

uint32_t ClockSeed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // Only the low 32 bits of the tick count are kept.
  return static_cast<uint32_t>(ticks);
}

// splitmix64: spreads consecutive counters into unrelated seeds.
uint32_t MixSeed(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<uint32_t>(x ^ (x >> 31));
}

inline uint32_t Advance() {
  uint32_t& seed = State().seed;
  seed = seed * 134775813u + 1u;  // wraps modulo 2^32
  return seed;
}

}  // namespace

uint32_t RandomSeed() { return State().seed; }

void SetRandomSeed(uint32_t seed) { State().seed = seed; }

void ResetRandomSeed() {
  const RunOptions& options = Runner().options;
  // The counter restarts here, so randomize seeds repeat from the first one after each reset.
  State().reseeds = 0;
  State().seed = options.hasSeed ? static_cast<uint32_t>(options.seed) : ClockSeed();
}

void RandomizeSeed() {
  const RunOptions& options = Runner().options;
  if (!options.hasSeed) {
    State().seed = ClockSeed();
    return;
  }
  // The counter is pre-incremented, so the first randomize mixes seed + 1 and never seed itself.
  State().seed = MixSeed(static_cast<uint64_t>(options.seed) + ++State().reseeds);
}

// The new seed is divided by 2^32; the largest seed stays below 1.
double RandomReal() { return Advance() * (1.0 / 4294967296.0); }

uint32_t RandomInteger(uint32_t n) {
  // Multiplies and keeps the high 32 bits. A seed of 2^31 with n = 10 gives (2^31 * 10) >> 32 = 5.
  // An n of 0 always gives 0.
  return static_cast<uint32_t>((static_cast<uint64_t>(Advance()) * n) >> 32);
}

}  // namespace hearth
