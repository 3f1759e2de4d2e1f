/*
 * Keeps fonts as a glyph table plus either a one-byte-per-pixel alpha sheet from the game file or
 * a sprite whose frames serve as the glyphs, and manages the font list. Reading, writing and Clear
 * share one field order and one set of defaults. MakeTexture turns a named sheet into an alpha
 * texture, and the destructor frees it. Measuring falls back from the requested code to the space
 * and then to the first glyph. The list functions build fonts through two helpers and name each
 * new entry after the list's size.
 */
#include "resources/font.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "base/game_runtime.h"
#include "resources/sprite_list.h"
#include "resources/texture_maker.h"
#include "base/sections.h"

namespace hearth {

CFont::~CFont() { FreeTexture(); }

bool CFont::ReadRecord(CStream& s) {
  // Clearing first means a rejected version leaves the defaults in place rather than half-read
  // fields.
  Clear();
  if (s.ReadInteger() != kFontRecordVersion) return false;
  name_ = s.ReadString();
  size_ = s.ReadInteger();
  bold_ = s.ReadBoolean();
  italic_ = s.ReadBoolean();
  first_ = s.ReadInteger();
  last_ = s.ReadInteger();
  for (Glyph& g : GlyphTable) {
    g.x = s.ReadInteger();
    g.y = s.ReadInteger();
    g.width = s.ReadInteger();
    g.height = s.ReadInteger();
    g.advance = s.ReadInteger();
    g.offset = s.ReadInteger();
  }
  const int32_t width = s.ReadInteger();
  const int32_t height = s.ReadInteger();
  // The sheet block is always read, even with a non-positive size, so the stream ends past the
  // record; such a size leaves the sheet empty.
  CStream block = s.ReadCompressedBlock();
  if (width > 0 && height > 0) {
    // One byte per pixel, counted in 64 bits so that the size check cannot wrap.
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (static_cast<uint64_t>(block.Size()) < needed) throw StreamError("Glyph data shorter than its size");
    textureWidth_ = width;
    textureHeight_ = height;
    GlyphAlpha_.assign(block.Data(), block.Data() + needed);
  }
  return true;
}

void CFont::WriteRecord(CStream& s) const {
  s.WriteInteger(kFontRecordVersion);
  s.WriteString(name_);
  s.WriteInteger(size_);
  s.WriteBoolean(bold_);
  s.WriteBoolean(italic_);
  s.WriteInteger(first_);
  s.WriteInteger(last_);
  for (const Glyph& g : GlyphTable) {
    for (int32_t v : {g.x, g.y, g.width, g.height, g.advance, g.offset}) s.WriteInteger(v);
  }
  s.WriteInteger(textureWidth_);
  s.WriteInteger(textureHeight_);
  // An empty sheet is still written as a (one-byte) block: the record always has one.
  static const uint8_t kNothing = 0;
  if (GlyphAlpha_.empty()) s.WriteCompressedBytes(&kNothing, 1);
  else s.WriteCompressedBytes(GlyphAlpha_.data(), GlyphAlpha_.size());
}

void CFont::Clear() {
  FreeTexture();
  name_.clear();
  size_ = 12;
  bold_ = italic_ = false;
  first_ = 32;
  last_ = 128;
  FontSprite = -1;
  GlyphTable = {};
  textureWidth_ = textureHeight_ = 0;
  GlyphAlpha_.clear();
}

void CFont::CreateSpriteFont(int sprite, int first, bool proportional, int separation) {
  Clear();
  const CSprite* s = SpriteGet(sprite);
  if (!s) return;
  FontSprite = sprite;
  first_ = std::clamp(first, 0, 255);
  // Glyph codes run from first for as many frames as the sprite has, capped at 255: first 250 with
  // 10 frames gives codes 250 to 255, which use frames 0 to 5.
  last_ = std::min(255, first_ + s->FrameCount() - 1);
  for (int c = first_; c <= last_; ++c) {
    const CBitmap32& frame = s->Frame(c - first_);
    int left = 0, right = s->Width();
    // Right is the inclusive last visible column, so visible columns 2 to 5 with separation 1 give
    // an advance of 5 - 2 + 1 = 4 and an offset of -2. Non-proportional glyphs advance by the
    // sprite width plus the separation.
    if (proportional) {
      const OpaqueRect r = frame.OpaqueBounds();
      left = r.left;
      right = r.right;
    }
    Glyph& g = GlyphTable[c];
    g.height = s->Height();
    // The sum is taken in 64 bits and clamped, so a large separation cannot overflow int32.
    g.advance = static_cast<int32_t>(std::clamp<int64_t>(int64_t{right} - left + separation, INT32_MIN, INT32_MAX));
    g.offset = -left;
  }
}

void CFont::MakeTexture() {
  FreeTexture();
  // Sprite fonts, and fonts without a name or a sheet, get no texture.
  if (FontSprite < 0 && !name_.empty() && !GlyphAlpha_.empty()) {
    FontTexture = MakeAlphaTexture(textureWidth_, textureHeight_, GlyphAlpha_.data());
  }
}

void CFont::FreeTexture() { ReleaseTexture(FontTexture); }

int CFont::GlyphAdvance(int code) const {
  if (HasGlyph(code)) return GlyphTable[code].advance;
  // A code without a glyph is measured as a space, and failing that as the first glyph.
  if (HasGlyph(32)) return GlyphTable[32].advance;
  return first_ >= 0 && first_ <= 255 ? GlyphTable[first_].advance : 0;
}

int64_t CFont::TextWidth(std::string_view text) const {
  int64_t width = 0;
  // Bytes are read as unsigned char, so codes 128 to 255 index glyphs instead of going negative.
  for (unsigned char c : text) width += GlyphAdvance(c);
  return width;
}

int CFont::LineHeight() const { return first_ >= 0 && first_ <= 255 ? GlyphTable[first_].height : 0; }

// The list.

namespace {

std::string NewName(int index) { return "__newfont" + std::to_string(index); }

std::unique_ptr<CFont> SystemFont(std::string_view name, int size, bool bold, bool italic, int first, int last) {
  auto font = std::make_unique<CFont>();
  font->CreateSystemFont(name, size, bold, italic, first, last);
  return font;
}

std::unique_ptr<CFont> SpriteFont(int sprite, int first, bool proportional, int separation) {
  auto font = std::make_unique<CFont>();
  font->CreateSpriteFont(sprite, first, proportional, separation);
  return font;
}

}  // namespace

ResourceList<CFont>& Fonts() {
  return RuntimePart<ResourceList<CFont>>();
}

bool LoadFonts(CStream& s) {
  return ReadResourceList(s, kFontsSectionVersion, Fonts(), [](CStream& in) {
    auto font = std::make_unique<CFont>();
    // A record of another version hands the list reader nullptr.
    if (!font->ReadRecord(in)) font.reset();
    return font;
  });
}

void WriteFonts(CStream& s, const ResourceList<CFont>& list) {
  WriteResourceList(s, kFontsSectionVersion, list, [](CStream& out, const CFont& font) { font.WriteRecord(out); });
}

bool PrepareFontTextures() {
  auto& list = Fonts();
  for (int i = 0; i < list.Count(); ++i) {
    // Slots without a font are skipped, and the result is always true.
    if (CFont* font = list.Get(i)) font->MakeTexture();
  }
  return true;
}

bool FontExists(int index) { return Fonts().Exists(index); }
const std::string& FontGetName(int index) { return Fonts().Name(index); }
int FontFind(std::string_view name) { return Fonts().Find(name); }
CFont* FontGet(int index) { return Fonts().Get(index); }

int FontAdd(std::string_view name, int size, bool bold, bool italic, int first, int last) {
  const int index = Fonts().Count();
  // The name uses the count before adding: the fourth font added becomes __newfont3.
  return Fonts().Add(NewName(index), SystemFont(name, size, bold, italic, first, last));
}

int FontAddSprite(int sprite, int first, bool proportional, int separation) {
  const int index = Fonts().Count();
  return Fonts().Add(NewName(index), SpriteFont(sprite, first, proportional, separation));
}

bool FontReplace(int index, std::string_view name, int size, bool bold, bool italic, int first, int last) {
  if (index < 0 || index >= Fonts().Count()) return false;
  // Assigning the item destroys the old font, and its destructor frees its texture; only the index
  // range is checked here.
  Fonts().SlotAt(index).item = SystemFont(name, size, bold, italic, first, last);
  return true;
}

bool FontReplaceSprite(int index, int sprite, int first, bool proportional, int separation) {
  if (index < 0 || index >= Fonts().Count()) return false;
  Fonts().SlotAt(index).item = SpriteFont(sprite, first, proportional, separation);
  return true;
}

bool FontDelete(int index) {
  if (!FontExists(index)) return false;
  Fonts().Delete(index);
  return true;
}

}  // namespace hearth
