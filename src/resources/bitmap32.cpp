/*
 * Builds and reworks CBitmap32 images from platform bitmaps, decoded pictures and gradients.
 * Pictures and bitmaps are copied in, forced opaque when their alpha is ignored, then optionally
 * keyed by the bottom-left pixel's colour, bled and edge-softened, in that order. Gradients are
 * painted on a local opaque Canvas with MergeColors and converted the same way. Blend and the
 * alpha helpers work on packed 0xAARRGGBB pixels, while MergeColors and PixelFromColor take
 * 0xBBGGRR colours. The image record stores width, height and the raw pixel words as one
 * compressed block, which is read back without any keying.
 */
#include "resources/bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hearth {

namespace {

constexpr uint32_t kColorMask = 0x00FFFFFFu;
constexpr uint32_t kAlphaMask = 0xFF000000u;
// Areas a picture leaves undrawn take this colour (red 64, green 128, blue 0), which
// then becomes the colour key.
constexpr uint32_t kPictureFill = 0x00408000u;

uint8_t AlphaOf(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 24); }
uint32_t WithAlpha(uint32_t pixel, uint32_t alpha) { return (pixel & kColorMask) | (alpha << 24); }

uint32_t GreyLevel(uint32_t pixel) {
  // Plain average of red, green and blue: white gives 255, black 0 and pure red 85.
  return (((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu)) / 3;
}

// Source over destination, both 0xAARRGGBB; the result is opaque where the
// destination is.
uint32_t Blend(uint32_t src, uint32_t dst) {
  const uint32_t a = AlphaOf(src);
  // The two ends return early, so fully opaque and fully clear sources skip the arithmetic and its
  // rounding.
  if (a == 255) return src;
  if (a == 0) return dst;
  // The destination's alpha is kept as it is; only the three colour bytes are mixed.
  uint32_t out = dst & kAlphaMask;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFFu;
    const uint32_t d = (dst >> shift) & 0xFFu;
    // Adding 127 rounds to nearest: s 255, d 0 and a 128 give (32640 + 127) / 255 = 128.
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

// A 24-bit painting canvas: opaque pixels, painted with the rules of a one-pixel pen.
class Canvas {
 public:
  // Starts opaque black, which is what a gradient of unknown kind ends up as.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, 0xFF000000u) {}
  void Fill(uint32_t colour) { std::fill(px_.begin(), px_.end(), PixelFromColor(colour)); }
  // Filled rectangle from (x1, y1) up to but excluding (x2, y2).
  void FillRect(int x1, int y1, int x2, int y2, uint32_t colour) {
    const uint32_t p = PixelFromColor(colour);
    // Clipping lets callers pass edges outside the canvas, such as column w or negative corners,
    // which then paint nothing.
    x1 = std::max(x1, 0), y1 = std::max(y1, 0), x2 = std::min(x2, w_), y2 = std::min(y2, h_);
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) px_[static_cast<size_t>(y) * w_ + x] = p;
  }
  // Filled ellipse inscribed in the box (x1, y1) - (x2, y2), right and bottom excluded.
  void FillEllipse(int x1, int y1, int x2, int y2, uint32_t colour) {
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    const uint32_t p = PixelFromColor(colour);
    for (int y = std::max(y1, 0); y < std::min(y2, h_); ++y) {
      for (int x = std::max(x1, 0); x < std::min(x2, w_); ++x) {
        // Each pixel centre is tested against the unit ellipse, so a 2 x 2 box fills all four
        // pixels (u and v are ±0.5).
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        if (u * u + v * v <= 1.0) px_[static_cast<size_t>(y) * w_ + x] = p;
      }
    }
  }
  void Column(int x, uint32_t colour) { FillRect(x, 0, x + 1, h_, colour); }
  void RowLine(int y, uint32_t colour) { FillRect(0, y, w_, y + 1, colour); }
  RawBitmap Take() { return RawBitmap{w_, h_, std::move(px_)}; }

 private:
  int w_, h_;
  std::vector<uint32_t> px_;
};

// g / n for the gradient steps; a lone step of a zero-sized gradient takes colour 1.
double Fraction(int g, int n) { return n == 0 ? 0.0 : static_cast<double>(g) / n; }

}  // namespace

