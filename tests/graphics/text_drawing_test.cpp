// Text on the screen with a small stored font whose glyphs are solid bars, so every
// character's place shows as exact pixels: line breaks, wrapping, alignment,
// separation, gradients, transformed text and the measuring functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "call_builtin.h"
#include "device_fixture.h"
#include "graphics/text_drawing.h"
#include "resources/font.h"
#include "resources/sprite_list.h"

namespace hearth::test {
namespace {

// Glyphs are 1 × 2 bars advancing 2, with a few exceptions that show the metrics:
// space is blank, "i" advances 3, "W" is 3 wide and advances 4, "o" sits one pixel
// right of the pen. Line height 2.
std::unique_ptr<CFont> BarFont() {
  CStream s;
  s.WriteInteger(kFontRecordVersion);
  s.WriteString("Bars");
  s.WriteInteger(2);
  s.WriteBoolean(false);
  s.WriteBoolean(false);
  s.WriteInteger(32);
  s.WriteInteger(126);
  for (int c = 0; c < 256; ++c) {
    Glyph g{0, 0, 1, 2, 2, 0};
    if (c == ' ') g.x = 3;
    if (c == 'i') g.advance = 3;
    if (c == 'W') g.width = 3, g.advance = 4;
    if (c == 'o') g.offset = 1;
    for (int32_t v : {g.x, g.y, g.width, g.height, g.advance, g.offset}) s.WriteInteger(v);
  }
  const uint8_t sheet[8] = {255, 255, 255, 0, 255, 255, 255, 0};
  s.WriteInteger(4);
  s.WriteInteger(2);
  s.WriteCompressedBytes(sheet, sizeof sheet);
  s.Seek(0);
  auto font = std::make_unique<CFont>();
  EXPECT_TRUE(font->ReadRecord(s));
  font->MakeTexture();
  return font;
}

class TextDrawing : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    font_ = Fonts().Add("bars", BarFont());
    Call("draw_set_font", {font_});
    Call("draw_set_color", {0xFFFFFF});
  }
  void TearDown() override {
    Fonts().Clear();
    DeviceTest::TearDown();
  }
  // The coverage of the top-left area as large as the expected picture.
  std::string CoverageLike(const std::string& picture) {
    const int width = static_cast<int>(picture.find('\n', 1)) - 1;
    const int rows = static_cast<int>(std::count(picture.begin(), picture.end(), '\n')) - 1;
    return Coverage(0, width, rows);
  }
  int font_ = -1;
};

std::string Rows(std::initializer_list<const char*> rows) {
  std::string out = "\n";
  for (const char* r : rows) out += std::string(r) + '\n';
  return out;
}

