// Feeds arbitrary bytes to the animated GIF reader and builds the sprite frames from
// what it accepts: it must fail cleanly, never crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "resources/picture_file.h"
#include "resources/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hearth;
  // The logical screen size sits at bytes 6..9; skip screens too large for the fuzzer.
  if (size >= 10 && static_cast<int64_t>(data[6] | data[7] << 8) * (data[8] | data[9] << 8) > (1 << 16)) return 0;
  if (auto gif = DecodeGif(data, size)) {
    for (const GifSubImage& sub : gif->frames) {
      if (sub.left < 0 || sub.top < 0 || sub.left + sub.image.width > gif->width ||
          sub.top + sub.image.height > gif->height) {
        __builtin_trap();  // accepted a rectangle outside the screen
      }
    }
    (void)GifFrames(*gif, true, true);
  }
  return 0;
}
