#pragma once
// Small pictures built in code for the resource tests: pixel grids from text, and
// BMP, PNG and GIF files written from them.

#include <filesystem>
#include <string>
#include <vector>

#include "base/stream.h"

namespace hearth::test {

// Rows of characters: '.' is the key colour (0x00FF00 green), '#' opaque red, 'b' blue,
// ' ' fully transparent black (alpha 0). Every row must have the same length.
RawBitmap PictureFrom(const std::vector<std::string>& rows);
// width x height pixels, all one 0xAARRGGBB value.
RawBitmap SolidPicture(int width, int height, uint32_t pixel);

void WriteBmpFile(const std::filesystem::path& path, const RawBitmap& picture);
void WritePngFile(const std::filesystem::path& path, const RawBitmap& picture);

struct GifFrameDesc {
  int left = 0, top = 0;
  // Palette indices, row-major: 0 red, 1 green, 2 blue, 3 transparent.
  int width = 0, height = 0;
  std::vector<uint8_t> indices;
  int disposal = 2;
  bool interlaced = false;
};
// A GIF with a four-colour global palette and one graphic control block per frame.
std::vector<uint8_t> MakeGif(int width, int height, const std::vector<GifFrameDesc>& frames);

inline constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

}  // namespace hearth::test
