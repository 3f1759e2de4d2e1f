/*
 * Lays a RichDocument out into lines and paints it into a new bitmap in two passes. The first pass
 * walks each paragraph's runs, gets each run's font from a FontCache local to the call, splits the
 * run text into words and single spaces, and starts a new line when the next word would pass the
 * text width. Each finished line keeps its paragraph's alignment and whether it closed the
 * paragraph. The second pass sums the line heights to size the image, places each line by its
 * alignment, spreads justified spare width over its spaces and blends every glyph of every piece
 * onto the background. Pieces point into the cache, so the cache must live until drawing ends,
 * which it does as a local of RenderRichText.
 */
#include "dialogs/rich_text_render.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "resources/font.h"

namespace hearth {

namespace {

// Point sizes are rounded and clamped to 1..200 before any font is made.
constexpr int kLargestPoints = 200;

// Fonts are made once per (name, size, bold, italic) for one drawing.
class FontCache {
 public:
  // The returned reference stays valid while more fonts are added, because each font sits behind
  // its own unique_ptr and map insertion does not move it. An empty name asks for "Arial". If that
  // creation fails, "Sans" is tried with the same size and style.
  const CFont& Get(const std::string& name, int size, bool bold, bool italic) {
    auto key = std::make_tuple(name, size, bold, italic);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return *it->second;
    auto font = std::make_unique<CFont>();
    if (!font->CreateSystemFont(name.empty() ? "Arial" : name, size, bold, italic, 0, 255)) {
      font->CreateSystemFont("Sans", size, bold, italic, 0, 255);
    }
    font->FreeTexture();  // only the glyph sheet is used here
    return *fonts_.emplace(key, std::move(font)).first->second;
  }

