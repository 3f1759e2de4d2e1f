/*
 * Lays out and draws text in the current font. PrepareText turns "#" into breaks, SplitLines cuts
 * at breaks and optionally wraps each line to a width, and LayOutAndDraw aligns every line and
 * draws it glyph by glyph through DrawChar, using either the font's sprite frames or its texture.
 * The lines live in one static buffer set that SplitText points into, so a split is valid only
 * until the next SplitLines call. Per-runtime TextState holds the font index and the alignments; a
 * default font is built when first needed.
 */
#include "graphics/text_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/game_runtime.h"
#include "code/conversions.h"
#include "graphics/colors.h"
#include "graphics/draw.h"
#include "graphics/sprite_drawing.h"
#include "graphics/textured_quads.h"
#include "resources/font.h"
#include "resources/sprite_list.h"

namespace hearth {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// Reused between calls: text functions never call back into game code, so one set
// of buffers serves every caller.
struct LayoutBuffers {
  std::string prepared;
  std::vector<TextLine> lines;
};

LayoutBuffers& Buffers() {
  static LayoutBuffers buffers;
  return buffers;
}

// "#" breaks the line; "\#" is a plain "#".
void PrepareText(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash not followed by "#" is kept: "Hi#there\#1" becomes "Hi", a break, then
    // "there#1".
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      out += '#';
      ++i;
    } else {
      out += c == '#' ? '\n' : c;
    }
  }
}

// A word runs up to and including the next space or hyphen, or to the line's end.
size_t WordEnd(std::string_view line, size_t from) {
  const size_t at = line.find_first_of(" -", from);
  return at == std::string_view::npos ? line.size() : at + 1;
}

// Greedy wrapping: the first word of a line is always taken, even when wider than width, and
// further words are added while the total stays within it. With width 50 and three 20-pixel words,
// the first line holds two (40) and the second holds the third.
void WrapLine(const CFont& font, std::string_view text, size_t start, size_t end, int width,
              std::vector<TextLine>& out) {
  const std::string_view line = text.substr(start, end - start);
  size_t pos = 0;
  while (pos < line.size()) {
    size_t stop = WordEnd(line, pos);
    int64_t w = font.TextWidth(line.substr(pos, stop - pos));
    // w < width means a first word exactly as wide as width gets no companions.
    while (w < width && stop < line.size()) {
      const size_t next = WordEnd(line, stop);
      const int64_t ww = font.TextWidth(line.substr(stop, next - stop));
      if (w + ww > width) break;
      w += ww;
      stop = next;
    }
    // Each entry is an offset into the whole prepared text plus a length; a trailing space stays
    // in the line.
    out.push_back({static_cast<uint32_t>(start + pos), static_cast<uint32_t>(stop - pos)});
    pos = stop;
  }
}

// A negative separation means the font's line height.
int LineStep(const CFont& font, int separation) { return separation < 0 ? font.LineHeight() : separation; }

// One character at (x, y) before its offset; characters outside the range only advance.
void DrawChar(const CFont& font, int c, double x, double y, double xscale, double yscale, double angle,
              bool gradient, const int64_t colors[4], double alpha) {
  // A character without a glyph draws nothing, but the caller still advances by GlyphAdvance.
  if (!font.HasGlyph(c)) return;
  const Glyph& g = font.GlyphOf(c);
  const double radians = angle * kRadians;
  // The glyph offset moves along the rotated baseline, scaled by xscale; at 90 degrees it moves up
  // (y decreases).
  const double px = x + xscale * g.offset * std::cos(radians), py = y - xscale * g.offset * std::sin(radians);
  if (font.Sprite() >= 0) {
    const CSprite* s = SpriteGet(font.Sprite());
    if (!s) return;
    // Frames count from the font's first character: with First() = 32, "A" (65) is frame 33.
    const int frame = c - font.First();
    if (!gradient) {
      DrawSpriteExt(*s, frame, px, py, xscale, yscale, angle, colors[0], alpha);
    } else {
      // With a gradient, the whole frame is drawn with four corner colours.
      DrawSpriteGeneral(*s, frame, 0, 0, s->Width(), s->Height(), px, py, xscale, yscale, angle, colors[0], colors[1],
                        colors[2], colors[3], alpha);
    }
    return;
  }
  // Texture fonts cut the glyph's rectangle from the font texture.
  DrawTextureGeneral(font.Texture(), colors[0], colors[1], colors[2], colors[3], g.x, g.y, g.width, g.height, px, py,
                     xscale, yscale, radians, alpha);
}

