/*
 * Maps sprite and background drawing onto the textured-quad primitives. Each sprite form draws
 * nothing without frames, picks the frame's texture and passes the sprite's origin; background
 * forms use their single texture with origin 0, 0. Angles are converted to radians, and colour and
 * alpha are forwarded unchanged. Two function pointers, installed from outside, supply an
 * instance's image_index for negative subimages and the area tiled drawing covers; each has a
 * fallback while unset.
 */
#include "graphics/sprite_drawing.h"

#include <cmath>
#include <numbers>

#include "code/conversions.h"
#include "graphics/device.h"
#include "graphics/textured_quads.h"
#include "resources/background.h"
#include "resources/sprite.h"

namespace hearth {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

ImageIndexReader& IndexReader() {
  static ImageIndexReader reader = nullptr;
  return reader;
}

TileAreaReader& AreaReader() {
  static TileAreaReader reader = nullptr;
  return reader;
}

}  // namespace

void DrawSpriteAt(const CSprite& s, int frame, double x, double y) {
  if (s.FrameCount() == 0) return;
  // Subtracting the origin puts it at (x, y): origin (16, 16) drawn at (100, 50) puts the top-left
  // at (84, 34).
  DrawTextureAt(s.FrameTexture(frame), x - s.XOrigin(), y - s.YOrigin());
}

void DrawSpriteExt(const CSprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
                   int64_t color, double alpha) {
  if (s.FrameCount() == 0) return;
  // Here the origin is handed to DrawTextureExt rather than subtracted, together with the scales
  // and the angle.
  DrawTextureExt(s.FrameTexture(frame), color, s.XOrigin(), s.YOrigin(), x, y, xscale, yscale, angle * kRadians,
                 alpha);
}

void DrawSpriteStretched(const CSprite& s, int frame, double x, double y, double w, double h, int64_t color,
                         double alpha) {
  // The scales are target size over sprite size: a 32 × 16 sprite stretched to 64 × 64 draws with
  // xscale 2 and yscale 4, with its top-left at (x, y). The !(w > 0) form also rejects NaN, and a
  // sprite of zero size returns before the divisions.
  if (s.FrameCount() == 0 || !(w > 0) || !(h > 0) || s.Width() <= 0 || s.Height() <= 0) return;
  DrawTextureExt(s.FrameTexture(frame), color, 0, 0, x, y, w / s.Width(), h / s.Height(), 0, alpha);
}

void DrawSpritePart(const CSprite& s, int frame, double left, double top, double w, double h, double x, double y,
                    double xscale, double yscale, int64_t color, double alpha) {
  if (s.FrameCount() == 0) return;
  // Part drawing uses no origin and angle 0.
  DrawTexturePart(s.FrameTexture(frame), color, left, top, w, h, x, y, xscale, yscale, 0, alpha);
}

void DrawSpriteGeneral(const CSprite& s, int frame, double left, double top, double w, double h, double x, double y,
                       double xscale, double yscale, double angle, int64_t c1, int64_t c2, int64_t c3, int64_t c4,
                       double alpha) {
  if (s.FrameCount() == 0) return;
  DrawTextureGeneral(s.FrameTexture(frame), c1, c2, c3, c4, left, top, w, h, x, y, xscale, yscale, angle * kRadians,
                     alpha);
}

void DrawSpriteTiled(const CSprite& s, int frame, bool htiled, bool vtiled, double x, double y, double xscale,
                     double yscale, int64_t color, double alpha, const TileArea& a) {
  if (s.FrameCount() == 0) return;
  // Tiling uses the sprite's origin and covers the given area, normally the one from RoomArea.
  DrawTextureTiled(s.FrameTexture(frame), htiled, vtiled, s.XOrigin(), s.YOrigin(), x, y, xscale, yscale, a.left,
                   a.top, a.width, a.height, color, alpha);
}

void DrawBackgroundAt(const CBackground& b, double x, double y) { DrawTextureAt(b.Texture(), x, y); }

void DrawBackgroundExt(const CBackground& b, double x, double y, double xscale, double yscale, double angle,
                       int64_t color, double alpha) {
  // Backgrounds have no origin, so 0, 0 is passed.
  DrawTextureExt(b.Texture(), color, 0, 0, x, y, xscale, yscale, angle * kRadians, alpha);
}

void DrawBackgroundStretched(const CBackground& b, double x, double y, double w, double h, int64_t color,
                             double alpha) {
  // Same checks and scale calculation as DrawSpriteStretched, using the background's size.
  if (!(w > 0) || !(h > 0) || b.Width() <= 0 || b.Height() <= 0) return;
  DrawTextureExt(b.Texture(), color, 0, 0, x, y, w / b.Width(), h / b.Height(), 0, alpha);
}

void DrawBackgroundPart(const CBackground& b, double left, double top, double w, double h, double x, double y,
                        double xscale, double yscale, int64_t color, double alpha) {
  DrawTexturePart(b.Texture(), color, left, top, w, h, x, y, xscale, yscale, 0, alpha);
}

void DrawBackgroundGeneral(const CBackground& b, double left, double top, double w, double h, double x, double y,
                           double xscale, double yscale, double angle, int64_t c1, int64_t c2, int64_t c3,
                           int64_t c4, double alpha) {
  DrawTextureGeneral(b.Texture(), c1, c2, c3, c4, left, top, w, h, x, y, xscale, yscale, angle * kRadians, alpha);
}

void DrawBackgroundTiled(const CBackground& b, bool htiled, bool vtiled, double x, double y, double xscale,
                         double yscale, int64_t color, double alpha, const TileArea& a) {
  DrawTextureTiled(b.Texture(), htiled, vtiled, 0, 0, x, y, xscale, yscale, a.left, a.top, a.width, a.height, color,
                   alpha);
}

void SetImageIndexReader(ImageIndexReader reader) { IndexReader() = reader; }
ImageIndexReader GetImageIndexReader() { return IndexReader(); }

int SubimageFor(CInstance* self, double subimage) {
  // A subimage that rounds to 0 or more is used as it stands. A negative one reads image_index
  // instead: with image_index 2.7 the frame is floor(2.7) = 2. Without a reader or an instance it
  // is 0.
  const int frame = RoundToInt32(subimage);
  if (frame >= 0) return frame;
  const double index = IndexReader() && self ? IndexReader()(self) : 0.0;
  return RoundToInt32(std::floor(index));
}

void SetRoomAreaReader(TileAreaReader reader) { AreaReader() = reader; }
TileAreaReader GetRoomAreaReader() { return AreaReader(); }

TileArea RoomArea() {
  // Without a reader, the area is the device region starting at (0, 0).
  if (AreaReader()) return AreaReader()();
  const DeviceState& d = Device();
  return {0, 0, static_cast<double>(d.DeviceRegionWidth), static_cast<double>(d.DeviceRegionHeight)};
}

}  // namespace hearth
