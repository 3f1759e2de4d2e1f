// Built-in functions that draw sprites and backgrounds, and their texture getters.
#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/function_args.h"
#include "graphics/graphics_functions.h"
#include "graphics/sprite_drawing.h"
#include "resources/background.h"
#include "resources/sprite_list.h"

namespace hearth {

namespace {

// The blend colour that every variant without a colour argument passes, together with alpha 1.
constexpr int64_t kWhite = 0xFFFFFF;

// A negative subimage draws the calling instance's current frame.
int Frame(Self self, double subimage) { return SubimageFor(self.instance, subimage); }

// Registered through Builtin<&DrawSpritePartExt>. It takes the sprite out of SpriteToDraw and
// resolves the frame through Frame before calling DrawSpritePart with the arguments in the same
// order.
void DrawSpritePartExt(Self self, SpriteToDraw s, double subimage, double left, double top, double w, double h,
                       double x, double y, double xscale, double yscale, int64_t color, double alpha) {
  DrawSpritePart(s.sprite, Frame(self, subimage), left, top, w, h, x, y, xscale, yscale, color, alpha);
}

// Passes the angle and the four corner colours to DrawSpriteGeneral as given; the angle is not
// converted here.
void DrawSpriteGeneralFn(Self self, SpriteToDraw s, double subimage, double left, double top, double w, double h,
                         double x, double y, double xscale, double yscale, double angle, int64_t c1, int64_t c2,
                         int64_t c3, int64_t c4, double alpha) {
  DrawSpriteGeneral(s.sprite, Frame(self, subimage), left, top, w, h, x, y, xscale, yscale, angle, c1, c2, c3, c4,
                    alpha);
}

// Takes no Self, because backgrounds have no subimage to resolve against an instance.
void DrawBackgroundPartExt(BackgroundToDraw b, double left, double top, double w, double h, double x, double y,
                           double xscale, double yscale, int64_t color, double alpha) {
  DrawBackgroundPart(b.background, left, top, w, h, x, y, xscale, yscale, color, alpha);
}

// Like the sprite version, but it has no frame, and the angle goes to DrawBackgroundGeneral
// unchanged.
void DrawBackgroundGeneralFn(BackgroundToDraw b, double left, double top, double w, double h, double x, double y,
                             double xscale, double yscale, double angle, int64_t c1, int64_t c2, int64_t c3,
                             int64_t c4, double alpha) {
  DrawBackgroundGeneral(b.background, left, top, w, h, x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

// A sprite without frames has no texture: -1.
int32_t SpriteGetTexture(Self self, int32_t sprite, double subimage) {
  // A missing sprite is reported and gives 0, which differs from the -1 of an existing sprite that
  // has no frames.
  const CSprite* s = SpriteGet(sprite);
  if (!s) {
    ReportRunError("Trying to get texture from non-existing sprite.", false);
    return 0;
  }
  // The frame is resolved only when frames exist, and the texture of that resolved frame is
  // returned.
  return s->FrameCount() > 0 ? s->FrameTexture(Frame(self, subimage)) : -1;
}

int32_t BackgroundGetTexture(int32_t background) {
  // A missing background is reported and gives 0; otherwise the result is its Texture().
  const CBackground* b = BackgroundGet(background);
  if (!b) {
    ReportRunError("Trying to get texture from non-existing background.", false);
    return 0;
  }
  return b->Texture();
}

}  // namespace

// Each plain variant fills in the defaults its _ext form takes from the caller: scale 1, kWhite
// and alpha 1.
void RegisterSpriteDrawingFunctions() {
  RegisterFunctions("sprites and backgrounds", {
      Builtin("draw_sprite",
              [](Self self, SpriteToDraw s, double subimage, double x, double y) {
                // The frame is resolved on each call, so a negative subimage uses the instance's
                // frame at the moment of drawing.
                DrawSpriteAt(s.sprite, Frame(self, subimage), x, y);
              }),
      Builtin("draw_sprite_ext",
              [](Self self, SpriteToDraw s, double subimage, double x, double y, double xscale, double yscale,
                 double angle, int64_t color, double alpha) {
                DrawSpriteExt(s.sprite, Frame(self, subimage), x, y, xscale, yscale, angle, color, alpha);
              }),
      Builtin("draw_sprite_stretched",
              [](Self self, SpriteToDraw s, double subimage, double x, double y, double w, double h) {
                // The stretched draw without a colour argument uses kWhite and alpha 1.
                DrawSpriteStretched(s.sprite, Frame(self, subimage), x, y, w, h, kWhite, 1);
              }),
      Builtin("draw_sprite_stretched_ext",
              [](Self self, SpriteToDraw s, double subimage, double x, double y, double w, double h, int64_t color,
                 double alpha) { DrawSpriteStretched(s.sprite, Frame(self, subimage), x, y, w, h, color, alpha); }),
      Builtin("draw_sprite_part",
              [](Self self, SpriteToDraw s, double subimage, double left, double top, double w, double h, double x,
                 double y) {
                // Draws the part at unit scale with the default colour and alpha.
                DrawSpritePart(s.sprite, Frame(self, subimage), left, top, w, h, x, y, 1, 1, kWhite, 1);
              }),
      Builtin<&DrawSpritePartExt>("draw_sprite_part_ext"),
      Builtin<&DrawSpriteGeneralFn>("draw_sprite_general"),
      Builtin("draw_sprite_tiled",
              [](Self self, SpriteToDraw s, double subimage, double x, double y) {
                // Tiles with both flags true over the area from RoomArea(), at unit scale and with
                // the default colour.
                DrawSpriteTiled(s.sprite, Frame(self, subimage), true, true, x, y, 1, 1, kWhite, 1, RoomArea());
              }),
      Builtin("draw_sprite_tiled_ext",
              [](Self self, SpriteToDraw s, double subimage, double x, double y, double xscale, double yscale,
                 int64_t color, double alpha) {
                // The same tiling, using the caller's scale, colour and alpha.
                DrawSpriteTiled(s.sprite, Frame(self, subimage), true, true, x, y, xscale, yscale, color, alpha,
                                RoomArea());
              }),
      Builtin("draw_background",
              [](BackgroundToDraw b, double x, double y) { DrawBackgroundAt(b.background, x, y); }),
      Builtin("draw_background_ext",
              [](BackgroundToDraw b, double x, double y, double xscale, double yscale, double angle, int64_t color,
                 double alpha) { DrawBackgroundExt(b.background, x, y, xscale, yscale, angle, color, alpha); }),
      Builtin("draw_background_stretched",
              [](BackgroundToDraw b, double x, double y, double w, double h) {
                // Backgrounds take no subimage; the default colour and alpha are the same as for
                // sprites.
                DrawBackgroundStretched(b.background, x, y, w, h, kWhite, 1);
              }),
      Builtin("draw_background_stretched_ext",
              [](BackgroundToDraw b, double x, double y, double w, double h, int64_t color, double alpha) {
                DrawBackgroundStretched(b.background, x, y, w, h, color, alpha);
              }),
      Builtin("draw_background_part",
              [](BackgroundToDraw b, double left, double top, double w, double h, double x, double y) {
                // Draws the part of the background at unit scale with kWhite and alpha 1.
                DrawBackgroundPart(b.background, left, top, w, h, x, y, 1, 1, kWhite, 1);
              }),
      Builtin<&DrawBackgroundPartExt>("draw_background_part_ext"),
      Builtin<&DrawBackgroundGeneralFn>("draw_background_general"),
      Builtin("draw_background_tiled",
              [](BackgroundToDraw b, double x, double y) {
                // Tiles the background with both flags true over RoomArea(), at unit scale.
                DrawBackgroundTiled(b.background, true, true, x, y, 1, 1, kWhite, 1, RoomArea());
              }),
      Builtin("draw_background_tiled_ext",
              [](BackgroundToDraw b, double x, double y, double xscale, double yscale, int64_t color, double alpha) {
                // The same tiling, using the caller's scale, colour and alpha.
                DrawBackgroundTiled(b.background, true, true, x, y, xscale, yscale, color, alpha, RoomArea());
              }),
      Builtin<&SpriteGetTexture>("sprite_get_texture"),
      Builtin<&BackgroundGetTexture>("background_get_texture"),
  });
}

}  // namespace hearth
