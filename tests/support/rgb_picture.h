#pragma once
// Screenshots and other picture files as tests look at them: 0xRRGGBB pixels.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace hearth::test {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row

  bool Exists() const { return !rgb.empty(); }
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
  // Pixels of the colour inside [x1, x2) x [y1, y2).
  int Count(int x1, int y1, int x2, int y2, uint32_t color) const;
  // Pixels that are not black inside [x1, x2) x [y1, y2).
  int Lit(int x1, int y1, int x2, int y2) const { return (x2 - x1) * (y2 - y1) - Count(x1, y1, x2, y2, 0); }
};

// The picture in the file (PNG, BMP, ...); an empty one when it cannot be read.
RgbPicture ReadRgbPicture(const std::filesystem::path& file);

}  // namespace hearth::test
