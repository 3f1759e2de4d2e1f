// Built-in functions of backgrounds as resources: their properties, and backgrounds
// made from the screen, surfaces, colours, gradients and picture files, copied,
// deleted and saved.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/device.h"
#include "graphics/picture_save.h"
#include "graphics/resource_function_args.h"
#include "graphics/resource_functions.h"
#include "graphics/surface.h"
#include "resources/background.h"

namespace hearth {

namespace {

// A plain or gradient image larger than this many pixels (a 8192 × 8192 picture) is
// not made: the game's numbers would otherwise ask for gigabytes at once. The
// background is then left without an image.
constexpr int64_t kMaxPaintedPixels = int64_t{8192} * 8192;

// Widths and heights below 1 count as 1, and the product is formed in 64 bits so that two large
// 32-bit sizes cannot overflow. For example, 10000 × 10000 = 100,000,000 is above the limit of
// 67,108,864 and is refused, while 0 × 5 counts as 1 × 5 and passes.
bool PaintableSize(int32_t w, int32_t h) {
  return int64_t{std::max(1, w)} * std::max(1, h) <= kMaxPaintedPixels;
}

// Reads one property of a background through the given accessor and widens it to double. An index
// that names no background gives -1 and reports nothing, which is why none of the getters
// registered below raise a run error.
template <class Property>
double Get(int32_t index, Property property) {
  const CBackground* b = BackgroundGet(index);
  return b ? static_cast<double>(property(*b)) : -1;
}

// The new background's index is the result even when the rectangle gives no picture:
// the background then stays without an image.
int CreateFrom(const std::optional<RawBitmap>& picture, bool useAlpha, bool transparent, bool smooth, bool preload) {
  // The empty background is made first, so an index exists and is returned even when no bitmap
  // came back. The lookup happens right after creation, and the picture is only applied when the
  // optional holds one.
  const int index = BackgroundCreateEmpty();
  if (picture) BackgroundGet(index)->CreateFromBitmap(*picture, transparent, smooth, preload, useAlpha);
  return index;
}

int CreateFromScreen(int32_t x, int32_t y, int32_t w, int32_t h, StrictFlag transparent, StrictFlag smooth,
                     StrictFlag preload) {
  // The screen is taken without alpha: every pixel is opaque before the colour key.
  return CreateFrom(GrabScreen(x, y, w, h), false, transparent, smooth, preload);
}

int CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h, StrictFlag transparent,
                      StrictFlag smooth, StrictFlag preload) {
  // Unlike the screen, a surface is read with its alpha kept (useAlpha is true). When
  // SurfaceToBitmap gives no bitmap, the result is still a new background, left without an image.
  return CreateFrom(SurfaceToBitmap(surface, x, y, w, h), true, transparent, smooth, preload);
}

int CreateColor(int32_t w, int32_t h, int64_t colour, StrictFlag preload) {
  const int index = BackgroundCreateEmpty();
  // The colour is cut to its low 32 bits by the cast. A size over the pixel limit leaves the new
  // background imageless, and its index is returned just the same.
  if (PaintableSize(w, h)) BackgroundGet(index)->CreateColor(w, h, static_cast<uint32_t>(colour), preload);
  return index;
}

int CreateGradient(int32_t w, int32_t h, int64_t colour1, int64_t colour2, int32_t kind, StrictFlag preload) {
  const int index = BackgroundCreateEmpty();
  if (PaintableSize(w, h)) {
    // Both colours are cut to 32 bits in the same way, and kind is passed on unchanged. As with a
    // plain colour, an oversized request still returns the new, empty background's index.
    BackgroundGet(index)->CreateGradient(w, h, static_cast<uint32_t>(colour1), static_cast<uint32_t>(colour2), kind,
                                         preload);
  }
  return index;
}

bool Replace(int32_t index, GameFile file, bool transparent, bool smooth, bool preload, bool keepAlpha) {
  // Existence is checked first, so a missing index reports and returns false before the file is
  // looked at. Otherwise the result is whatever BackgroundReplaceFromFile reports.
  if (!BackgroundExists(index)) {
    ReportRunError("Trying to replace non-existing background.", false);
    return false;
  }
  return BackgroundReplaceFromFile(index, file.path, transparent, smooth, preload, keepAlpha);
}

bool Delete(int32_t index) {
  // The result of BackgroundDelete doubles as the existence check: a false is reported as a
  // missing background.
  if (!BackgroundDelete(index)) {
    ReportRunError("Trying to delete non-existing background.", false);
    return false;
  }
  return true;
}

int Duplicate(int32_t index) {
  if (!BackgroundExists(index)) {
    ReportRunError("Trying to duplicate non-existing background.", false);
    // After the report, a missing source gives 0 instead of a new index.
    return 0;
  }
  return BackgroundDuplicate(index);
}

void Save(int32_t index, GameFile file) {
  const CBackground* b = BackgroundGet(index);
  if (!b) {
    ReportRunError("Trying to save non-existing background bitmap.", false);
    return;
  }
  // The background is checked before the name, so a missing background with an empty name reports
  // only the first error.
  if (file.empty()) {
    ReportRunError("Trying to save background bitmap to empty image file name.", false);
    return;
  }
  // Nothing is written for a background without an image, and a file that cannot be
  // written is not reported.
  if (const CBitmap32* image = b->Image()) SaveImageFile(*image, file.path);
}

}  // namespace

