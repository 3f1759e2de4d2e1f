/*
 * Checks reading RTF text into a document of fonts and paragraphs of formatted runs, and rendering
 * that document to a bitmap. The plain-text cases cover control words, escapes, code-page and
 * Unicode characters, skipped destinations, and input that is broken or not RTF at all; the format
 * case follows how run properties are scoped to groups; the render cases count pixels to check
 * colours, alignment, wrapping, justification and the limit on font size.
 */
#include <gtest/gtest.h>

#include "dialogs/rich_text.h"
#include "dialogs/rich_text_render.h"

namespace hearth {
namespace {

struct PlainCase {
  const char* document;
  const char* text;
};

TEST(RichText, PlainTextOfSmallDocuments) {
  const PlainCase cases[] = {
      {"{\\rtf1\\ansi Hello}", "Hello"},
      {"{\\rtf1 one\\par two\\par}", "one\ntwo"},
      {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}\\f1 code}", "code"},
      {"{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 red}", "red"},
      {"{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
      {"{\\rtf1 caf\\'e9}", "caf\xe9"},
      {"{\\rtf1\\uc1 x\\u233?y \\u8364?}", "x\xe9y ?"},
      {"{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}shown}", "shown"},
      {"{\\rtf1 tab\\tab end\\line next}", "tab\tend\nnext"},
      {"{\\rtf1 cut short", "cut short"},
      {"plain\r\ntext\n", "plain\ntext"},
      {"", ""},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(ReadRichText(c.document).PlainText(), c.text);
  }
}

TEST(RichText, FormatsOfRuns) {
  const RichDocument doc = ReadRichText(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl ;\\red0\\green0\\blue255;\\red10\\green20\\blue30;}"
      "\\pard\\qc\\f1\\fs32\\b Title\\b0\\par"
      "\\pard\\f0\\fs20 plain {\\i\\cf1 blue italic} \\ul under\\ulnone\\par"
      "\\qr\\cf2 right\\par}");
  ASSERT_EQ(doc.fonts.size(), 2u);
  EXPECT_EQ(doc.fonts[0], "Arial");
  EXPECT_EQ(doc.fonts[1], "Times New Roman");
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  const RichParagraph& title = doc.paragraphs[0];
  EXPECT_EQ(title.align, RichAlign::Center);
  ASSERT_EQ(title.runs.size(), 1u);
  EXPECT_EQ(title.runs[0].text, "Title");
  // \f1 selects entry 1 of the font table.
  EXPECT_EQ(title.runs[0].font, 1);
  // \fs counts half-points, so \fs32 is 16 points.
  EXPECT_EQ(title.runs[0].points, 16);
  EXPECT_TRUE(title.runs[0].bold);
  const RichParagraph& body = doc.paragraphs[1];
  // The second \pard resets the alignment to left.
  EXPECT_EQ(body.align, RichAlign::Left);
  ASSERT_EQ(body.runs.size(), 4u);
  EXPECT_EQ(body.runs[0].text, "plain ");
  EXPECT_FALSE(body.runs[0].bold);
  EXPECT_EQ(body.runs[1].text, "blue italic");
  EXPECT_TRUE(body.runs[1].italic);
  EXPECT_EQ(body.runs[1].color, 0xFF0000);  // blue as 0xBBGGRR
  EXPECT_EQ(body.runs[2].text, " ");        // the group ended: italic and colour end with it
  EXPECT_FALSE(body.runs[2].italic);
  EXPECT_EQ(body.runs[3].text, "under");
  EXPECT_TRUE(body.runs[3].underline);
  // \qr with no \pard still applies, to the third paragraph.
  EXPECT_EQ(doc.paragraphs[2].align, RichAlign::Right);
  // Red 10, green 20 and blue 30 pack as 0x1E140A, with blue in the top byte.
  EXPECT_EQ(doc.paragraphs[2].runs[0].color, 0x1E140A);
}

// Pixels of the colour in a column range of the image.
int CountColor(const CBitmap32& image, uint32_t argb, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = x0; x < x1 && x < image.Width(); ++x) n += image.Pixel(x, y) == argb;
  return n;
}

