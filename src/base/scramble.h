#pragma once
// The substitution tables that hide the main data block, script texts and extension
// files, and the operations that undo them. The constants are part of the game file
// format: the game writer uses the same values.

#include <array>
#include <cstdint>

#include "base/stream.h"

namespace hearth {

inline constexpr int32_t ScrambleDivisor = 241;
inline constexpr int32_t ScrambleOffset = 7;
inline constexpr int32_t ScrambleModulus = 251;
inline constexpr int32_t ScrambleSwapCount = 7919;
inline constexpr int32_t ScriptTextSeed = 0x1F3D5B79;

struct ScrambleTables {
  std::array<uint8_t, 256> forward;  // T
  std::array<uint8_t, 256> inverse;  // U
};

ScrambleTables BuildScrambleTables(int32_t seed);
// length <= 0 means to the end of the stream.
void UnscrambleBytes(CStream& stream, int32_t seed, int64_t start, int64_t length);
void UnscrambleBytesPositional(CStream& stream, int32_t seed, int64_t start, int64_t length);

// Writer side.
void ScrambleBytes(CStream& stream, int32_t seed, int64_t start, int64_t length);
void ScrambleBytesPositional(CStream& stream, int32_t seed, int64_t start, int64_t length);

}  // namespace hearth
