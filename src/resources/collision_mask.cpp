/*
 * Builds the bit mask from a frame's alpha, clipped both to the frame and to the requested size.
 */
#include "resources/collision_mask.h"

#include <algorithm>

#include "resources/bitmap32.h"

namespace hearth {

CollisionMask::CollisionMask(const CBitmap32& frame, int width, int height) {
  if (!frame.Exists()) return;
  width_ = std::max(0, std::min(width, frame.Width()));
  height_ = std::max(0, std::min(height, frame.Height()));
  // One spare word per row lets Extract read a pair of words at any column: a width of 64 gives 2
  // words.
  wordsPerRow_ = (width_ + 63) / 64 + 1;
  bits_.assign(static_cast<size_t>(wordsPerRow_) * height_, 0);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* src = frame.Row(y);
    uint64_t* dst = bits_.data() + static_cast<size_t>(y) * wordsPerRow_;
    for (int x = 0; x < width_; ++x) {
      if (src[x] >> 24) dst[x >> 6] |= uint64_t{1} << (x & 63);
    }
  }
}

}  // namespace hearth
