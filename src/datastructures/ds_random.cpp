/*
 * Keeps one seed, started from the steady clock on first use, stepped as seed times a multiplier
 * plus 1 on each draw even when n <= 0.
 */
#include "datastructures/ds_random.h"

#include <chrono>

namespace hearth {

uint32_t& DsRandomSeed() {
  static uint32_t seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return seed;
}

int DsRandomBelow(int n) {
  uint32_t& seed = DsRandomSeed();
  seed = seed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<uint64_t>(seed) * static_cast<uint64_t>(n)) >> 32);
}

}  // namespace hearth
