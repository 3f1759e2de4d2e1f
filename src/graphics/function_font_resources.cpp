// Built-in functions of fonts as resources: their properties, and fonts added from
// the system's fonts or from the frames of a sprite, replaced and deleted.
#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/resource_functions.h"
#include "resources/font.h"
#include "resources/sprite_list.h"

namespace hearth {

namespace {

// Converts the property of the font at the index to double, so integer and boolean properties
// share one return type. A missing font gives -1, so a property that is itself -1 reads the same
// as a missing font.
template <class Property>
double Get(int32_t index, Property property) {
  const CFont* f = FontGet(index);
  return f ? static_cast<double>(property(*f)) : -1;
}

// Shared by both replace functions: a missing index is reported as a run error and gives false, so
// the caller stops before replacing anything.
bool FontToReplace(int32_t index) {
  if (FontExists(index)) return true;
  ReportRunError("Trying to replace non-existing font.", false);
  return false;
}

bool Replace(int32_t index, std::string_view name, int32_t size, bool bold, bool italic, int32_t first,
             int32_t last) {
  // && short-circuits, so FontReplace runs only after the font is found; a failure in either step
  // gives false.
  return FontToReplace(index) && FontReplace(index, name, size, bold, italic, first, last);
}

// A missing sprite is reported and gives 0 without calling FontAddSprite; otherwise the result is
// whatever FontAddSprite returns.
int AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  if (!SpriteExists(sprite)) {
    ReportRunError("Trying to create font from non-existing sprite.", false);
    return 0;
  }
  return FontAddSprite(sprite, first, proportional, separation);
}

// The font is checked before the sprite, so when both are missing only the font error is reported.
bool ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  if (!FontToReplace(index)) return false;
  if (!SpriteExists(sprite)) {
    ReportRunError("Trying to replace font from non-existing sprite.", false);
    return false;
  }
  return FontReplaceSprite(index, sprite, first, proportional, separation);
}

// Existence is not checked first: a false result from FontDelete is itself reported as a missing
// font.
bool Delete(int32_t index) {
  if (!FontDelete(index)) {
    ReportRunError("Trying to delete non-existing font.", false);
    return false;
  }
  return true;
}

}  // namespace

void RegisterFontResourceFunctions() {
  // One lambda serves both font_name and font_get_name, so the two names give the same result.
  const auto name = [](int32_t index) { return FontGetName(index); };
  RegisterFunctions("font resources", {
      Builtin("font_name", name),
      Builtin("font_exists", [](int32_t index) { return FontExists(index); }),
      Builtin("font_get_name", name),
      Builtin("font_get_fontname",
              [](int32_t index) {
                // A missing font gives an empty string here, not the -1 that the numeric getters
                // give.
                const CFont* f = FontGet(index);
                return f ? f->Name() : std::string();
              }),
      Builtin("font_get_size", [](int32_t i) { return Get(i, [](const CFont& f) { return f.Size(); }); }),
      Builtin("font_get_bold", [](int32_t i) { return Get(i, [](const CFont& f) { return f.Bold(); }); }),
      Builtin("font_get_italic", [](int32_t i) { return Get(i, [](const CFont& f) { return f.Italic(); }); }),
      Builtin("font_get_first", [](int32_t i) { return Get(i, [](const CFont& f) { return f.First(); }); }),
      Builtin("font_get_last", [](int32_t i) { return Get(i, [](const CFont& f) { return f.Last(); }); }),
      Builtin("font_add",
              [](std::string_view name, int32_t size, bool bold, bool italic, int32_t first, int32_t last) {
                // No existence check is made; the result is FontAdd's own return value.
                return FontAdd(name, size, bold, italic, first, last);
              }),
      Builtin<&Replace>("font_replace"),
      Builtin<&AddSprite>("font_add_sprite"),
      Builtin<&ReplaceSprite>("font_replace_sprite"),
      Builtin<&Delete>("font_delete"),
  });
}

}  // namespace hearth
