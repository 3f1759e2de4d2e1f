/*
 * Decodes and encodes BMP files between raw bytes and RawBitmap, whose pixels are packed as alpha,
 * red, green, blue from the high byte down. DecodeBmp first checks the signature and size, then
 * has PixelsFit compare the header's announced pixel count with the bytes actually present, and
 * only then hands the buffer to stb_image. EncodeBmp writes a plain uncompressed file with a
 * 40-byte info header, picking 24 or 32 bits per pixel from the alpha channel.
 */
#include "base/bmp_codec.h"

#include <stb_image.h>

namespace hearth {

namespace {

uint32_t Get32(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint32_t Get16(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8; }

// Whether the file can hold the pixels its header announces. The decoder reads
// missing bytes as zeros, so a damaged size field would otherwise turn a few bytes
// into a picture of millions of rows.
bool PixelsFit(const uint8_t* bytes, size_t count) {
  // Offsets are counted from the start of the file: the info header's size field sits at 14, right
  // after the 14-byte file header.
  if (count < 30) return false;
  const uint32_t header = Get32(bytes + 14);
  int64_t w = 0, h = 0;
  uint32_t bpp = 0, compression = 0;
  if (header == 12) {  // the old core header: 16-bit sizes
    w = Get16(bytes + 18);
    h = Get16(bytes + 20);
    bpp = Get16(bytes + 24);
  } else {
    if (count < 34) return false;
    w = static_cast<int32_t>(Get32(bytes + 18));
    h = static_cast<int32_t>(Get32(bytes + 22));
    bpp = Get16(bytes + 28);
    compression = Get32(bytes + 30);
  }
  // A negative height marks a top-down picture; only the magnitude matters for the size check.
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || bpp == 0) return false;
  const uint64_t available = count;
  // Run-length data: one two-byte code gives at most 255 pixels.
  if (compression == 1 || compression == 2) return static_cast<uint64_t>(w) * h <= available * 128;
  // Rows are padded to whole 4-byte words: width 100 at 24 bits gives (2400 + 31) / 32 = 75 words,
  // so 300 bytes per row.
  const uint64_t rowBytes = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  // The whole file size is compared, headers included, so this is an upper bound on what could fit
  // rather than an exact match.
  return rowBytes * static_cast<uint64_t>(h) <= available;
}

}  // namespace

std::optional<RawBitmap> DecodeBmp(const uint8_t* bytes, size_t count) {
  // stb_image takes the length as an int, hence the upper limit.
  if (count < 26 || bytes[0] != 'B' || bytes[1] != 'M' || count > 0x7fffffff) return std::nullopt;
  if (!PixelsFit(bytes, count)) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks stb_image for RGBA whatever the file holds; channels receives the file's own
  // count and is not used.
  stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(count), &w, &h, &channels, 4);
  if (!rgba) return std::nullopt;
  RawBitmap bmp;
  bmp.width = w;
  bmp.height = h;
  bmp.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < bmp.pixels.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    // stb_image gives bytes in R, G, B, A order; they are repacked with alpha in the top byte.
    bmp.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  return bmp;
}

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
}  // namespace

std::vector<uint8_t> EncodeBmp(const RawBitmap& bitmap) {
  bool opaque = true;
  for (uint32_t p : bitmap.pixels) opaque = opaque && (p >> 24) == 0xff;
  const uint32_t bpp = opaque ? 24 : 32;
  const uint32_t w = static_cast<uint32_t>(bitmap.width), h = static_cast<uint32_t>(bitmap.height);
  // Each row is padded to a multiple of 4 bytes: width 3 at 24 bits is 9 bytes, rounded up to 12.
  const uint32_t rowBytes = ((w * bpp / 8) + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * h;
  std::vector<uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header, so pixel data starts right after
  // them.
  Put32(out, 54 + imageBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, w);
  // A positive height declares bottom-up rows, which is why the loop below writes the last row
  // first.
  Put32(out, h);
  Put16(out, 1);
  Put16(out, bpp);
  Put32(out, 0);  // uncompressed
  Put32(out, imageBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (uint32_t row = h; row-- > 0;) {  // bottom-up
    size_t start = out.size();
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t p = bitmap.pixels[static_cast<size_t>(row) * w + x];
      // Lowest byte first: blue, green, red, then alpha when kept, the order BMP stores them.
      out.push_back(uint8_t(p));
      out.push_back(uint8_t(p >> 8));
      out.push_back(uint8_t(p >> 16));
      if (!opaque) out.push_back(uint8_t(p >> 24));
    }
    while (out.size() - start < rowBytes) out.push_back(0);
  }
  return out;
}

}  // namespace hearth
