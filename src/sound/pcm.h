#pragma once
// Decoded sound data: interleaved stereo float frames at the rate they were recorded.

#include <cstdint>
#include <vector>

namespace hearth {

struct PcmBuffer {
  std::vector<float> samples;  // left, right, left, right, ...
  int32_t rate = 44100;
  int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

}  // namespace hearth
