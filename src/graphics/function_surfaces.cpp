// Built-in functions of surfaces: creating, targeting, drawing, reading, saving and
// copying them.
#include <numbers>
#include <string>
#include <string_view>

#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/graphics_functions.h"
#include "graphics/sprite_drawing.h"
#include "graphics/surface.h"
#include "graphics/textured_quads.h"

namespace hearth {

namespace {

// The blend colour used by the surface draws that have no colour argument.
constexpr int64_t kWhite = 0xFFFFFF;
// Multiplied into the angle before the texture draws; for example, 90 becomes pi/2.
constexpr double kRadians = std::numbers::pi / 180.0;

// A surface a function draws, reads, saves or copies: one that does not exist is
// reported and the function does nothing.
struct SurfaceToUse {
  // Holds the rounded id that Argument<SurfaceToUse>::Read accepted.
  int id;
};

}  // namespace

// This specialisation lets Builtin read one argument value as a surface id that has already been
// checked.
template <>
struct Argument<SurfaceToUse> {
  static constexpr int kValues = 1;
  using Held = int;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    // The real argument is rounded to an int id before the existence check.
    out = RoundToInt32(c.args[i].real);
    if (!SurfaceExists(out)) ReportRunError("Trying to use non-existing surface.", false);
    // The same existence check gives the result, so a missing surface yields false after it has
    // been reported.
    return SurfaceExists(out);
  }
  static SurfaceToUse Pass(Held h) { return {h}; }
};

namespace {

int Texture(SurfaceToUse s) { return SurfaceTexture(s.id); }

void DrawStretched(SurfaceToUse s, double x, double y, double w, double h, int64_t color, double alpha) {
  const int sw = SurfaceWidth(s.id), sh = SurfaceHeight(s.id);
  // !(w > 0) also rejects NaN, and the size checks guard the division. For example, a 64x32
  // surface drawn at 128x16 uses scales 2 and 0.5.
  if (!(w > 0) || !(h > 0) || sw <= 0 || sh <= 0) return;
  DrawTextureExt(Texture(s), color, 0, 0, x, y, w / sw, h / sh, 0, alpha);
}

void DrawPartExt(SurfaceToUse s, double left, double top, double w, double h, double x, double y, double xscale,
                 double yscale, int64_t color, double alpha) {
  // Angle 0 means the part is drawn without rotation.
  DrawTexturePart(Texture(s), color, left, top, w, h, x, y, xscale, yscale, 0, alpha);
}

void DrawGeneral(SurfaceToUse s, double left, double top, double w, double h, double x, double y, double xscale,
                 double yscale, double angle, int64_t c1, int64_t c2, int64_t c3, int64_t c4, double alpha) {
  // The angle is converted to radians here, while the sprite and background draws receive it
  // unchanged.
  DrawTextureGeneral(Texture(s), c1, c2, c3, c4, left, top, w, h, x, y, xscale, yscale, angle * kRadians, alpha);
}

void DrawTiled(SurfaceToUse s, double x, double y, double xscale, double yscale, int64_t color, double alpha) {
  // The four fields of the room area are passed separately as the region to tile.
  const TileArea a = RoomArea();
  DrawTextureTiled(Texture(s), true, true, 0, 0, x, y, xscale, yscale, a.left, a.top, a.width, a.height, color,
                   alpha);
}

void Save(SurfaceToUse s, std::string_view fname, int32_t x, int32_t y, int32_t w, int32_t h) {
  // An empty name is reported and nothing is saved.
  if (fname.empty()) {
    ReportRunError("Trying to save surface to empty image file name.", false);
    return;
  }
  // A file that cannot be written is not reported.
  SaveSurface(s.id, std::string(fname), x, y, w, h);
}

void CopyPart(SurfaceToUse dest, int32_t x, int32_t y, SurfaceToUse src, int32_t xs, int32_t ys, int32_t ws,
              int32_t hs) {
  // Both surfaces have already passed the SurfaceToUse check, so either one missing stops the call
  // before this line.
  CopySurfacePart(dest.id, x, y, src.id, xs, ys, ws, hs);
}

}  // namespace

void RegisterSurfaceFunctions() {
  // The functions from surface_create to surface_reset_target take raw ids, so their ids are
  // neither checked nor reported here.
  RegisterFunctions("surfaces", {
      Builtin("surface_create", [](int32_t w, int32_t h) { return CreateSurface(w, h); }),
      Builtin("surface_free", [](int32_t id) { FreeSurface(id); }),
      Builtin("surface_exists", [](int32_t id) { return SurfaceExists(id); }),
      Builtin("surface_get_width", [](int32_t id) { return SurfaceWidth(id); }),
      Builtin("surface_get_height", [](int32_t id) { return SurfaceHeight(id); }),
      Builtin("surface_get_texture", [](int32_t id) { return SurfaceTexture(id); }),
      Builtin("surface_set_target", [](int32_t id) { return SetSurfaceTarget(id); }),
      Builtin("surface_reset_target", [] { return ResetSurfaceTarget(); }),
      Builtin("draw_surface", [](SurfaceToUse s, double x, double y) { DrawTextureAt(Texture(s), x, y); }),
      Builtin("draw_surface_ext",
              [](SurfaceToUse s, double x, double y, double xscale, double yscale, double angle, int64_t color,
                 double alpha) {
                DrawTextureExt(Texture(s), color, 0, 0, x, y, xscale, yscale, angle * kRadians, alpha);
              }),
      Builtin("draw_surface_stretched",
              [](SurfaceToUse s, double x, double y, double w, double h) { DrawStretched(s, x, y, w, h, kWhite, 1); }),
      Builtin<&DrawStretched>("draw_surface_stretched_ext"),
      Builtin("draw_surface_part",
              [](SurfaceToUse s, double left, double top, double w, double h, double x, double y) {
                DrawPartExt(s, left, top, w, h, x, y, 1, 1, kWhite, 1);
              }),
      Builtin<&DrawPartExt>("draw_surface_part_ext"),
      Builtin<&DrawGeneral>("draw_surface_general"),
      Builtin("draw_surface_tiled", [](SurfaceToUse s, double x, double y) { DrawTiled(s, x, y, 1, 1, kWhite, 1); }),
      Builtin<&DrawTiled>("draw_surface_tiled_ext"),
      Builtin("surface_save",
              [](SurfaceToUse s, std::string_view fname) {
                // Saves the whole surface: from 0,0 at its full width and height.
                Save(s, fname, 0, 0, SurfaceWidth(s.id), SurfaceHeight(s.id));
              }),
      Builtin<&Save>("surface_save_part"),
      Builtin("surface_getpixel", [](SurfaceToUse s, int32_t x, int32_t y) { return SurfacePixel(s.id, x, y); }),
      Builtin("surface_copy",
              [](SurfaceToUse dest, int32_t x, int32_t y, SurfaceToUse src) { CopySurface(dest.id, x, y, src.id); }),
      Builtin<&CopyPart>("surface_copy_part"),
  });
}

}  // namespace hearth