struct TextStyle {
  bool transformed = false;  // rounds where the plain forms truncate
  double xscale = 1, yscale = 1, angle = 0;
  bool gradient = false;
  int64_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
  double alpha = 1;
};

void LayOutAndDraw(std::string_view text, int separation, int width, double x, double y, const TextStyle& st) {
  const CFont& font = CurrentFont();
  const SplitText split = SplitLines(font, text, width);
  const int64_t n = static_cast<int64_t>(split.Count());
  const int64_t s = LineStep(font, separation);
  const TextState& ts = Text();
  const double radians = st.angle * kRadians;
  const double sn = std::sin(radians), cs = std::cos(radians);
  const bool plain = !st.transformed;

  if (plain) {
    // Plain text halves in integers: 3 lines with step 13 raise y by 39 / 2 = 19 for VAlign 1, and
    // by 39 for VAlign 2, which puts the bottom of the block at y.
    if (ts.VAlign == 1) y -= static_cast<double>((n * s) / 2);
    else if (ts.VAlign == 2) y -= static_cast<double>(n * s);
  } else {
    // Transformed text shifts along the rotated vertical by the scaled block height, rounded to
    // whole pixels.
    const double shift = static_cast<double>(n) * st.yscale * static_cast<double>(s);
    const double div = ts.VAlign == 1 ? 2.0 : 1.0;
    if (ts.VAlign == 1 || ts.VAlign == 2) {
      x -= RoundToInt64(shift * sn / div);
      y -= RoundToInt64(shift * cs / div);
    }
  }

  // The non-gradient forms colour all four corners with the drawing colour and use the drawing
  // alpha; the gradient forms use their own alpha.
  int64_t flat[4] = {DrawColorValue(), 0, 0, 0};
  flat[1] = flat[2] = flat[3] = flat[0];
  const double alpha = st.gradient ? st.alpha : DrawAlphaValue();
  for (size_t i = 0; i < split.Count(); ++i) {
    const std::string_view line = split.Line(i);
    const int64_t lineWidth = font.TextWidth(line);
    double dx = 0;
    if (plain) {
      // Integer halving again: a 45-pixel line centred gets dx = -22.
      if (ts.HAlign == 1) dx = static_cast<double>(-(lineWidth / 2));
      else if (ts.HAlign == 2) dx = static_cast<double>(-lineWidth);
    } else {
      if (ts.HAlign == 1) dx = static_cast<double>(-RoundToInt64(st.xscale * static_cast<double>(lineWidth) / 2));
      else if (ts.HAlign == 2) dx = static_cast<double>(-RoundToInt64(st.xscale * static_cast<double>(lineWidth)));
    }
    // The line's start is moved by dx along the rotated baseline.
    double cx = x + dx * cs, cy = y - dx * sn;
    int64_t p = 0;
    for (unsigned char c : line) {
      const int a = font.GlyphAdvance(c);
      if (st.gradient) {
        // Corner colours blend by pixel position across the line: on a 100-wide line, a glyph from
        // 20 to 30 gets fractions 0.2 and 0.3, c1 to c2 on top and c4 to c3 below. A zero width
        // divides by 1 instead.
        const double w = lineWidth != 0 ? static_cast<double>(lineWidth) : 1.0;
        const double from = static_cast<double>(p) / w, to = static_cast<double>(p + a) / w;
        const int64_t corners[4] = {MergeColor(st.c1, st.c2, from), MergeColor(st.c1, st.c2, to),
                                    MergeColor(st.c4, st.c3, to), MergeColor(st.c4, st.c3, from)};
        DrawChar(font, c, cx, cy, st.xscale, st.yscale, st.angle, true, corners, alpha);
      } else {
        DrawChar(font, c, cx, cy, st.xscale, st.yscale, st.angle, false, flat, alpha);
      }
      p += a;
      // The next glyph starts one scaled advance further along the baseline.
      cx += a * st.xscale * cs;
      cy -= a * st.xscale * sn;
    }
    // The next line moves one scaled step along the rotated vertical; unrotated, that is y += s ×
    // yscale.
    x += sn * st.yscale * static_cast<double>(s);
    y += cs * st.yscale * static_cast<double>(s);
  }
}

}  // namespace

