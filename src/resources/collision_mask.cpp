#include "resources/collision_mask.h"

#include <algorithm>

#include "resources/bitmap32.h"

namespace hearth {

CollisionMask::CollisionMask(const CBitmap32& frame, int width, int height)
    : wordsPerRow_((width + 63) / 64 + 1), bits_(static_cast<size_t>(wordsPerRow_) * height, 0) {
  if (!frame.Exists()) return;
  const int w = std::min(width, frame.Width()), h = std::min(height, frame.Height());
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = frame.Row(y);
    uint64_t* dst = bits_.data() + static_cast<size_t>(y) * wordsPerRow_;
    for (int x = 0; x < w; ++x) {
      if (src[x] >> 24) dst[x >> 6] |= uint64_t{1} << (x & 63);
    }
  }
}

}  // namespace hearth
