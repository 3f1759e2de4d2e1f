#pragma once
// One frame's collision mask: one bit per pixel, rows of 64-bit words, so collision
// tests read a whole run of a row at once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hearth {

class CBitmap32;

class CollisionMask {
 public:
  CollisionMask() = default;
  // Bit (x, y) is set where the frame's pixel has alpha != 0; a frame without pixels,
  // or pixels outside it, count as transparent.
  CollisionMask(const CBitmap32& frame, int width, int height);

  bool Get(int x, int y) const {
    return (row(y)[x >> 6] >> (x & 63)) & 1u;
  }
  // count (1..64) bits of row y from column x, bit 0 being column x. The caller keeps
  // x .. x + count - 1 inside the row.
  uint64_t Bits(int x, int y, int count) const {
    const uint64_t* r = row(y);
    const int word = x >> 6, shift = x & 63;
    uint64_t v = r[word] >> shift;
    if (shift != 0) v |= r[word + 1] << (64 - shift);  // every row has a spare word
    return count >= 64 ? v : v & ((uint64_t{1} << count) - 1);
  }

 private:
  const uint64_t* row(int y) const { return bits_.data() + static_cast<size_t>(y) * wordsPerRow_; }

  int wordsPerRow_ = 0;
  std::vector<uint64_t> bits_;
};

}  // namespace hearth