TextState& Text() {
  return RuntimePart<TextState>();
}

namespace {

CFont& DefaultFont() {
  TextState& t = Text();
  if (!t.DefaultFont) {
    t.DefaultFont = std::make_unique<CFont>();
    // Built once per runtime and kept in TextState, covering characters 32 to 127.
    t.DefaultFont->CreateSystemFont("Arial", 12, false, false, 32, 127);
  }
  return *t.DefaultFont;
}

}  // namespace

void SetFont(int id) {
  if (FontExists(id)) {
    Text().FontIndex = id;
  } else {
    Text().FontIndex = -1;
    // An unknown id selects the default font and builds it now if needed.
    DefaultFont();
  }
}

// Values other than 1 or 2 become 0.
void SetHAlign(int a) { Text().HAlign = a == 1 || a == 2 ? a : 0; }
void SetVAlign(int a) { Text().VAlign = a == 1 || a == 2 ? a : 0; }

const CFont& CurrentFont() {
  if (const CFont* f = FontGet(Text().FontIndex)) return *f;
  return DefaultFont();
}

SplitText SplitLines(const CFont& font, std::string_view text, int width) {
  LayoutBuffers& b = Buffers();
  PrepareText(text, b.prepared);
  b.lines.clear();
  const std::string_view all = b.prepared;
  size_t start = 0;
  for (;;) {
    const size_t at = all.find_first_of("\r\n", start);
    const size_t end = at == std::string_view::npos ? all.size() : at;
    // Each break ends a line: text after the last one is a line only when there is some.
    if (at == std::string_view::npos && start == end) break;
    // A negative width means no wrapping, just one entry per break.
    if (width < 0) b.lines.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)});
    else WrapLine(font, all, start, end, width, b.lines);
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  // The result views the static buffers, which the next call overwrites.
  return {all, &b.lines};
}

int64_t StringWidth(std::string_view text, int width) {
  const CFont& font = CurrentFont();
  const SplitText split = SplitLines(font, text, width);
  // Starting at 1 gives empty text a width of 1.
  int64_t widest = 1;
  for (size_t i = 0; i < split.Count(); ++i) widest = std::max(widest, font.TextWidth(split.Line(i)));
  return widest;
}

int64_t StringHeight(std::string_view text, int separation, int width) {
  const CFont& font = CurrentFont();
  const int64_t n = static_cast<int64_t>(SplitLines(font, text, width).Count());
  // The first line counts at full height and each further line adds a step: 3 lines of height 16
  // with separation 20 give 16 + 40 = 56.
  if (n == 0) return 1;
  return font.LineHeight() + LineStep(font, separation) * (n - 1);
}

void DrawText(std::string_view text, int separation, int width, double x, double y) {
  // The default style is unscaled, unrotated and without a gradient, so the plain truncating
  // alignment applies.
  LayOutAndDraw(text, separation, width, x, y, TextStyle{});
}

void DrawTextColor(std::string_view text, int separation, int width, double x, double y, int64_t c1, int64_t c2,
                   int64_t c3, int64_t c4, double alpha) {
  LayOutAndDraw(text, separation, width, x, y, TextStyle{false, 1, 1, 0, true, c1, c2, c3, c4, alpha});
}

void DrawTextTransformed(std::string_view text, int separation, int width, double x, double y, double xscale,
                         double yscale, double angle) {
  LayOutAndDraw(text, separation, width, x, y, TextStyle{true, xscale, yscale, angle, false, 0, 0, 0, 0, 1});
}

void DrawTextTransformedColor(std::string_view text, int separation, int width, double x, double y, double xscale,
                              double yscale, double angle, int64_t c1, int64_t c2, int64_t c3, int64_t c4,
                              double alpha) {
  LayOutAndDraw(text, separation, width, x, y, TextStyle{true, xscale, yscale, angle, true, c1, c2, c3, c4, alpha});
}

}  // namespace hearth
