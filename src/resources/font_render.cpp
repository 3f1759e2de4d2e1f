// Rendering system fonts into a glyph sheet: the font is found by name through
// fontconfig (which maps the common Windows family names to metric-compatible
// families) and rendered with FreeType.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "resources/font.h"

namespace hearth {

namespace {

// The largest point size glyphs are rendered at: text 667 pixels tall, taller than
// most game windows.
constexpr int kMaxRenderedSize = 500;

// Character codes are 8-bit text in the Windows Western code page.
constexpr char32_t kCodePage1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePoint(int code) { return code >= 0x80 && code < 0xA0 ? kCodePage1252High[code - 0x80] : code; }

struct FontFile {
  std::string path;
  int index = 0;
  bool embolden = false;
};

using Pattern = std::unique_ptr<FcPattern, void (*)(FcPattern*)>;

// The best installed font for a family name, after the configuration's aliases.
Pattern MatchPattern(std::string_view name, bool bold, bool italic) {
  FcInit();
  Pattern pattern(FcPatternCreate(), FcPatternDestroy);
  if (!pattern) return Pattern(nullptr, FcPatternDestroy);
  const std::string family(name);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
}

std::string FamilyOf(const Pattern& match) {
  FcChar8* family = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || !family) return {};
  return reinterpret_cast<const char*>(family);
}

std::optional<FontFile> MatchFont(std::string_view name, bool bold, bool italic) {
  const Pattern match = MatchPattern(name, bold, italic);
  if (!match) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FontFile out;
  out.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &out.index);
  FcBool embolden = FcFalse;
  FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
  out.embolden = embolden == FcTrue;
  return out;
}

struct FreeTypeLibrary {
  FT_Library library = nullptr;
  FreeTypeLibrary() { FT_Init_FreeType(&library); }
  ~FreeTypeLibrary() {
    if (library) FT_Done_FreeType(library);
  }
};

FT_Library Library() {
  static FreeTypeLibrary instance;
  return instance.library;
}

struct Rendered {
  int left = 0, top = 0, advance = 0;
  int width = 0, rows = 0;
  std::vector<uint8_t> coverage;
};

}  // namespace

// Lays out and draws the glyphs of one face into a font's sheet.
class GlyphSheetBuilder {
 public:
  explicit GlyphSheetBuilder(CFont& font) : font_(font) {}

  bool Build(const FontFile& file) {
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) return false;
    std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> owner(face, FT_Done_Face);
    // Point sizes at 96 pixels per inch, as the platform's fonts are laid out. Sizes
    // beyond kMaxRenderedSize are drawn at that size: a game's huge number would
    // otherwise ask for a glyph sheet of gigabytes (the font keeps the size it was given).
    const int rendered = std::clamp(font_.size_, 1, kMaxRenderedSize);
    if (FT_Set_Char_Size(face, 0, rendered * 64, 96, 96) != 0) return false;
    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    const int H = std::max(1, ascent + descent);
    std::vector<Rendered> glyphs(256);
    for (int c = font_.first_; c <= font_.last_; ++c) glyphs[c] = Render(face, c, file.embolden);
    Layout(glyphs, H);
    Draw(glyphs, ascent);
    return true;
  }

 private:
  Rendered Render(FT_Face face, int code, bool embolden) {
    Rendered r;
    const FT_UInt index = FT_Get_Char_Index(face, CodePoint(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return r;
    if (embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return r;
    const FT_GlyphSlot slot = face->glyph;
    r.left = slot->bitmap_left;
    r.top = slot->bitmap_top;
    r.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    r.width = static_cast<int>(slot->bitmap.width);
    r.rows = static_cast<int>(slot->bitmap.rows);
    r.coverage.resize(static_cast<size_t>(r.width) * r.rows);
    for (int y = 0; y < r.rows; ++y) {
      const unsigned char* src = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
      std::copy_n(src, r.width, r.coverage.begin() + static_cast<ptrdiff_t>(y) * r.width);
    }
    return r;
  }

  // Rows of cells in a sheet whose width doubles until it is at least the height.
  void Layout(const std::vector<Rendered>& glyphs, int H) {
    int W = 128;
    for (;;) {
      int x = 0, y = 0;
      for (int c = font_.first_; c <= font_.last_; ++c) {
        const Rendered& r = glyphs[c];
        Glyph& g = font_.GlyphTable[c];
        // The glyph's black box with its left and right bearings.
        g.width = r.width + 1;
        g.advance = r.advance;
        g.offset = r.left;
        g.height = H;
        if (x > 0 && x + g.width >= W) {
          y += H + 1;
          x = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + 1;
      }
      const int height = y + H + 1;
      if (W >= height) {
        font_.textureWidth_ = W;
        font_.textureHeight_ = height;
        return;
      }
      W *= 2;
    }
  }

  void Draw(const std::vector<Rendered>& glyphs, int ascent) {
    const int W = font_.textureWidth_, Ht = font_.textureHeight_;
    font_.GlyphAlpha_.assign(static_cast<size_t>(W) * Ht, 0);
    for (int c = font_.first_; c <= font_.last_; ++c) {
      const Rendered& r = glyphs[c];
      const Glyph& g = font_.GlyphTable[c];
      const int ox = g.x, oy = g.y + ascent - r.top;
      for (int y = 0; y < r.rows; ++y) {
        const int sy = oy + y;
        if (sy < 0 || sy >= Ht) continue;
        for (int x = 0; x < r.width; ++x) {
          const int sx = ox + x;
          if (sx < 0 || sx >= W) continue;
          uint8_t& dst = font_.GlyphAlpha_[static_cast<size_t>(sy) * W + sx];
          dst = std::max(dst, r.coverage[static_cast<size_t>(y) * r.width + x]);
        }
      }
    }
  }

  CFont& font_;
};

std::optional<std::string> SystemFontStandIn(std::string_view name) {
  FcInit();
  const std::string family(name);
  Pattern pattern(FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), static_cast<char*>(nullptr)),
                  FcPatternDestroy);
  std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> objects(FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)),
                                                                FcObjectSetDestroy);
  if (!pattern || !objects) return std::nullopt;
  std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> installed(FcFontList(nullptr, pattern.get(), objects.get()),
                                                              FcFontSetDestroy);
  if (installed && installed->nfont > 0) return std::nullopt;
  // Not installed under that name: an alias of the configuration (a metric-compatible
  // family for a common name) still counts as a match; falling back to the font every
  // unknown name gets does not.
  const std::string used = FamilyOf(MatchPattern(name, false, false));
  const std::string fallback = FamilyOf(MatchPattern("hearth-no-such-font-family", false, false));
  if (used != fallback) return std::nullopt;
  return used;
}

bool CFont::CreateSystemFont(std::string_view name, int size, bool bold, bool italic, int first, int last) {
  Clear();
  name_ = std::string(name);
  size_ = size;
  bold_ = bold;
  italic_ = italic;
  first_ = std::max(first, 0);
  last_ = std::min(last, 255);
  const auto file = MatchFont(name, bold, italic);
  if (!file || !GlyphSheetBuilder(*this).Build(*file)) {
    GlyphTable = {};
    return false;
  }
  MakeTexture();
  return true;
}

}  // namespace hearth
