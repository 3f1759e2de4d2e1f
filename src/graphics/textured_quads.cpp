/*
 * Draws textured quads. Each function first calls Prepare, which checks the id and the device and
 * binds the texture with clamped addressing. It then builds a Quad of corner offsets around the
 * anchor plus texture coordinates, and hands it to Emit. Emit places the four corners at the
 * current draw depth, turns them when there is an angle, and sends them to the GL device. Texture
 * coordinates divide image pixels by the padded texture size, so a whole-image quad ends at the
 * image's share of the power-of-two texture, not at 1.
 */
#include "graphics/textured_quads.h"

#include <cmath>

#include "code/conversions.h"
#include "graphics/colors.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/texture.h"
#include "platform/gl_device.h"

namespace hearth {

namespace {

// Emit orders the corners top-left, top-right, bottom-right, bottom-left, and the colour array
// follows the same order.
struct Quad {
  double dx0, dy0, dx1, dy1;  // corner offsets from the anchor
  double u0, v0, u1, v1;
};

// Binds the texture for a quad; nothing when the id is invalid.
const TextureEntry* Prepare(int id) {
  const TextureEntry* e = TextureGet(id);
  if (!e || !DeviceExists()) return nullptr;
  SetTextureAddressClamp();
  BindTexture(id);
  return e;
}

void Emit(const Quad& q, double x, double y, double angle, const uint32_t colors[4]) {
  const float z = static_cast<float>(Draw().DrawDepth);
  const double cx[4] = {q.dx0, q.dx1, q.dx1, q.dx0};
  const double cy[4] = {q.dy0, q.dy0, q.dy1, q.dy1};
  const float u[4] = {static_cast<float>(q.u0), static_cast<float>(q.u1), static_cast<float>(q.u1),
                      static_cast<float>(q.u0)};
  const float v[4] = {static_cast<float>(q.v0), static_cast<float>(q.v0), static_cast<float>(q.v1),
                      static_cast<float>(q.v1)};
  TexturedVertex corners[4];
  // Angles under 0.01 radians are drawn unrotated, skipping the trigonometry. Otherwise each
  // corner offset is turned about the anchor, with the sine terms signed so that a positive angle
  // turns counter-clockwise on a y-down screen: offset (1, 0) goes to (cos, −sin).
  if (std::fabs(angle) < 0.01) {
    for (int i = 0; i < 4; ++i)
      corners[i] = {static_cast<float>(x + cx[i]), static_cast<float>(y + cy[i]), z, colors[i], u[i], v[i]};
  } else {
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 4; ++i)
      corners[i] = {static_cast<float>(x + cx[i] * c + cy[i] * s), static_cast<float>(y - cx[i] * s + cy[i] * c), z,
                    colors[i], u[i], v[i]};
  }
  GlDrawQuad(corners);
}

void EmitOne(const Quad& q, double x, double y, double angle, uint32_t color) {
  const uint32_t colors[4] = {color, color, color, color};
  Emit(q, x, y, angle, colors);
}

}  // namespace

void DrawTextureAt(int id, double x, double y) {
  const TextureEntry* e = Prepare(id);
  if (!e) return;
  // Uses the image's own size, anchored at its top-left. Every corner sits half a pixel up and
  // left of the pixel grid. The colour is opaque, untinted white.
  const Quad q{-0.5,
               -0.5,
               e->ImageWidth - 0.5,
               e->ImageHeight - 0.5,
               0,
               0,
               static_cast<double>(e->ImageWidth) / e->TextureWidth,
               static_cast<double>(e->ImageHeight) / e->TextureHeight};
  EmitOne(q, x, y, 0, 0xFFFFFFFFu);
}

void DrawTextureExt(int id, int64_t color, double xorigin, double yorigin, double x, double y, double xscale,
                    double yscale, double angle, double alpha) {
  const TextureEntry* e = Prepare(id);
  if (!e) return;
  // The origin is scaled with the image, so the anchor (x, y) lands on the origin pixel. For
  // example, origin 16 at xscale 2 puts the left edge 32 pixels left of x, plus the half pixel.
  const double dx0 = -xscale * xorigin - 0.5, dy0 = -yscale * yorigin - 0.5;
  const Quad q{dx0,
               dy0,
               dx0 + e->ImageWidth * xscale,
               dy0 + e->ImageHeight * yscale,
               0,
               0,
               static_cast<double>(e->ImageWidth) / e->TextureWidth,
               static_cast<double>(e->ImageHeight) / e->TextureHeight};
  EmitOne(q, x, y, angle, ToDeviceColor(color, alpha));
}