uint32_t MergeColors(uint32_t colour1, uint32_t colour2, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double a = (colour1 >> shift) & 0xFFu;
    const double b = (colour2 >> shift) & 0xFFu;
    // For t 0.5, a 0 and b 255 the value is 127.5, which lrint rounds to the even 128.
    const long v = std::lrint((1.0 - t) * a + t * b);  // default rounding: halves to even
    out |= (static_cast<uint32_t>(v) & 0xFFu) << shift;
  }
  return out;
}

void CBitmap32::Allocate(int width, int height) {
  exists_ = true;
  // Sides are raised to at least 1 and the pixels zeroed (transparent black), so Row(0) and
  // Pixel(0, height - 1) are valid on any existing image.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

CBitmap32 CBitmap32::SolidColor(int width, int height, uint32_t colour) {
  CBitmap32 b;
  b.Allocate(width, height);
  std::fill(b.pixels_.begin(), b.pixels_.end(), PixelFromColor(colour));
  return b;
}

CBitmap32 CBitmap32::Part(const CBitmap32& source, int x, int y, int width, int height) {
  CBitmap32 b;
  if (!source.exists_ || x < 0 || y < 0 || width <= 0 || height <= 0) return b;
  // The sums are taken in 64 bits, so x + width cannot wrap past INT_MAX and slip through the
  // check.
  if (static_cast<int64_t>(x) + width > source.width_ || static_cast<int64_t>(y) + height > source.height_) return b;
  b.Allocate(width, height);
  for (int row = 0; row < height; ++row) {
    // Rows are contiguous, so each row of the block is a single copy of width * 4 bytes.
    std::memcpy(b.Row(row), source.Row(y + row) + x, static_cast<size_t>(width) * 4);
  }
  return b;
}

CBitmap32 CBitmap32::FromBitmap24(const RawBitmap& bitmap, bool smooth, bool transparent) {
  CBitmap32 b = FromBitmap32(bitmap, false, false);
  // The copy is made without a key and only then forced to alpha 255, so keying and smoothing see
  // opaque pixels whatever alpha the bitmap carried.
  for (uint32_t& p : b.pixels_) p |= kAlphaMask;
  if (transparent) {
    b.ColorKeyTransparency();
    if (smooth) b.SmoothAlphaEdges();
  }
  return b;
}

CBitmap32 CBitmap32::FromBitmap32(const RawBitmap& bitmap, bool smooth, bool transparent) {
  CBitmap32 b;
  // A non-positive size or a pixel vector shorter than width * height gives an image without
  // pixels; any extra pixels are ignored.
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.pixels.size() < static_cast<size_t>(bitmap.width) * bitmap.height) {
    return b;
  }
  b.Allocate(bitmap.width, bitmap.height);
  std::copy_n(bitmap.pixels.begin(), b.pixels_.size(), b.pixels_.begin());
  if (transparent) {
    b.ColorKeyTransparency();
    if (smooth) b.SmoothAlphaEdges();
  }
  return b;
}

CBitmap32 CBitmap32::FromPicture(const RawBitmap& picture, bool keepAlpha, bool smooth, bool transparent) {
  // A picture with its own alpha skips the canvas, the key and the smoothing.
  if (keepAlpha) return FromBitmap32(picture, false, false);
  RawBitmap canvas{std::max(1, picture.width), std::max(1, picture.height), {}};
  canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height,
                       transparent ? (kAlphaMask | kPictureFill) : kAlphaMask);
  // A picture with too few pixels is not drawn at all, which leaves only the fill.
  if (picture.pixels.size() >= static_cast<size_t>(picture.width) * std::max(0, picture.height)) {
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        uint32_t& dst = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
        // Partly clear picture pixels are mixed into the fill, so only fully clear ones keep the
        // exact fill colour.
        dst = Blend(picture.pixels[static_cast<size_t>(y) * picture.width + x], dst);
      }
    }
  }
  // The key comes from the bottom-left pixel, so a picture that covers that corner sets the key
  // itself.
  return FromBitmap24(canvas, smooth, transparent);
}

