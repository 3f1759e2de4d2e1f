/*
 * Scrambles and unscrambles ranges of a stream in place with a byte substitution table built from
 * a seed. BuildScrambleTables starts from the identity table and swaps adjacent entries at
 * positions drawn from the seed, then derives the inverse. The plain variants map each byte
 * through the table; the positional variants also add the low byte of the byte's offset before
 * mapping, which the matching unscramble subtracts again. Range clamps the requested span to the
 * stream.
 */
#include "base/scramble.h"

#include <algorithm>
#include <utility>

namespace hearth {

ScrambleTables BuildScrambleTables(int32_t seed) {
  ScrambleTables t;
  for (int k = 0; k < 256; ++k) t.forward[k] = t.inverse[k] = static_cast<uint8_t>(k);
  int64_t a = seed % ScrambleDivisor + ScrambleOffset;
  int64_t b = seed / ScrambleDivisor;
  if (a < 0) a += 256;
  if (b < 0) b += 256;
  // Every r is made non-negative, so p is at least 1 and entry 0 is never swapped; byte 0 always
  // maps to itself.
  for (int64_t k = 1; k <= ScrambleSwapCount; ++k) {
    int64_t r = (k * a + b) % ScrambleModulus;
    if (r < 0) r += ScrambleModulus;
    const size_t p = static_cast<size_t>(r + 1);
    std::swap(t.forward[p], t.forward[p + 1]);
  }
  // Starting at 1 is enough, because inverse[0] already equals 0, matching forward[0].
  for (int k = 1; k < 256; ++k) t.inverse[t.forward[k]] = static_cast<uint8_t>(k);
  return t;
}

namespace {

// Clamps [start, start + length) to the stream; length <= 0 means to the end.
std::pair<size_t, size_t> Range(const CStream& stream, int64_t start, int64_t length) {
  const int64_t size = stream.Size();
  start = std::clamp<int64_t>(start, 0, size);
  // For example, with size 100, start 90 and length 20 the range is [90, 100); a negative start
  // becomes 0.
  int64_t end = length <= 0 ? size : std::min(size, start + length);
  return {static_cast<size_t>(start), static_cast<size_t>(std::max(end, start))};
}

}  // namespace

void UnscrambleBytes(CStream& stream, int32_t seed, int64_t start, int64_t length) {
  const ScrambleTables t = BuildScrambleTables(seed);
  auto [from, to] = Range(stream, start, length);
  uint8_t* d = stream.Data();
  for (size_t i = from; i < to; ++i) d[i] = t.inverse[d[i]];
}

void UnscrambleBytesPositional(CStream& stream, int32_t seed, int64_t start, int64_t length) {
  const ScrambleTables t = BuildScrambleTables(seed);
  auto [from, to] = Range(stream, start, length);
  uint8_t* d = stream.Data();
  // Reverses ScrambleBytesPositional: at offset 300 the shift is 300 & 0xff = 44, so a byte 10
  // that was scrambled as forward[54] comes back as 54 - 44 = 10.
  for (size_t i = from; i < to; ++i) d[i] = static_cast<uint8_t>(t.inverse[d[i]] - (i & 0xff));
}

void ScrambleBytes(CStream& stream, int32_t seed, int64_t start, int64_t length) {
  const ScrambleTables t = BuildScrambleTables(seed);
  auto [from, to] = Range(stream, start, length);
  uint8_t* d = stream.Data();
  for (size_t i = from; i < to; ++i) d[i] = t.forward[d[i]];
}

void ScrambleBytesPositional(CStream& stream, int32_t seed, int64_t start, int64_t length) {
  const ScrambleTables t = BuildScrambleTables(seed);
  auto [from, to] = Range(stream, start, length);
  uint8_t* d = stream.Data();
  // The addition wraps at 256 through the uint8_t cast, and the unscramble's subtraction wraps
  // back the same way.
  for (size_t i = from; i < to; ++i) d[i] = t.forward[static_cast<uint8_t>(d[i] + (i & 0xff))];
}

}  // namespace hearth
