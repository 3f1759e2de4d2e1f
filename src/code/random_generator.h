#pragma once
// The one random generator of the runner. Every random draw anywhere (functions,
// particles, effects) advances the same 32-bit seed, so a fixed seed replays a game.

#include <cstdint>

namespace hearth {

// The seed as stored: the low 32 bits of whatever was set.
uint32_t RandomSeed();
void SetRandomSeed(uint32_t seed);

// A fresh seed as at program start: the --seed value when the command line gave one,
// otherwise the clock.
void ResetRandomSeed();
// What "randomize" does. With --seed the new seeds come from a sequence of their own,
// so a seeded run stays reproducible even when the game re-randomizes.
void RandomizeSeed();

// Advances the seed and returns a real in [0, 1).
double RandomReal();
// Advances the seed and returns an integer in [0, n).
uint32_t RandomInteger(uint32_t n);

}  // namespace hearth