 private:
  // Keyed by the rounded point size, so runs at 11.6 and 12.4 points both use the 12-point font.
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<CFont>> fonts_;
};

// The width is measured once with the piece's font and reused for wrapping, alignment,
// justification and underline length; a tab piece holds four spaces.
struct Piece {  // a word or a space, in one run's format
  std::string text;
  const CFont* font;
  int32_t color;
  bool underline;
  int width;
};

// The width is the sum of the piece widths. The height is the tallest LineHeight among the pieces'
// fonts, or finish's fallback when the line is empty.
struct Line {
  std::vector<Piece> pieces;
  int width = 0;
  int height = 0;
};

// Takes a 0xBBGGRR colour and returns an opaque 0xAARRGGBB pixel, each channel a rounded weighted
// mean: a destination channel of 0, source 255 and alpha 128 give (255*128 + 127) / 255 = 128.
uint32_t Blend(uint32_t dst, int32_t bgr, uint8_t alpha) {
  const uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
  auto mix = [alpha](uint32_t d, uint32_t s) { return (s * alpha + d * (255 - alpha) + 127) / 255; };
  return 0xFF000000u | mix((dst >> 16) & 0xFF, r) << 16 | mix((dst >> 8) & 0xFF, g) << 8 | mix(dst & 0xFF, b);
}

// The pen advances by GlyphAdvance even for characters without a glyph. Glyph pixels come from the
// font's shared alpha sheet at (g.x+gx, g.y+gy). Pixels outside the image, outside the sheet or
// with zero coverage are skipped.
void DrawPiece(CBitmap32& image, const Piece& p, int x, int top) {
  const CFont& f = *p.font;
  const std::vector<uint8_t>& sheet = f.GlyphAlpha();
  // Iterating as unsigned char keeps bytes from 0x80 up non-negative when they are passed to the
  // glyph lookups.
  for (unsigned char c : p.text) {
    if (f.HasGlyph(c)) {
      const Glyph& g = f.GlyphOf(c);
      for (int gy = 0; gy < g.height; ++gy) {
        const int y = top + gy;
        if (y < 0 || y >= image.Height()) continue;
        for (int gx = 0; gx < g.width; ++gx) {
          const int px = x + g.offset + gx;
          if (px < 0 || px >= image.Width()) continue;
          const size_t at = static_cast<size_t>(g.y + gy) * f.SheetWidth() + (g.x + gx);
          if (at >= sheet.size() || sheet[at] == 0) continue;
          image.Row(y)[px] = Blend(image.Row(y)[px], p.color, sheet[at]);
        }
      }
    }
    x += f.GlyphAdvance(c);
  }
}

}  // namespace

// Both the image width and the wrap width are kept at 1 or more even when the margins take the
// whole width. A word is never split: an empty line always takes the next word, so over-long words
// get a line of their own.
CBitmap32 RenderRichText(const RichDocument& doc, int width, int32_t background, int margin) {
  width = std::max(width, 1);
  const int textWidth = std::max(1, width - 2 * margin);
  FontCache fonts;
  struct LaidLine {
    RichAlign align;
    Line line;
    bool endsParagraph;
  };
  std::vector<LaidLine> lines;
  for (const RichParagraph& para : doc.paragraphs) {
    Line line;
    bool wrapped = false;
    const CFont* lastFont = nullptr;
    // Trailing spaces are dropped so they count toward neither the width nor the alignment. The
    // line is reset after the move so the next line starts empty.
    auto finish = [&](bool endsParagraph) {
      while (!line.pieces.empty() && line.pieces.back().text == " ") {
        line.width -= line.pieces.back().width;
        line.pieces.pop_back();
      }
      // An empty line, such as a blank paragraph, takes the height of the last font seen in this
      // paragraph, or 16 pixels when the paragraph had no runs, so it still moves the page down.
      if (line.height == 0) line.height = lastFont ? lastFont->LineHeight() : 16;
      lines.push_back(LaidLine{para.align, std::move(line), endsParagraph});
      line = Line{};
    };
    for (const RichRun& run : para.runs) {
      // A font number outside the table gives an empty name, which FontCache turns into its
      // default face.
      const std::string name =
          run.font >= 0 && run.font < static_cast<int32_t>(doc.fonts.size()) ? doc.fonts[run.font] : std::string();
      // Sizes beyond what a page can show would only make enormous glyph sheets.
      const int points = std::clamp(static_cast<int>(std::lround(run.points)), 1, kLargestPoints);
      const CFont& font = fonts.Get(name, points, run.bold, run.italic);
      lastFont = &font;
      size_t i = 0;
      // Each space or tab becomes a piece of its own, and every longest stretch without either
      // becomes one word: "ab  c" gives "ab", " ", " ", "c".
      while (i < run.text.size()) {
        size_t end = i;
        if (run.text[i] == ' ' || run.text[i] == '\t') {
          end = i + 1;
        } else {
          while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\t') ++end;
        }
        std::string word = run.text.substr(i, end - i);
        // The four spaces are measured and placed as one word, so unlike a single space they can
        // cause a break and are never dropped at the start or end of a line.
        if (word == "\t") word = "    ";
        i = end;
        const int w = static_cast<int>(font.TextWidth(word));
        // Spaces never cause a break, so trailing spaces may run past textWidth until finish
        // removes them.
        if (word != " " && line.width + w > textWidth && !line.pieces.empty()) {
          finish(false);
          // This stays set for the rest of the paragraph, so leading spaces are kept only on the
          // paragraph's first line.
          wrapped = true;
        }
        // The space where a line was broken does not start the next one.
        if (word == " " && line.pieces.empty() && wrapped) continue;
        line.pieces.push_back(Piece{word, &font, run.color, run.underline, w});
        line.width += w;
        line.height = std::max(line.height, font.LineHeight());
      }
    }
    // Every paragraph, even one with no runs, gives at least one line, and its last line is marked
    // as ending the paragraph.
    finish(true);
  }
  // The margins top and bottom plus every line height; the bitmap is made at least 1 pixel tall.
  int height = 2 * margin;
  for (const LaidLine& laid : lines) height += laid.line.height;
  CBitmap32 image = CBitmap32::SolidColor(width, std::max(height, 1), static_cast<uint32_t>(background));
  int top = margin;
  for (const LaidLine& laid : lines) {
    const Line& line = laid.line;
    const RichAlign align = laid.align;
    int x = margin;
    // Integer halving; a line wider than textWidth gets a negative offset here and is clipped by
    // DrawPiece.
    if (align == RichAlign::Center) x += (textWidth - line.width) / 2;
    if (align == RichAlign::Right) x += textWidth - line.width;
    // Justified lines that were broken spread their spare width over their spaces; the
    // last line of a paragraph stays left-aligned.
    int spaces = 0;
    if (align == RichAlign::Justify && !laid.endsParagraph) {
      for (const Piece& p : line.pieces) spaces += p.text == " " ? 1 : 0;
    }
    // Remainders go to the later spaces: 10 spare pixels over 3 spaces give 3, then 7/2 = 3, then
    // 4.
    int spare = spaces > 0 ? std::max(0, textWidth - line.width) : 0;
    for (const Piece& p : line.pieces) {
      if (spaces > 0 && p.text == " ") {
        const int extra = spare / spaces;
        x += extra;
        spare -= extra;
        --spaces;
      }
      // Smaller text sits on the line's baseline, approximated by its bottom.
      const int pieceTop = top + line.height - p.font->LineHeight();
      DrawPiece(image, p, x, pieceTop);
      if (p.underline) {
        // Drawn 2 pixels above the line's bottom across the piece's own width only, so extra
        // justification space before a space piece is left without underline.
        const int y = top + line.height - 2;
        for (int u = 0; u < p.width && y >= 0 && y < image.Height(); ++u)
          if (x + u >= 0 && x + u < width) image.Row(y)[x + u] = Blend(0, p.color, 255);
      }
      x += p.width;
    }
    top += line.height;
  }
  return image;
}

}  // namespace hearth
