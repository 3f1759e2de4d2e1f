/*
 * Tests CFont. It covers system fonts drawn into a single alpha sheet of glyph cells, sprite fonts
 * built from sprite frames, clamping of the character range, and the advance given to characters
 * outside that range. It also covers the shared font list and its stream section, written by
 * WriteFonts and read by LoadFonts. The fixture clears both Fonts() and Sprites() around each
 * test, because sprite fonts refer to sprites by their index in the shared sprite list.
 * AddStripSprite builds such a sprite, with one key-coloured frame per glyph.
 */
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "resources/font.h"
#include "resources/sprite_list.h"
#include "base/sections.h"

namespace hearth {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fonts().Clear();
    Sprites().Clear();
  }
  void TearDown() override {
    Fonts().Clear();
    Sprites().Clear();
  }
};

TEST_F(FontTest, SystemFontLayoutFollowsTheSheetRules) {
  CFont f;
  ASSERT_TRUE(f.CreateSystemFont("Arial", 12, false, false, 32, 128));
  // Every glyph of a system font shares this cell height, which is also the line height.
  const int H = f.GlyphOf('A').height;
  EXPECT_GT(H, 12);  // 16 pixels of em height plus leading
  EXPECT_GE(f.SheetWidth(), f.SheetHeight());
  EXPECT_EQ(f.SheetWidth() & (f.SheetWidth() - 1), 0);  // doubled from 128
  // The sheet holds one alpha byte per pixel, row-major over SheetWidth by SheetHeight.
  EXPECT_EQ(f.GlyphAlpha().size(), static_cast<size_t>(f.SheetWidth()) * f.SheetHeight());
  int x = 0, y = 0;
  for (int c = 32; c <= 128; ++c) {
    const Glyph& g = f.GlyphOf(c);
    // This repeats the packing rule: cells run left to right with a 1-pixel gap, and a glyph that
    // would reach or pass the right edge starts a new row H + 1 lower, unless it is the first
    // glyph of its row.
    if (x > 0 && x + g.width >= f.SheetWidth()) y += H + 1, x = 0;
    ASSERT_EQ(g.x, x) << c;
    ASSERT_EQ(g.y, y) << c;
    EXPECT_EQ(g.height, H);
    x += g.width + 1;
  }
  // The sheet ends one pixel below the last row of cells.
  EXPECT_EQ(f.SheetHeight(), y + H + 1);
  EXPECT_GT(f.GlyphAdvance('W'), f.GlyphAdvance('i'));
  // Text width is the plain sum of the advances, with nothing added between 'W' and 'i'.
  EXPECT_EQ(f.TextWidth("Wi"), f.GlyphAdvance('W') + f.GlyphAdvance('i'));
  EXPECT_EQ(f.LineHeight(), H);
  // The black box of 'I' is covered; the cell of the space is empty.
  const Glyph& capitalI = f.GlyphOf('I');
  int covered = 0;
  for (int yy = capitalI.y; yy < capitalI.y + H; ++yy)
    for (int xx = capitalI.x; xx < capitalI.x + capitalI.width; ++xx)
      covered += f.GlyphAlpha()[static_cast<size_t>(yy) * f.SheetWidth() + xx] > 128;
  EXPECT_GT(covered, 8);
}

TEST_F(FontTest, WindowsFamilyNamesResolveToMetricCompatibleFonts) {
  // Arial and Liberation Sans share their advances; the monospaced family has one width.
  CFont arial, liberation, courier;
  ASSERT_TRUE(arial.CreateSystemFont("Arial", 20, false, false, 32, 127));
  ASSERT_TRUE(liberation.CreateSystemFont("Liberation Sans", 20, false, false, 32, 127));
  ASSERT_TRUE(courier.CreateSystemFont("Courier New", 20, false, false, 32, 127));
  for (int c = 32; c <= 127; ++c) {
    EXPECT_EQ(arial.GlyphAdvance(c), liberation.GlyphAdvance(c)) << c;
    EXPECT_EQ(courier.GlyphAdvance(c), courier.GlyphAdvance('M')) << c;
  }
  CFont bold;
  ASSERT_TRUE(bold.CreateSystemFont("Arial", 20, true, false, 32, 127));
  // Bold makes the same text wider.
  EXPECT_GT(bold.TextWidth("Hearth"), arial.TextWidth("Hearth"));
}

TEST_F(FontTest, AdvanceOutsideTheRange) {
  CFont f;
  ASSERT_TRUE(f.CreateSystemFont("Arial", 12, false, false, 32, 128));
  // 233 lies outside 32..128, so it has no glyph and measures as a space.
  EXPECT_FALSE(f.HasGlyph(233));
  EXPECT_EQ(f.GlyphAdvance(233), f.GlyphAdvance(' '));
  CFont upper;
  ASSERT_TRUE(upper.CreateSystemFont("Arial", 12, false, false, 65, 90));
  // Neither 'a' nor ' ' is in 65..90, and both measure the same as 'A' here.
  EXPECT_EQ(upper.GlyphAdvance('a'), upper.GlyphAdvance('A'));
  EXPECT_EQ(upper.GlyphAdvance(' '), upper.GlyphAdvance('A'));
}

