#pragma once
// CFont: a range of character codes with glyphs, either rendered from a named system
// font into one alpha sheet or taken from the frames of a sprite; its game-file
// record; the glyph metrics text drawing relies on; and the process-wide font list.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/resource_list.h"
#include "base/stream.h"

namespace hearth {

inline constexpr int32_t kFontRecordVersion = 540;

struct Glyph {
  int32_t x = 0, y = 0;          // rectangle in the glyph sheet
  int32_t width = 0, height = 0;  // cell size
  int32_t advance = 0;            // pen movement after the glyph
  int32_t offset = 0;             // horizontal displacement of the cell from the pen
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

class CFont {
 public:
  CFont() = default;
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;
  ~CFont();

  // The record after the resource name. False on a wrong version.
  bool ReadRecord(CStream& s);
  void WriteRecord(CStream& s) const;
  void Clear();

  // Renders the glyphs of a named system font now and makes the texture. False when
  // no font could be opened at all (the font is then left empty).
  bool CreateSystemFont(std::string_view name, int size, bool bold, bool italic, int first, int last);
  // Glyphs from the frames of a sprite; the font stays empty when the sprite is missing.
  void CreateSpriteFont(int sprite, int first, bool proportional, int separation);

  void MakeTexture();
  void FreeTexture();

  const std::string& Name() const { return name_; }
  int Size() const { return size_; }
  bool Bold() const { return bold_; }
  bool Italic() const { return italic_; }
  int First() const { return first_; }
  int Last() const { return last_; }
  int Sprite() const { return FontSprite; }
  bool HasGlyph(int code) const { return code >= first_ && code <= last_ && code >= 0 && code <= 255; }
  const Glyph& GlyphOf(int code) const { return GlyphTable[static_cast<uint8_t>(code)]; }
  int SheetWidth() const { return textureWidth_; }
  int SheetHeight() const { return textureHeight_; }
  const std::vector<uint8_t>& GlyphAlpha() const { return GlyphAlpha_; }
  int Texture() const { return FontTexture; }

  int GlyphAdvance(int code) const;
  int64_t TextWidth(std::string_view text) const;  // stored advances may be large
  int LineHeight() const;

 private:
  std::string name_;
  int size_ = 12;
  bool bold_ = false, italic_ = false;
  int first_ = 32, last_ = 128;
  int FontSprite = -1;
  std::array<Glyph, 256> GlyphTable{};
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<uint8_t> GlyphAlpha_;
  int FontTexture = -1;

  friend class GlyphSheetBuilder;
};

ResourceList<CFont>& Fonts();

// The family drawn instead when no installed font answers to name (directly or through
// a configured alias such as a metric-compatible family); nullopt when one does.
std::optional<std::string> SystemFontStandIn(std::string_view name);

bool LoadFonts(CStream& s);
void WriteFonts(CStream& s, const ResourceList<CFont>& list);
bool PrepareFontTextures();

bool FontExists(int index);
const std::string& FontGetName(int index);
int FontFind(std::string_view name);
CFont* FontGet(int index);
int FontAdd(std::string_view name, int size, bool bold, bool italic, int first, int last);
int FontAddSprite(int sprite, int first, bool proportional, int separation);
bool FontReplace(int index, std::string_view name, int size, bool bold, bool italic, int first, int last);
bool FontReplaceSprite(int index, int sprite, int first, bool proportional, int separation);
bool FontDelete(int index);

}  // namespace hearth