TEST_F(TextDrawing, LinesLandWhereTheLayoutPutsThem) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::string expected;
  } cases[] = {
      {"hash breaks the line", [] { Call("draw_text", {0, 0, "a#b"}); },
       Rows({"#...........", "#...........", "#...........", "#...........", "............"})},
      {"backslash hash is a plain hash", [] { Call("draw_text", {0, 0, "a\\#b"}); },
       Rows({"#.#.#.......", "#.#.#.......", "............"})},
      {"space is blank, advances differ, offsets shift", [] { Call("draw_text", {1, 1, "i aWo"}); },
       Rows({"..............", ".#....#.###..#", ".#....#.###..#", "..............", ".............."})},
      {"CR LF without wrapping leaves an empty line", [] { Call("draw_text", {0, 0, "a\r\nb"}); },
       Rows({"#...........", "#...........", "............", "............", "#...........", "#...........",
             "............"})},
      {"CR LF with wrapping loses the empty line", [] { Call("draw_text_ext", {0, 0, "a\r\nb", -1, 100}); },
       Rows({"#...........", "#...........", "#...........", "#...........", "............"})},
      {"separation", [] { Call("draw_text_ext", {0, 0, "a#b", 3, -1}); },
       Rows({"#...........", "#...........", "............", "#...........", "#...........", "............"})},
      {"words wider than half the width get a line each", [] { Call("draw_text_ext", {0, 0, "aaa aaa", -1, 8}); },
       Rows({"#.#.#.......", "#.#.#.......", "#.#.#.......", "#.#.#.......", "............"})},
      {"words that fit share a line", [] { Call("draw_text_ext", {0, 0, "aa aa", -1, 10}); },
       Rows({"#.#...#.#...", "#.#...#.#...", "............"})},
      {"a hyphen ends a word and stays with it", [] { Call("draw_text_ext", {0, 0, "a-aa", -1, 5}); },
       Rows({"#.#.........", "#.#.........", "#.#.........", "#.#.........", "............"})},
      {"a number with a fraction has two decimals", [] { Call("draw_text", {0, 0, 2.5}); },
       Rows({"#.#.#.#.....", "#.#.#.#.....", "............"})},
      {"a whole number has none", [] { Call("draw_text", {0, 0, 3.0}); },
       Rows({"#...........", "#...........", "............"})},
  };
  for (const Case& c : cases) {
    ClearScreen(0);
    c.draw();
    EXPECT_EQ(CoverageLike(c.expected), c.expected) << c.name;
  }
}

