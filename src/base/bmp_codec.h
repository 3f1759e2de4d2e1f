#pragma once
// Windows bitmap files (BMP) as stored in game files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/stream.h"

namespace hearth {

// Decodes a BMP file; anything that is not a readable BMP yields nothing.
std::optional<RawBitmap> DecodeBmp(const uint8_t* bytes, size_t count);
// Encodes 24-bit when every pixel is opaque, 32-bit with alpha otherwise.
std::vector<uint8_t> EncodeBmp(const RawBitmap& bitmap);

}  // namespace hearth