CBitmap32 CBitmap32::GradientImage(int width, int height, uint32_t c1, uint32_t c2, int kind) {
  const int w = std::max(1, width), h = std::max(1, height);
  Canvas canvas(w, h);
  switch (kind) {
    case 0:
      // t = x / w never reaches 1: for w = 4 the columns get t = 0, 0.25, 0.5 and 0.75.
      for (int x = 0; x < w; ++x) canvas.Column(x, MergeColors(c1, c2, static_cast<double>(x) / w));
      break;
    case 1:
      for (int y = 0; y < h; ++y) canvas.RowLine(y, MergeColors(c1, c2, static_cast<double>(y) / h));
      break;
    case 2:
    case 3: {
      const int n = std::min(w, h) / 2;
      // The ellipses leave the corners unpainted, so the canvas is filled with colour 1 first.
      if (kind == 3) canvas.Fill(c1);
      // Shapes are painted from the border inwards, each overwriting the inner area. For w = h =
      // 4, n is 2: g 0 paints everything in colour 1, g 1 paints the central 2 x 2 at t 0.5, and g
      // 2 is an empty box.
      for (int g = 0; g <= n; ++g) {
        const uint32_t c = MergeColors(c1, c2, Fraction(g, n));
        if (kind == 2) canvas.FillRect(g, g, w - g, h - g, c);
        else canvas.FillEllipse(g, g, w - g, h - g, c);
      }
      break;
    }
    case 4: {
      const int n = w / 2;
      for (int x = 0; x <= n; ++x) {
        const uint32_t c = MergeColors(c1, c2, Fraction(x, n));
        canvas.Column(x, c);
        // At x = 0 the mirror column is w, which lies off the canvas, so FillRect clips it away.
        canvas.Column(w - x, c);
      }
      break;
    }
    case 5: {
      const int n = h / 2;
      for (int y = 0; y <= n; ++y) {
        const uint32_t c = MergeColors(c1, c2, Fraction(y, n));
        canvas.RowLine(y, c);
        canvas.RowLine(h - y, c);
      }
      break;
    }
    default: break;
  }
  return FromBitmap24(canvas.Take(), false, false);
}

void CBitmap32::ColorKeyTransparency() {
  if (!exists_) return;
  // The key is the colour of the bottom-left pixel. Every pixel of that colour, including that
  // one, gets alpha 0 and keeps its colour bytes.
  const uint32_t key = Pixel(0, height_ - 1) & kColorMask;
  for (uint32_t& p : pixels_) {
    if ((p & kColorMask) == key) p &= kColorMask;
  }
  // Bleeding must come after keying, because it reads the alpha that the key has just cleared.
  BleedTransparentColors();
}

void CBitmap32::BleedTransparentColors() {
  if (!exists_) return;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      uint32_t& p = Row(y)[x];
      if (AlphaOf(p) != 0) continue;
      const uint32_t* from = nullptr;
      if (x > 0 && AlphaOf(Row(y)[x - 1]) != 0) from = &Row(y)[x - 1];
      else if (x + 1 < width_ && AlphaOf(Row(y)[x + 1]) != 0) from = &Row(y)[x + 1];
      else if (y > 0 && AlphaOf(Row(y - 1)[x]) != 0) from = &Row(y - 1)[x];
      else if (y + 1 < height_ && AlphaOf(Row(y + 1)[x]) != 0) from = &Row(y + 1)[x];
      // Only pixels with alpha 0 change, and only their colour, taken from the first visible
      // neighbour in the order left, right, up, down. Bled pixels stay at alpha 0 and never feed
      // another, so the bleed reaches one pixel deep; clear pixels with no visible neighbour keep
      // their colour.
      if (from) p = (p & kAlphaMask) | (*from & kColorMask);
    }
  }
}

void CBitmap32::SmoothAlphaEdges() {
  if (!exists_) return;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (AlphaOf(Row(y)[x]) != 0) continue;
      for (int ny = std::max(0, y - 1); ny <= std::min(height_ - 1, y + 1); ++ny) {
        for (int nx = std::max(0, x - 1); nx <= std::min(width_ - 1, x + 1); ++nx) {
          uint32_t& q = Row(ny)[nx];
          const uint32_t a = AlphaOf(q);
          // Each clear pixel takes 32 off every neighbour with alpha of at least 32, and the steps
          // add up: an opaque pixel touching two clear ones ends at 191, and one touching eight
          // stops at 31 because the eighth step is skipped. A neighbour brought to 0 that lies
          // later in the scan then softens its own neighbours.
          if (a >= 32) q = WithAlpha(q, a - 32);
        }
      }
    }
  }
}

