// Built-in functions that draw sprites and backgrounds, and their texture getters.
#include "code/error_report.h"
#include "code/function_registry.h"
#include "graphics/function_args.h"
#include "graphics/graphics_functions.h"
#include "graphics/sprite_drawing.h"
#include "resources/background.h"
#include "resources/sprite_list.h"

namespace hearth {

namespace {

#define BUILTIN(name) void name(CInstance* self, CInstance*, int, RValue* args, RValue& result)

constexpr int64_t kWhite = 0xFFFFFF;

const CSprite* SpriteToDraw(const RValue& index) {
  const CSprite* s = SpriteGet(ArgInt(index));
  if (!s) ReportRunError("Trying to draw non-existing sprite.", false);
  return s;
}

const CBackground* BackgroundToDraw(const RValue& index) {
  const CBackground* b = BackgroundGet(ArgInt(index));
  if (!b) ReportRunError("Trying to draw non-existing background.", false);
  return b;
}

double R(const RValue& v) { return v.real; }
int64_t C(const RValue& v) { return ArgInt64(v); }

BUILTIN(DrawSprite) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0])) DrawSpriteAt(*s, SubimageFor(self, R(args[1])), R(args[2]), R(args[3]));
}
BUILTIN(DrawSpriteExtFn) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0]))
    DrawSpriteExt(*s, SubimageFor(self, R(args[1])), R(args[2]), R(args[3]), R(args[4]), R(args[5]), R(args[6]),
                  C(args[7]), R(args[8]));
}
BUILTIN(DrawSpriteStretchedFn) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0]))
    DrawSpriteStretched(*s, SubimageFor(self, R(args[1])), R(args[2]), R(args[3]), R(args[4]), R(args[5]), kWhite,
                        1);
}
BUILTIN(DrawSpriteStretchedExt) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0]))
    DrawSpriteStretched(*s, SubimageFor(self, R(args[1])), R(args[2]), R(args[3]), R(args[4]), R(args[5]),
                        C(args[6]), R(args[7]));
}
BUILTIN(DrawSpritePartFn) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0]))
    DrawSpritePart(*s, SubimageFor(self, R(args[1])), R(args[2]), R(args[3]), R(args[4]), R(args[5]), R(args[6]),
                   R(args[7]), 1, 1, kWhite, 1);
}
BUILTIN(DrawSpritePartExt) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0]))
    DrawSpritePart(*s, SubimageFor(self, R(args[1])), R(args[2]), R(args[3]), R(args[4]), R(args[5]), R(args[6]),
                   R(args[7]), R(args[8]), R(args[9]), C(args[10]), R(args[11]));
}
BUILTIN(DrawSpriteGeneralFn) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0]))
    DrawSpriteGeneral(*s, SubimageFor(self, R(args[1])), R(args[2]), R(args[3]), R(args[4]), R(args[5]), R(args[6]),
                      R(args[7]), R(args[8]), R(args[9]), R(args[10]), C(args[11]), C(args[12]), C(args[13]),
                      C(args[14]), R(args[15]));
}
BUILTIN(DrawSpriteTiledFn) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0]))
    DrawSpriteTiled(*s, SubimageFor(self, R(args[1])), true, true, R(args[2]), R(args[3]), 1, 1, kWhite, 1,
                    RoomArea());
}
BUILTIN(DrawSpriteTiledExt) {
  (void)result;
  if (const CSprite* s = SpriteToDraw(args[0]))
    DrawSpriteTiled(*s, SubimageFor(self, R(args[1])), true, true, R(args[2]), R(args[3]), R(args[4]), R(args[5]),
                    C(args[6]), R(args[7]), RoomArea());
}