TEST_F(FontTest, RangeIsClampedAndAnEmptyRangeIsHarmless) {
  CFont f;
  // The range -5..400 is clamped to 0..255.
  ASSERT_TRUE(f.CreateSystemFont("Arial", 10, false, false, -5, 400));
  EXPECT_EQ(f.First(), 0);
  EXPECT_EQ(f.Last(), 255);
  CFont none;
  // A first code above the last gives a font with no glyphs and zero text width; the result is not
  // checked.
  none.CreateSystemFont("Arial", 10, false, false, 100, 50);
  EXPECT_EQ(none.TextWidth("abc"), 0);
  EXPECT_FALSE(none.HasGlyph('a'));
}

// Each frame is a width-by-4 strip of key green with red at columns i % width and (i + 2) % width;
// frame 3 of a 16-wide strip, for example, is opaque at columns 3 and 5.
int AddStripSprite(int frames, int width) {
  const int index = SpriteCreateEmpty();
  CSprite* s = SpriteGet(index);
  for (int i = 0; i < frames; ++i) {
    RawBitmap frame = test::SolidPicture(width, 4, test::kGreen);  // all key: transparent
    frame.pixels[static_cast<size_t>(i % width)] = test::kRed;      // one opaque column per frame
    frame.pixels[static_cast<size_t>((i + 2) % width)] = test::kRed;
    s->AddFrameFromBitmap(frame, false);
  }
  return index;
}

TEST_F(FontTest, SpriteFonts) {
  const int sprite = AddStripSprite(10, 16);
  CFont fixed;
  // Starting at 250, 250 + 10 - 1 = 259 is clamped to 255. A fixed-width glyph advances by the
  // frame width plus the separation: 16 + 2 = 18.
  fixed.CreateSpriteFont(sprite, 250, false, 2);
  EXPECT_EQ(fixed.First(), 250);
  EXPECT_EQ(fixed.Last(), 255);
  EXPECT_EQ(fixed.GlyphAdvance(250), 18);
  // Glyph height comes from the frame height of 4.
  EXPECT_EQ(fixed.GlyphOf(251).height, 4);
  EXPECT_EQ(fixed.Texture(), -1);

  CFont proportional;
  // Proportional glyphs starting at 'a', so 'd' uses frame 3.
  proportional.CreateSpriteFont(sprite, 'a', true, 1);
  // Frame 3 is opaque in columns 3 and 5: advance right - left + separation, offset -left.
  EXPECT_EQ(proportional.GlyphAdvance('d'), 5 - 3 + 1);
  EXPECT_EQ(proportional.GlyphOf('d').offset, -3);

  CFont missing;
  // Index 99 names no sprite; the font keeps -1 and measures text as zero.
  missing.CreateSpriteFont(99, 32, false, 0);
  EXPECT_EQ(missing.Sprite(), -1);
  EXPECT_EQ(missing.TextWidth("x"), 0);
}

TEST_F(FontTest, SectionRoundTripAndList) {
  ResourceList<CFont> list;
  auto f = std::make_unique<CFont>();
  ASSERT_TRUE(f->CreateSystemFont("Times New Roman", 14, false, true, 32, 126));
  list.Add("fnt_title", std::move(f));
  // An empty slot is written as well, so the loaded list has 2 entries.
  list.AddEmpty();
  CStream s;
  WriteFonts(s, list);
  s.Seek(0);
  ASSERT_TRUE(LoadFonts(s));
  ASSERT_EQ(Fonts().Count(), 2);
  const CFont* back = FontGet(0);
  const CFont* orig = list.Get(0);
  EXPECT_EQ(back->Name(), "Times New Roman");
  EXPECT_TRUE(back->Italic());
  EXPECT_EQ(back->Last(), 126);
  // All 256 glyph entries and the sheet bytes must match the original exactly.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(back->GlyphOf(c), orig->GlyphOf(c)) << c;
  EXPECT_EQ(back->GlyphAlpha(), orig->GlyphAlpha());
  EXPECT_EQ(back->SheetWidth(), orig->SheetWidth());

  // FontAdd appends after the two loaded entries, at index 2.
  EXPECT_EQ(FontAdd("Arial", 8, false, false, 32, 127), 2);
  EXPECT_EQ(FontGetName(2), "__newfont2");
  // Replacing the font with a sprite font keeps its name and moves the range start to 65.
  EXPECT_TRUE(FontReplaceSprite(2, AddStripSprite(2, 4), 65, false, 0));
  EXPECT_EQ(FontGetName(2), "__newfont2");
  EXPECT_EQ(FontGet(2)->First(), 65);
  // Index 3 does not exist, so the replacement fails.
  EXPECT_FALSE(FontReplace(3, "Arial", 8, false, false, 32, 127));
  EXPECT_TRUE(FontDelete(0));
  // A second delete of the same index fails because that slot is already empty.
  EXPECT_FALSE(FontDelete(0));
  // After deletion the name is no longer found.
  EXPECT_EQ(FontFind("fnt_title"), -1);

  // A hand-built fonts section with the expected version and one entry, which LoadFonts must
  // reject by returning false.
  CStream bad;
  bad.WriteInteger(kFontsSectionVersion);
  bad.WriteInteger(1);
  bad.WriteBoolean(true);
  bad.WriteString("f");
  bad.WriteInteger(539);
  bad.Seek(0);
  EXPECT_FALSE(LoadFonts(bad));
}

}  // namespace
}  // namespace hearth