void CBitmap32::Resize(int width, int height) {
  if (!exists_) return;
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // The source row is y * oldHeight / height, taken in 64 bits and rounded down: shrinking 4
    // rows to 2 takes rows 0 and 2.
    const int sy = static_cast<int>(static_cast<int64_t>(y) * height_ / height);
    const uint32_t* src = Row(sy);
    uint32_t* dst = out.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) dst[x] = src[static_cast<int64_t>(x) * width_ / width];
  }
  pixels_ = std::move(out);
  width_ = width;
  height_ = height;
}

void CBitmap32::SetAlphaFrom(const CBitmap32& other) {
  if (!exists_ || !other.exists_) return;
  const int w = std::min(width_, other.width_), h = std::min(height_, other.height_);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = Row(y);
    const uint32_t* src = other.Row(y);
    for (int x = 0; x < w; ++x) {
      // Alpha can only go down: a white mask pixel leaves it as it is, a black one clears it, and
      // mid grey 128 caps it at 128.
      row[x] = WithAlpha(row[x], std::min<uint32_t>(AlphaOf(row[x]), GreyLevel(src[x])));
    }
  }
}

OpaqueRect CBitmap32::OpaqueBounds() const {
  if (!exists_) return {};
  // The rectangle starts inverted, so the first visible pixel sets every side; with no visible
  // pixel the result stays {width - 1, height - 1, 0, 0}.
  OpaqueRect r{width_ - 1, height_ - 1, 0, 0};
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = Row(y);
    for (int x = 0; x < width_; ++x) {
      if (AlphaOf(row[x]) == 0) continue;
      r.left = std::min(r.left, x);
      r.right = std::max(r.right, x);
      r.top = std::min(r.top, y);
      r.bottom = std::max(r.bottom, y);
    }
  }
  return r;
}

RawBitmap CBitmap32::ToBitmap24() const {
  RawBitmap out;
  if (!exists_) return out;
  out.width = width_;
  out.height = height_;
  out.pixels.resize(pixels_.size());
  // Alpha is forced to 255 only in the copy; the image keeps its own alpha.
  std::transform(pixels_.begin(), pixels_.end(), out.pixels.begin(), [](uint32_t p) { return p | kAlphaMask; });
  return out;
}

CBitmap32 ReadImageRecord(CStream& s) {
  CBitmap32 image;
  if (s.ReadInteger() != kImageRecordVersion) return image;
  // A record of another version, or one that stores no pixels, returns before anything further is
  // read.
  if (!s.ReadBoolean()) return image;
  const int32_t width = s.ReadInteger();
  const int32_t height = s.ReadInteger();
  // The block is read before the size is checked, so the stream moves past the whole record even
  // when the size is unusable.
  CStream block = s.ReadCompressedBlock();
  if (width <= 0 || height <= 0) return image;
  // This is computed in 64 bits, because 65536 x 65536 x 4 bytes would overflow 32-bit arithmetic.
  const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
  if (static_cast<uint64_t>(block.Size()) < needed) throw StreamError("Image data shorter than its size");
  RawBitmap raw{width, height, std::vector<uint32_t>(needed / 4)};
  std::memcpy(raw.pixels.data(), block.Data(), needed);  // the stored order is the in-memory order
  return CBitmap32::FromBitmap32(raw, false, false);
}

void WriteImageRecord(CStream& s, const CBitmap32& image) {
  s.WriteInteger(kImageRecordVersion);
  // An image without pixels writes only the version and false, which matches the early return in
  // ReadImageRecord.
  s.WriteBoolean(image.Exists());
  if (!image.Exists()) return;
  s.WriteInteger(image.Width());
  s.WriteInteger(image.Height());
  s.WriteCompressedBytes(image.Pixels(), static_cast<size_t>(image.Width()) * image.Height() * 4);
}

}  // namespace hearth