TEST_F(TextDrawing, AlignmentMovesLinesAboutThePoint) {
  struct Case {
    int halign, valign;
    const char* text;
    int x, y;
    std::string expected;
  } cases[] = {
      // "i" is 3 wide: centring moves it one pixel (3 div 2), not two.
      {1, 0, "i", 5, 0, Rows({"....#...", "....#...", "........"})},
      {1, 0, "aa#i", 5, 0, Rows({"...#.#..", "...#.#..", "....#...", "....#...", "........"})},
      {2, 0, "aa", 5, 0, Rows({".#.#....", ".#.#....", "........"})},
      // Three lines of height 2 end at the point; the middle puts half of them above.
      {0, 2, "a#a#a", 0, 6, Rows({"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "........"})},
      {0, 1, "a#a#a", 0, 3, Rows({"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "........"})},
      // Out-of-range alignments are left and top.
      {7, -3, "a", 1, 1, Rows({"........", ".#......", ".#......", "........"})},
  };
  for (const Case& c : cases) {
    ClearScreen(0);
    Call("draw_set_halign", {c.halign});
    Call("draw_set_valign", {c.valign});
    Call("draw_text", {c.x, c.y, c.text});
    EXPECT_EQ(CoverageLike(c.expected), c.expected) << c.text << " " << c.halign << "/" << c.valign;
  }
}

TEST_F(TextDrawing, Measuring) {
  struct Case {
    const char* text;
    int sep, width;
    double w, h;
  } cases[] = {
      {"", -1, -1, 1, 1},
      {"a", -1, -1, 2, 2},
      {"aa#i", -1, -1, 4, 4},
      {"aa#i", 5, -1, 4, 7},
      {"a#", -1, -1, 2, 2},          // a break at the end adds no line
      {"a\r\nb", -1, -1, 2, 6},      // CR LF: an empty line between
      {"a\r\nb", -1, 100, 2, 4},     // wrapping drops it
      {"aaa aaa", -1, 8, 8, 4},      // the space stays with its word and counts
      {"aaaaaaa", -1, 4, 14, 2},     // a word is never split
      {"\\#", -1, -1, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call("string_width_ext", {c.text, c.sep, c.width}).real, c.w) << c.text;
    EXPECT_EQ(Call("string_height_ext", {c.text, c.sep, c.width}).real, c.h) << c.text;
  }
  EXPECT_EQ(Call("string_width", {"aW"}).real, 6);
  EXPECT_EQ(Call("string_height", {"a#a"}).real, 4);
  EXPECT_EQ(Call("string_width", {12.5}).real, 10);  // "12.50"
}

TEST_F(TextDrawing, MissingFontSelectsTheDefaultFont) {
  Call("draw_set_font", {font_ + 5});
  EXPECT_EQ(Text().FontIndex, -1);
  ASSERT_TRUE(Text().DefaultFont);
  EXPECT_EQ(Text().DefaultFont->First(), 32);
  EXPECT_EQ(Text().DefaultFont->Last(), 127);
  EXPECT_NE(Call("string_height", {"a"}).real, 2);
  Call("draw_set_font", {font_});
  EXPECT_EQ(Call("string_height", {"a"}).real, 2);
}

TEST_F(TextDrawing, PlainTextUsesTheDrawingColourAndAlpha) {
  Call("draw_set_color", {0x0000FF});
  Call("draw_set_alpha", {0.5});
  Call("draw_text", {0, 0, "a"});
  EXPECT_NEAR(static_cast<double>(Pixel(0, 0) >> 16), 128, 1);
  EXPECT_EQ(Pixel(0, 0) & 0xFFFF, 0u);
}

TEST_F(TextDrawing, ColourFormsShadeEachLineAcrossItsWidth) {
  // Red from left to right on top, green at the bottom-left corner. A one-pixel
  // glyph shows the colour half way between its quad's corners.
  Call("draw_text_color", {0, 0, "aa#a", 0x000000, 0x0000FF, 0x0000FF, 0x000000, 1});
  const auto red = [&](int x, int y) { return static_cast<double>(Pixel(x, y) >> 16); };
  // First character spans 0 to 1/2 of its line, the second 1/2 to 1.
  EXPECT_NEAR(red(0, 0), 255 * 0.25 * 0.75 + 255 * 0.25 * 0.25, 3);
  EXPECT_GT(red(2, 0), red(0, 0) + 100);
  // A line of its own: its one character spans the whole width.
  EXPECT_NEAR(red(0, 2), 255 * 0.5 * 0.5 + 255 * 0.5 * 0.5, 3);
  Call("draw_text_color", {4, 4, "a", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0.5});
  EXPECT_NEAR(static_cast<double>(Pixel(4, 4) & 0xFF), 128, 1);
}

TEST_F(TextDrawing, TransformedText) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::string expected;
  } cases[] = {
      {"scaled", [] { Call("draw_text_transformed", {0, 0, "aa", 2, 1, 0}); },
       Rows({"##..##..", "##..##..", "........"})},
      // Upwards, with the second line to the right of the first.
      {"a quarter turn", [] { Call("draw_text_transformed", {2, 7, "aa#a", 1, 1, 90}); },
       Rows({"........", "........", "........", "........", "........", "..##....", "........", "..####..",
             "........"})},
      // 3 × 3 / 2 = 4.5 rounds to the even 4.
      {"centred when scaled rounds the scaled width", [] {
         Call("draw_set_halign", {1});
         Call("draw_text_transformed", {4, 0, "i", 3, 1, 0});
       },
       Rows({"###.....", "###.....", "........"})},
  };
  for (const Case& c : cases) {
    ClearScreen(0);
    Call("draw_set_halign", {0});
    c.draw();
    EXPECT_EQ(CoverageLike(c.expected), c.expected) << c.name;
  }
}

TEST_F(TextDrawing, SpriteFontsDrawFramesForCharacters) {
  const auto white = [](char c) { return c == 'W' ? 0xFFFFFFFFu : 0u; };
  const int spr = SpriteFromArt({"W.", "W."}, white);
  const int f = FontAddSprite(spr, 'a', false, 1);
  Call("draw_set_font", {f});
  EXPECT_EQ(Call("string_width", {"aa"}).real, 6);
  Call("draw_text", {0, 0, "aab"});  // "b" is outside the range: it only advances
  EXPECT_EQ(Coverage(0, 8, 3), Rows({"#..#....", "#..#....", "........"}));
}

}  // namespace
}  // namespace hearth::test
