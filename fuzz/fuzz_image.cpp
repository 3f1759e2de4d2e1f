// Feeds arbitrary bytes to the picture decoders and the image record reader: they
// must fail cleanly or give a well-formed image, never crash, hang or leak.
#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/bitmap32.h"
#include "resources/picture_file.h"
#include "base/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hearth;
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  ++data, --size;
  // Keep the fuzzer's memory within bounds: huge but valid pictures are not the point.
  int w = 0, h = 0, n = 0;
  if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) && static_cast<int64_t>(w) * h > (1 << 18)) {
    return 0;
  }
  if (auto picture = DecodePicture(data, size)) {
    if (static_cast<int64_t>(picture->width) * picture->height <= (1 << 18)) {
      CBitmap32 image = CBitmap32::FromPicture(*picture, flags & 1, flags & 2, flags & 4);
      image.Resize(1 + (flags >> 4), 1 + (flags & 15));
      (void)image.OpaqueBounds();
    }
  }
  CStream s(std::vector<uint8_t>(data, data + size));
  try {
    CBitmap32 image = ReadImageRecord(s);
    if (image.Exists() && image.Width() * static_cast<int64_t>(image.Height()) <= (1 << 20)) image.SmoothAlphaEdges();
  } catch (const StreamError&) {
  }
  return 0;
}
