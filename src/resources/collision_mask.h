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
  // Bit (x, y) is set where the frame's pixel has alpha != 0. Only the part of the
  // frame inside width x height is kept: pixels outside the frame (or of a frame
  // without pixels) are transparent, so the mask never outgrows the frame.
  CollisionMask(const CBitmap32& frame, int width, int height);

  // The kept area; every bit outside it is clear.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // x < Width(), y < Height().
  bool Get(int x, int y) const {
    return (row(y)[x >> 6] >> (x & 63)) & 1u;
  }
  // count (1..64) bits of row y from column x, bit 0 being column x. The caller keeps
  // x .. x + count - 1 inside the row.
  uint64_t Bits(int x, int y, int count) const { return Extract(row(y), x, count); }

  // Row access for scans that walk down the rows themselves.
  const uint64_t* RowWords(int y) const { return row(y); }
  size_t Stride() const { return static_cast<size_t>(wordsPerRow_); }
  static uint64_t Extract(const uint64_t* words, int64_t x, int count) {
    const int64_t word = x >> 6;
    // Every row has a spare word, so the pair never reaches past the row.
    const unsigned __int128 pair = words[word] | static_cast<unsigned __int128>(words[word + 1]) << 64;
    const uint64_t v = static_cast<uint64_t>(pair >> (x & 63));
    return count >= 64 ? v : v & ((uint64_t{1} << count) - 1);
  }

 private:
  const uint64_t* row(int y) const { return bits_.data() + static_cast<size_t>(y) * wordsPerRow_; }

  int width_ = 0, height_ = 0;
  int wordsPerRow_ = 0;
  std::vector<uint64_t> bits_;
};

}  // namespace hearth