void RegisterBackgroundResourceFunctions() {
  // The same lambda serves both background_name and background_get_name, so the two always agree.
  const auto name = [](int32_t index) { return BackgroundGetName(index); };
  RegisterFunctions("background resources", {
      Builtin("background_name", name),
      Builtin("background_exists", [](int32_t index) { return BackgroundExists(index); }),
      Builtin("background_get_name", name),
      Builtin("background_get_width", [](int32_t i) { return Get(i, [](const CBackground& b) { return b.Width(); }); }),
      Builtin("background_get_height",
              [](int32_t i) { return Get(i, [](const CBackground& b) { return b.Height(); }); }),
      Builtin("background_get_transparent",
              [](int32_t i) { return Get(i, [](const CBackground& b) { return b.Transparent(); }); }),
      Builtin("background_get_smooth",
              [](int32_t i) { return Get(i, [](const CBackground& b) { return b.SmoothEdges(); }); }),
      Builtin("background_get_preload",
              [](int32_t i) { return Get(i, [](const CBackground& b) { return b.Preload(); }); }),
      Builtin("background_set_alpha_from_background",
              [](int32_t index, int32_t other) {
                // Both lookups must succeed. If either index names no background, the call
                // silently does nothing, unlike delete, duplicate or replace.
                CBackground* b = BackgroundGet(index);
                const CBackground* from = BackgroundGet(other);
                if (b && from) b->TakeAlphaFrom(*from);
              }),
      Builtin<&CreateFromScreen>("background_create_from_screen"),
      Builtin<&CreateFromSurface>("background_create_from_surface"),
      Builtin<&CreateColor>("background_create_color"),
      Builtin<&CreateGradient>("background_create_gradient"),
      Builtin("background_add",
              [](GameFile file, bool transparent, bool smooth, StrictFlag preload) {
                // The trailing false is keepAlpha. By contrast, background_add_alpha below forces
                // transparent to true and smooth to false, and keeps the alpha.
                return BackgroundAddFromFile(file.path, transparent, smooth, preload, false);
              }),
      Builtin("background_replace",
              [](int32_t index, GameFile file, bool transparent, bool smooth, StrictFlag preload) {
                return Replace(index, file, transparent, smooth, preload, false);
              }),
      Builtin("background_add_alpha",
              [](GameFile file, bool preload) { return BackgroundAddFromFile(file.path, true, false, preload, true); }),
      Builtin("background_replace_alpha",
              [](int32_t index, GameFile file, bool preload) { return Replace(index, file, true, false, preload, true); }),
      Builtin<&Delete>("background_delete"),
      Builtin<&Duplicate>("background_duplicate"),
      Builtin("background_assign",
              [](int32_t index, int32_t source) {
                // A false from BackgroundAssign becomes a run error. Nothing is returned to the
                // game either way.
                if (!BackgroundAssign(index, source)) ReportRunError("Error assigning a background.", false);
              }),
      Builtin<&Save>("background_save"),
  });
}

}  // namespace hearth
