#pragma once
// Integer draws for the shuffles, from the game's one random generator.

#include <cstdint>

namespace hearth {

// A draw in 0 ... n - 1 (0 when n <= 0).
int DsRandomBelow(int n);
// The generator's seed, so that a fixed seed gives a fixed shuffle.
uint32_t& DsRandomSeed();

}  // namespace hearth