BUILTIN(DrawBackground) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0])) DrawBackgroundAt(*b, R(args[1]), R(args[2]));
}
BUILTIN(DrawBackgroundExtFn) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0]))
    DrawBackgroundExt(*b, R(args[1]), R(args[2]), R(args[3]), R(args[4]), R(args[5]), C(args[6]), R(args[7]));
}
BUILTIN(DrawBackgroundStretchedFn) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0]))
    DrawBackgroundStretched(*b, R(args[1]), R(args[2]), R(args[3]), R(args[4]), kWhite, 1);
}
BUILTIN(DrawBackgroundStretchedExt) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0]))
    DrawBackgroundStretched(*b, R(args[1]), R(args[2]), R(args[3]), R(args[4]), C(args[5]), R(args[6]));
}
BUILTIN(DrawBackgroundPartFn) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0]))
    DrawBackgroundPart(*b, R(args[1]), R(args[2]), R(args[3]), R(args[4]), R(args[5]), R(args[6]), 1, 1, kWhite, 1);
}
BUILTIN(DrawBackgroundPartExt) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0]))
    DrawBackgroundPart(*b, R(args[1]), R(args[2]), R(args[3]), R(args[4]), R(args[5]), R(args[6]), R(args[7]),
                       R(args[8]), C(args[9]), R(args[10]));
}
BUILTIN(DrawBackgroundGeneralFn) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0]))
    DrawBackgroundGeneral(*b, R(args[1]), R(args[2]), R(args[3]), R(args[4]), R(args[5]), R(args[6]), R(args[7]),
                          R(args[8]), R(args[9]), C(args[10]), C(args[11]), C(args[12]), C(args[13]), R(args[14]));
}
BUILTIN(DrawBackgroundTiledFn) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0]))
    DrawBackgroundTiled(*b, true, true, R(args[1]), R(args[2]), 1, 1, kWhite, 1, RoomArea());
}
BUILTIN(DrawBackgroundTiledExt) {
  (void)self, (void)result;
  if (const CBackground* b = BackgroundToDraw(args[0]))
    DrawBackgroundTiled(*b, true, true, R(args[1]), R(args[2]), R(args[3]), R(args[4]), C(args[5]), R(args[6]),
                        RoomArea());
}

BUILTIN(SpriteGetTexture) {
  const CSprite* s = SpriteGet(ArgInt(args[0]));
  if (!s) {
    ReportRunError("Trying to get texture from non-existing sprite.", false);
    return;
  }
  result = s->FrameCount() > 0 ? s->FrameTexture(SubimageFor(self, R(args[1]))) : -1;
}
BUILTIN(BackgroundGetTexture) {
  (void)self;
  const CBackground* b = BackgroundGet(ArgInt(args[0]));
  if (!b) {
    ReportRunError("Trying to get texture from non-existing background.", false);
    return;
  }
  result = b->Texture();
}

#undef BUILTIN

}  // namespace

void RegisterSpriteDrawingFunctions() {
  RegisterFunction("draw_sprite", &DrawSprite, 4);
  RegisterFunction("draw_sprite_ext", &DrawSpriteExtFn, 9);
  RegisterFunction("draw_sprite_stretched", &DrawSpriteStretchedFn, 6);
  RegisterFunction("draw_sprite_stretched_ext", &DrawSpriteStretchedExt, 8);
  RegisterFunction("draw_sprite_part", &DrawSpritePartFn, 8);
  RegisterFunction("draw_sprite_part_ext", &DrawSpritePartExt, 12);
  RegisterFunction("draw_sprite_general", &DrawSpriteGeneralFn, 16);
  RegisterFunction("draw_sprite_tiled", &DrawSpriteTiledFn, 4);
  RegisterFunction("draw_sprite_tiled_ext", &DrawSpriteTiledExt, 8);
  RegisterFunction("draw_background", &DrawBackground, 3);
  RegisterFunction("draw_background_ext", &DrawBackgroundExtFn, 8);
  RegisterFunction("draw_background_stretched", &DrawBackgroundStretchedFn, 5);
  RegisterFunction("draw_background_stretched_ext", &DrawBackgroundStretchedExt, 7);
  RegisterFunction("draw_background_part", &DrawBackgroundPartFn, 7);
  RegisterFunction("draw_background_part_ext", &DrawBackgroundPartExt, 11);
  RegisterFunction("draw_background_general", &DrawBackgroundGeneralFn, 15);
  RegisterFunction("draw_background_tiled", &DrawBackgroundTiledFn, 3);
  RegisterFunction("draw_background_tiled_ext", &DrawBackgroundTiledExt, 7);
  RegisterFunction("sprite_get_texture", &SpriteGetTexture, 2);
  RegisterFunction("background_get_texture", &BackgroundGetTexture, 1);
}

}  // namespace hearth
