#pragma once
// CBitmap32: the in-memory 32-bit image behind sprite frames, background images,
// particle shapes and glyph sheets, with the rules that turn an opaque picture into
// one with transparency (colour key, colour bleeding, softened edges).
//
// Pixels are 0xAARRGGBB values, row by row from the top. On a little-endian machine
// the bytes in memory are blue, green, red, alpha, so a texture takes a whole image
// with one upload of format BGRA / unsigned byte (see Pixels() and Row()).

#include <cstdint>
#include <vector>

#include "base/stream.h"

namespace hearth {

struct OpaqueRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};

class CBitmap32 {
 public:
  // An image without pixels: every operation on it does nothing.
  CBitmap32() = default;
  // A w x h image (each side at least 1) in one colour (0xBBGGRR) at alpha 255.
  static CBitmap32 SolidColor(int width, int height, uint32_t colour);
  // The block (x, y, w, h) of source; no pixels unless it lies inside the source.
  static CBitmap32 Part(const CBitmap32& source, int x, int y, int width, int height);
  // A platform bitmap whose alpha is ignored: every pixel opaque, then the optional key
  // and smoothing.
  static CBitmap32 FromBitmap24(const RawBitmap& bitmap, bool smooth, bool transparent);
  // A platform bitmap taken with its alpha, then the optional key and smoothing.
  static CBitmap32 FromBitmap32(const RawBitmap& bitmap, bool smooth, bool transparent);
  // A decoded picture file drawn onto a fresh canvas (filled with the key colour
  // 0x008040 when transparency is wanted), then converted.
  static CBitmap32 FromPicture(const RawBitmap& picture, bool keepAlpha, bool smooth, bool transparent);
  // Gradient kinds 0..5: horizontal, vertical, rectangle, ellipse, double horizontal,
  // double vertical; any other kind is black. Opaque, no key, no smoothing.
  static CBitmap32 GradientImage(int width, int height, uint32_t colour1, uint32_t colour2, int kind);

  bool Exists() const { return exists_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // width * height pixels, row-major from the top; nullptr without pixels.
  const uint32_t* Pixels() const { return exists_ ? pixels_.data() : nullptr; }
  uint32_t* Pixels() { return exists_ ? pixels_.data() : nullptr; }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  uint8_t Alpha(int x, int y) const { return static_cast<uint8_t>(Pixel(x, y) >> 24); }

  void ColorKeyTransparency();
  void BleedTransparentColors();
  void SmoothAlphaEdges();
  // Nearest-neighbour resampling to w x h (each at least 1).
  void Resize(int width, int height);
  // Alpha becomes min(own alpha, grey level of other) over the common area.
  void SetAlphaFrom(const CBitmap32& other);
  OpaqueRect OpaqueBounds() const;
  // The colours as an opaque platform bitmap (alpha dropped).
  RawBitmap ToBitmap24() const;

  friend bool operator==(const CBitmap32&, const CBitmap32&) = default;

 private:
  void Allocate(int width, int height);

  bool exists_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

// Blends two 0xBBGGRR colours channel by channel: round((1 - t) * a + t * b), halves
// to even.
uint32_t MergeColors(uint32_t colour1, uint32_t colour2, double t);
// 0xBBGGRR to an opaque 0xAARRGGBB pixel.
constexpr uint32_t PixelFromColor(uint32_t colour) {
  return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

inline constexpr int32_t kImageRecordVersion = 540;
// The image record inside sprite and background records. A record of another version
// gives an image without pixels and nothing further is read; pixel data shorter than
// the stated size raises StreamError.
CBitmap32 ReadImageRecord(CStream& s);
void WriteImageRecord(CStream& s, const CBitmap32& image);

}  // namespace hearth
