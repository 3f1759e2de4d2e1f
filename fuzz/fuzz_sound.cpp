// Feeds arbitrary bytes to the sound decoder and to the sounds section reader: they
// must fail cleanly or give finite stereo frames, never crash, hang or leak.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/stream.h"
#include "sound/decoder.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hearth;
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  ++data, --size;
  if (mode & 1) {
    // The sounds section, as the loader reads it.
    CStream s(std::vector<uint8_t>(data, data + size));
    try {
      (void)LoadSounds(s);
    } catch (const std::exception&) {
    }
    Sounds().Clear();
    return 0;
  }
  static const char* const kTypes[] = {".wav", ".ogg", ".mp3", ".flac", ".aiff", ".mid", "", ".xyz"};
  std::string error;
  // MIDI rendering is slow and needs a sound font: only when asked for.
  const char* type = kTypes[(mode >> 1) & 7];
  if (std::string_view(type) == ".mid" && !std::getenv("HEARTH_FUZZ_MIDI")) type = ".wav";
  auto pcm = DecodeSound(std::span<const uint8_t>(data, size), type, 48000, error);
  if (pcm) {
    if (pcm->samples.size() % 2 != 0 || pcm->rate <= 0) std::abort();
    for (float x : pcm->samples) {
      if (!std::isfinite(x)) std::abort();
    }
  }
  return 0;
}
