#pragma once
// Turns the bytes of a sound file (WAV, AIFF, FLAC, OGG/Vorbis, MP3, MIDI, ...) into
// stereo float frames.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "sound/pcm.h"

namespace hearth {

// nullptr, with the reason in `error`, when the data cannot be decoded. MIDI becomes a
// song synthesised at `rate` through a General MIDI sound font while it plays.
std::unique_ptr<PcmBuffer> DecodeSound(std::span<const uint8_t> bytes, std::string_view fileType, int rate,
                                       std::string& error);

bool LooksLikeMidi(std::span<const uint8_t> bytes, std::string_view fileType);
std::unique_ptr<PcmBuffer> LoadMidi(std::span<const uint8_t> bytes, int rate, std::string& error);
// The General MIDI sound font found on this system, or empty.
std::string FindSoundFont();

}  // namespace hearth
