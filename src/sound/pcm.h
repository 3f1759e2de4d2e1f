#pragma once
// Decoded sound data: interleaved stereo float frames at the rate they were recorded,
// or a MIDI song that is synthesised while it plays.

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/midi_stream.h"

namespace hearth {

struct PcmBuffer {
  std::vector<float> samples;  // left, right, left, right, ...
  int32_t rate = 44100;
  std::unique_ptr<MidiStream> midi;  // when set, `samples` stays empty
  int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

}  // namespace hearth