void DrawTexturePart(int id, int64_t color, double left, double top, double width, double height, double x,
                     double y, double xscale, double yscale, double angle, double alpha) {
  DrawTextureGeneral(id, color, color, color, color, left, top, width, height, x, y, xscale, yscale, angle, alpha);
}

void DrawTextureGeneral(int id, int64_t c1, int64_t c2, int64_t c3, int64_t c4, double left, double top,
                        double width, double height, double x, double y, double xscale, double yscale, double angle,
                        double alpha) {
  const TextureEntry* e = Prepare(id);
  if (!e) return;
  // left, top, width and height are in image pixels. Dividing them by the texture size rather than
  // the image size maps them into the padded texture. The quad's size is the part's size times the
  // scale.
  const Quad q{-0.5,
               -0.5,
               xscale * width - 0.5,
               yscale * height - 0.5,
               left / e->TextureWidth,
               top / e->TextureHeight,
               (left + width) / e->TextureWidth,
               (top + height) / e->TextureHeight};
  const uint32_t colors[4] = {ToDeviceColor(c1, alpha), ToDeviceColor(c2, alpha), ToDeviceColor(c3, alpha),
                              ToDeviceColor(c4, alpha)};
  Emit(q, x, y, angle, colors);
}

void DrawTextureTiled(int id, bool htiled, bool vtiled, double xorigin, double yorigin, double x, double y,
                      double xscale, double yscale, double areaLeft, double areaTop, double areaWidth,
                      double areaHeight, int64_t color, double alpha) {
  const TextureEntry* e = Prepare(id);
  if (!e) return;
  // The tile step is the scaled image size rounded to whole pixels. A step below one pixel would
  // never advance, so the call draws nothing in that case.
  const int tw = RoundToInt32(e->ImageWidth * xscale);
  const int th = RoundToInt32(e->ImageHeight * yscale);
  if (tw < 1 || th < 1) return;
  // Finds the first tile position. An untiled axis keeps the rounded position. A tiled axis wraps
  // it into (−size, 0], then advances until the tile reaches the area. Example: pos 70, size 32,
  // areaStart 100. 70 % 32 = 6; minus 32 gives −26; the jump adds ceil(94/32) = 3 tiles, reaching
  // 70, whose tile spans 70–102 and so covers 100.
  auto start = [](bool tiled, double pos, int size, double areaStart) {
    int c = RoundToInt32(pos);
    if (!tiled) return c;
    c %= size;
    if (c > 0) c -= size;
    // Whole tiles at once: an area far from the origin must not cost a step per tile.
    if (c + size < areaStart) c += static_cast<int>(std::ceil((areaStart - c - size) / size)) * size;
    while (c + size < areaStart) c += size;
    return c;
  };
  const int c0 = start(htiled, x, tw, areaLeft);
  const int r0 = start(vtiled, y, th, areaTop);
  const double w = e->ImageWidth * xscale, h = e->ImageHeight * yscale;
  const double ox = -xscale * xorigin - 0.5, oy = -yscale * yorigin - 0.5;
  const double u1 = static_cast<double>(e->ImageWidth) / e->TextureWidth;
  const double v1 = static_cast<double>(e->ImageHeight) / e->TextureHeight;
  const uint32_t c = ToDeviceColor(color, alpha);
  // A tiled axis steps by the tile size until it passes the area's far edge; an untiled axis runs
  // once, at its start position.
  for (int col = c0; htiled ? col < areaLeft + areaWidth : col == c0; col += tw) {
    for (int row = r0; vtiled ? row < areaTop + areaHeight : row == r0; row += th) {
      const Quad q{ox, oy, ox + w, oy + h, 0, 0, u1, v1};
      EmitOne(q, col, row, 0, c);
    }
  }
}

}  // namespace hearth
