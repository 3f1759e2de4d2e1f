/*
 * Loads a picture through stb_image as three bytes per pixel and packs each pixel into one
 * 0xRRGGBB word; Count scans a half-open rectangle.
 */
#include "rgb_picture.h"

#include <stb_image.h>

#include <memory>

namespace hearth::test {

int RgbPicture::Count(int x1, int y1, int x2, int y2, uint32_t color) const {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) n += At(x, y) == color;
  return n;
}

RgbPicture ReadRgbPicture(const std::filesystem::path& file) {
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.c_str(), &w, &h, &n, 3), stbi_image_free);
  RgbPicture pic;
  if (!data) return pic;
  pic.width = w;
  pic.height = h;
  pic.rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < pic.rgb.size(); ++i) {
    const unsigned char* p = data.get() + 3 * i;
    // Red lands in bits 16-23, green in 8-15 and blue in 0-7, so bytes 255, 128, 0 give 0xFF8000.
    pic.rgb[i] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  return pic;
}

}  // namespace hearth::test