TEST(RichTextRender, ColoursAlignmentAndWrapping) {
  // A red line at the right and a blue line at the left, on white.
  const RichDocument doc = ReadRichText(
      "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\qr\\cf1\\fs40 MMM\\par\\ql\\cf2 MMM\\par}");
  // The background is given as 0xRRGGBB, while pixels read back with full alpha, so white is
  // 0xFFFFFFFF and the red of the colour table is 0xFFFF0000.
  const CBitmap32 image = RenderRichText(doc, 300, 0xFFFFFF);
  ASSERT_TRUE(image.Exists());
  EXPECT_EQ(image.Width(), 300);
  EXPECT_EQ(image.Pixel(0, 0), 0xFFFFFFFFu);
  // The red line must lie wholly in the top half of the image and the blue line in the bottom
  // half; misplaced counts ink that does not.
  const int half = image.Height() / 2;
  int redRight = 0, redLeft = 0, blueLeft = 0, blueRight = 0, misplaced = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const uint32_t p = image.Pixel(x, y);
      if (p == 0xFFFF0000u) {
        (x >= 150 ? redRight : redLeft) += 1;
        misplaced += y >= half;
      }
      if (p == 0xFF0000FFu) {
        (x < 150 ? blueLeft : blueRight) += 1;
        misplaced += y < half;
      }
    }
  }
  EXPECT_EQ(misplaced, 0);
  EXPECT_GT(redRight, 20);
  EXPECT_EQ(redLeft, 0);
  EXPECT_GT(blueLeft, 20);
  EXPECT_EQ(blueRight, 0);
  // The 4 columns at each side are the page's margin, so neither colour may appear there.
  EXPECT_EQ(CountColor(image, 0xFFFF0000u, 0, 4) + CountColor(image, 0xFF0000FFu, 296, 300), 0);  // margins

  // A long paragraph in a narrow page wraps into more lines, and so a taller image.
  const RichDocument longText = ReadRichText("{\\rtf1 word word word word word word word word word}");
  const CBitmap32 wide = RenderRichText(longText, 1000, 0xFFFFFF);
  const CBitmap32 narrow = RenderRichText(longText, 80, 0xFFFFFF);
  // The 8 pixels taken off are the two 4-pixel margins above and below, so the narrow page must
  // hold more than three times the wide page's text height.
  EXPECT_GT(narrow.Height(), 3 * (wide.Height() - 8));
}

// The rightmost inked column of each line (rows of ink separated by blank rows).
std::vector<int> LineRightEdges(const CBitmap32& image) {
  std::vector<int> edges;
  bool inLine = false;
  for (int y = 0; y < image.Height(); ++y) {
    int right = -1;
    for (int x = 0; x < image.Width(); ++x) {
      if (image.Pixel(x, y) != 0xFFFFFFFFu) right = x;
    }
    // Any pixel that isn't white counts as ink; a new line starts at an inked row after a blank
    // row or at the top, and its edge is raised to the rightmost ink of each of its rows.
    if (right >= 0 && !inLine) edges.push_back(right);
    if (right >= 0) edges.back() = std::max(edges.back(), right);
    inLine = right >= 0;
  }
  return edges;
}

TEST(RichTextRender, JustifiedLinesReachTheRightMarginButTheLastOne) {
  const std::string words = " aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp\\par}";
  // The same words at width 200, left-aligned and justified, must break into the same number of
  // lines.
  const std::vector<int> left = LineRightEdges(RenderRichText(ReadRichText("{\\rtf1\\ql\\fs24" + words), 200, 0xFFFFFF));
  const std::vector<int> justified =
      LineRightEdges(RenderRichText(ReadRichText("{\\rtf1\\qj\\fs24" + words), 200, 0xFFFFFF));
  ASSERT_GE(left.size(), 3u);
  ASSERT_EQ(justified.size(), left.size());
  for (size_t i = 0; i + 1 < justified.size(); ++i) {
    // 200 - 4 - 3 allows each justified line to end up to 3 pixels short of the right margin.
    EXPECT_GE(justified[i], 200 - 4 - 3) << "line " << i;  // the page's margin is 4 pixels
    EXPECT_GE(justified[i], left[i]) << "line " << i;
  }
  // The last line of a justified paragraph ends where the left-aligned one does.
  EXPECT_EQ(justified.back(), left.back());
}

TEST(RichTextRender, AbsurdFontSizesAreLimited) {
  // 50000 points would make a glyph sheet of gigabytes; the page stays page-sized.
  const CBitmap32 image = RenderRichText(ReadRichText("{\\rtf1\\fs100000 A}"), 200, 0xFFFFFF);
  ASSERT_TRUE(image.Exists());
  // A page under 400 pixels tall shows that the size was capped.
  EXPECT_LT(image.Height(), 400);
}

}  // namespace
}  // namespace hearth
