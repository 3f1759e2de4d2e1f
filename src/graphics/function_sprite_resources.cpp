// Built-in functions of sprites as resources: their properties, collision settings,
// and sprites made from the screen, surfaces and picture files, copied, merged,
// deleted and saved.
#include <optional>
#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/device.h"
#include "graphics/picture_save.h"
#include "graphics/resource_function_args.h"
#include "graphics/resource_functions.h"
#include "graphics/surface.h"
#include "resources/sprite_list.h"

namespace hearth {

namespace {

// A getter's answer: the property of an existing sprite, -1 for any other index.
template <class Property>
double Get(int32_t index, Property property) {
  // A boolean property converts to 1.0 or 0.0, so for example a transparent sprite gives 1.
  const CSprite* s = SpriteGet(index);
  return s ? static_cast<double>(property(*s)) : -1;
}

// The template argument is a pointer to an int member of BBoxRect, so one function body serves all
// four bbox getters, one instantiation per side.
template <int BBoxRect::*Side>
double BBoxSide(int32_t index) {
  return Get(index, [](const CSprite& s) { return s.BBox().*Side; });
}

// Picture rectangles: the screen's without alpha (every pixel opaque before the
// colour key), a surface's with its alpha.
std::optional<RawBitmap> ScreenPicture(int32_t x, int32_t y, int32_t w, int32_t h) { return GrabScreen(x, y, w, h); }
// The optional is empty when SurfaceToBitmap gives no picture for the rectangle.
std::optional<RawBitmap> SurfacePicture(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h) {
  return SurfaceToBitmap(surface, x, y, w, h);
}

// The new sprite's index is the result even when the rectangle gives no picture: the
// sprite then stays empty.
int CreateFrom(const std::optional<RawBitmap>& picture, bool useAlpha, bool precise, bool transparent, bool smooth,
               bool preload, int32_t xOrigin, int32_t yOrigin) {
  // The sprite slot is made before the picture is checked, so a rectangle that gives no picture
  // still uses up a new index.
  const int index = SpriteCreateEmpty();
  // The new index is looked up again to fill the sprite; useAlpha chooses whether the picture's
  // alpha is used.
  if (picture) SpriteGet(index)->CreateFromBitmap(*picture, precise, transparent, smooth, preload, xOrigin, yOrigin, useAlpha);
  return index;
}

// Returns null after reporting a missing sprite; both callers return at once on null.
CSprite* SpriteToAddTo(int32_t index) {
  CSprite* s = SpriteGet(index);
  if (!s) ReportRunError("Trying to add to non-existing sprite.", false);
  return s;
}

int CreateFromScreen(int32_t x, int32_t y, int32_t w, int32_t h, StrictFlag precise, StrictFlag transparent,
                     StrictFlag smooth, StrictFlag preload, int32_t xOrigin, int32_t yOrigin) {
  // useAlpha is false for the screen; each StrictFlag is passed on where CreateFrom takes a bool.
  return CreateFrom(ScreenPicture(x, y, w, h), false, precise, transparent, smooth, preload, xOrigin, yOrigin);
}

void AddFromScreen(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h) {
  CSprite* s = SpriteToAddTo(index);
  if (!s) return;
  // A frame is added only when the screen gives a picture; a failed grab is not reported.
  if (const auto picture = ScreenPicture(x, y, w, h)) s->AddFrameFromBitmap(*picture, false);
}

int CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h, StrictFlag precise,
                      StrictFlag transparent, StrictFlag smooth, StrictFlag preload, int32_t xOrigin,
                      int32_t yOrigin) {
  // Identical to CreateFromScreen except that useAlpha is true, so the surface's alpha is kept.
  return CreateFrom(SurfacePicture(surface, x, y, w, h), true, precise, transparent, smooth, preload, xOrigin,
                    yOrigin);
}

void AddFromSurface(int32_t index, int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h) {
  CSprite* s = SpriteToAddTo(index);
  if (!s) return;
  // The frame is added with alpha true, as surface pictures carry alpha.
  if (const auto picture = SurfacePicture(surface, x, y, w, h)) s->AddFrameFromBitmap(*picture, true);
}

int Add(GameFile file, int32_t frames, bool precise, bool transparent, StrictFlag smooth, StrictFlag preload,
        int32_t xOrigin, int32_t yOrigin) {
  // The options are, in order: frames, precise, transparent, smooth, preload, the two origin
  // coordinates, and a final flag that is false here and true in the alpha variants.
  return SpriteAddFromFile(file.path, {frames, precise, transparent, smooth, preload, xOrigin, yOrigin, false});
}

bool Replace(int32_t index, GameFile file, int32_t frames, bool precise, bool transparent, StrictFlag smooth,
             StrictFlag preload, int32_t xOrigin, int32_t yOrigin) {
  // The sprite's existence is checked here so that a missing sprite is reported before any file is
  // read.
  if (!SpriteExists(index)) {
    ReportRunError("Trying to replace non-existing sprite.", false);
    return false;
  }
  return SpriteReplaceFromFile(index, file.path,
                               {frames, precise, transparent, smooth, preload, xOrigin, yOrigin, false});
}

int AddAlpha(GameFile file, int32_t frames, bool precise, StrictFlag preload, int32_t xOrigin, int32_t yOrigin) {
  // The alpha variant fixes transparent to true and smooth to false, and sets the final flag to
  // true; the caller cannot set either of the first two.
  return SpriteAddFromFile(file.path, {frames, precise, true, false, preload, xOrigin, yOrigin, true});
}

bool ReplaceAlpha(int32_t index, GameFile file, int32_t frames, bool precise, StrictFlag preload, int32_t xOrigin,
                  int32_t yOrigin) {
  // Reports a missing sprite the same way as Replace does.
  if (!SpriteExists(index)) {
    ReportRunError("Trying to replace non-existing sprite.", false);
    return false;
  }
  return SpriteReplaceFromFile(index, file.path, {frames, precise, true, false, preload, xOrigin, yOrigin, true});
}

bool Delete(int32_t index) {
  // As with fonts, a false result from SpriteDelete is reported as a missing sprite.
  if (!SpriteDelete(index)) {
    ReportRunError("Trying to delete non-existing sprite.", false);
    return false;
  }
  return true;
}

int Duplicate(int32_t index) {
  // A missing source is reported and gives 0; otherwise the result is the index from
  // SpriteDuplicate.
  if (!SpriteExists(index)) {
    ReportRunError("Trying to duplicate non-existing sprite.", false);
    return 0;
  }
  return SpriteDuplicate(index);
}

void Assign(int32_t index, int32_t source) {
  // Any false result from SpriteAssign gives a single generic error, whichever index was at fault.
  if (!SpriteAssign(index, source)) ReportRunError("Error assigning a sprite.", false);
}

void Merge(int32_t index, int32_t other) {
  // The destination is checked before the source, so only the first missing sprite is reported.
  // The frames of other are appended through a const pointer, so this call leaves that sprite
  // unchanged.
  CSprite* to = SpriteGet(index);
  if (!to) {
    ReportRunError("Trying to merge to non-existing sprite.", false);
    return;
  }
  const CSprite* from = SpriteGet(other);
  if (!from) {
    ReportRunError("Trying to merge from non-existing sprite.", false);
    return;
  }
  to->AppendFramesOf(*from);
}

void Save(int32_t index, int32_t frame, GameFile file) {
  // The checks run in this order: the sprite, then the file name, then the frame range.
  const CSprite* s = SpriteGet(index);
  if (!s) {
    ReportRunError("Trying to save non-existing sprite bitmap.", false);
    return;
  }
  if (file.empty()) {
    ReportRunError("Trying to save sprite bitmap to empty image file name.", false);
    return;
  }
  // The frame index is taken as it is, not reduced: another index saves nothing.
  if (frame < 0 || frame >= s->FrameCount()) return;
  SaveImageFile(s->Frame(frame), file.path);  // a file that cannot be written is not reported
}

}  // namespace

