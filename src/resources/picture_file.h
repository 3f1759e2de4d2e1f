#pragma once
// Reading picture files for sprites and backgrounds loaded at run time: Windows
// bitmaps, PNG, JPEG and the other formats of the image decoder, and animated GIF
// with each sub-image's placement, transparency and disposal.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/stream.h"

namespace hearth {

// Decoded pixels are 0xAARRGGBB; pictures without alpha are opaque.
std::optional<RawBitmap> DecodePicture(const uint8_t* bytes, size_t count);
std::optional<RawBitmap> ReadPictureFile(const std::filesystem::path& path);

struct GifSubImage {
  int left = 0, top = 0;
  RawBitmap image;   // the sub-image's own rectangle; transparent pixels have alpha 0
  int disposal = 0;  // disposal method of the graphic control block (1: leave in place)
};

struct AnimatedPicture {
  int width = 0, height = 0;  // the logical screen
  std::vector<GifSubImage> frames;
};

// Fails on damaged data, on a file without images and on a sub-image whose rectangle
// does not lie inside the logical screen.
std::optional<AnimatedPicture> DecodeGif(const uint8_t* bytes, size_t count);
std::optional<AnimatedPicture> ReadGifFile(const std::filesystem::path& path);

// True when the file name ends in ".gif", in any case.
bool HasGifExtension(const std::filesystem::path& path);

}  // namespace hearth