void RegisterSpriteResourceFunctions() {
  // One lambda serves both sprite_name and sprite_get_name.
  const auto name = [](int32_t index) { return SpriteGetName(index); };
  RegisterFunctions("sprite resources", {
      Builtin("sprite_name", name),
      Builtin("sprite_exists", [](int32_t index) { return SpriteExists(index); }),
      Builtin("sprite_get_name", name),
      Builtin("sprite_get_number", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.FrameCount(); }); }),
      Builtin("sprite_get_width", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.Width(); }); }),
      Builtin("sprite_get_height", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.Height(); }); }),
      Builtin("sprite_get_transparent",
              [](int32_t i) { return Get(i, [](const CSprite& s) { return s.Transparent(); }); }),
      Builtin("sprite_get_smooth", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.SmoothEdges(); }); }),
      Builtin("sprite_get_preload", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.Preload(); }); }),
      Builtin("sprite_get_xoffset", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.XOrigin(); }); }),
      Builtin("sprite_get_yoffset", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.YOrigin(); }); }),
      Builtin("sprite_get_bbox_mode", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.BBoxMode(); }); }),
      Builtin<&BBoxSide<&BBoxRect::left>>("sprite_get_bbox_left"),
      Builtin<&BBoxSide<&BBoxRect::right>>("sprite_get_bbox_right"),
      Builtin<&BBoxSide<&BBoxRect::top>>("sprite_get_bbox_top"),
      Builtin<&BBoxSide<&BBoxRect::bottom>>("sprite_get_bbox_bottom"),
      Builtin("sprite_get_precise", [](int32_t i) { return Get(i, [](const CSprite& s) { return s.Precise(); }); }),
      Builtin("sprite_set_offset",
              [](int32_t index, int32_t x, int32_t y) {
                // The setters skip a missing sprite without any report, unlike the named functions
                // above.
                if (CSprite* s = SpriteGet(index)) s->SetOrigin(x, y);
              }),
      Builtin("sprite_set_bbox_mode",
              [](int32_t index, int32_t mode) {
                if (CSprite* s = SpriteGet(index)) s->SetBBoxMode(mode);
              }),
      Builtin("sprite_set_bbox",
              [](int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom) {
                if (CSprite* s = SpriteGet(index)) s->SetManualBBox(left, top, right, bottom);
              }),
      Builtin("sprite_set_precise",
              [](int32_t index, bool precise) {
                if (CSprite* s = SpriteGet(index)) s->SetPrecise(precise);
              }),
      Builtin("sprite_set_alpha_from_sprite",
              [](int32_t index, int32_t other) {
                CSprite* s = SpriteGet(index);
                const CSprite* from = SpriteGet(other);
                // Alpha is taken only when both sprites exist; otherwise nothing happens and
                // nothing is reported.
                if (s && from) s->TakeAlphaFrom(*from);
              }),
      Builtin<&CreateFromScreen>("sprite_create_from_screen"),
      Builtin<&AddFromScreen>("sprite_add_from_screen"),
      Builtin<&CreateFromSurface>("sprite_create_from_surface"),
      Builtin<&AddFromSurface>("sprite_add_from_surface"),
      Builtin<&Add>("sprite_add"),
      Builtin<&Replace>("sprite_replace"),
      Builtin<&AddAlpha>("sprite_add_alpha"),
      Builtin<&ReplaceAlpha>("sprite_replace_alpha"),
      Builtin<&Delete>("sprite_delete"),
      Builtin<&Duplicate>("sprite_duplicate"),
      Builtin<&Assign>("sprite_assign"),
      Builtin<&Merge>("sprite_merge"),
      Builtin<&Save>("sprite_save"),
  });
}

}  // namespace hearth
