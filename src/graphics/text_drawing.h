#pragma once
// Text laid out in lines and drawn with the current font: "#" and line ends break
// lines, a width wraps them at spaces and hyphens, lines are aligned about the
// drawing point, and the colour forms shade each line with a four-corner gradient.
// Layout works in reused buffers: measuring and drawing allocate nothing once the
// buffers have grown to the longest text seen.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace hearth {

class CFont;

struct TextState {
  std::unique_ptr<CFont> DefaultFont;  // built on first need
  int FontIndex = -1;                  // -1: the default font
  int HAlign = 0;                      // fa_left, fa_center, fa_right
  int VAlign = 0;                      // fa_top, fa_middle, fa_bottom
};

TextState& Text();

void SetFont(int id);
void SetHAlign(int a);
void SetVAlign(int a);
// The font text is measured and drawn with: the set font, else the default font.
const CFont& CurrentFont();

struct TextLine {
  uint32_t start = 0, length = 0;  // into the prepared text
};

// The lines of a text; width < 0 means no wrapping. The views stay valid until the
// next call.
struct SplitText {
  std::string_view text;            // "#" already turned into line breaks
  const std::vector<TextLine>* lines = nullptr;
  size_t Count() const { return lines->size(); }
  std::string_view Line(size_t i) const { return text.substr((*lines)[i].start, (*lines)[i].length); }
};
SplitText SplitLines(const CFont& font, std::string_view text, int width);

int64_t StringWidth(std::string_view text, int width);
int64_t StringHeight(std::string_view text, int separation, int width);

// Colours are game colours (0xBBGGRR); angles in degrees.
void DrawText(std::string_view text, int separation, int width, double x, double y);
void DrawTextColor(std::string_view text, int separation, int width, double x, double y, int64_t c1,
                   int64_t c2, int64_t c3, int64_t c4, double alpha);
void DrawTextTransformed(std::string_view text, int separation, int width, double x, double y,
                         double xscale, double yscale, double angle);
void DrawTextTransformedColor(std::string_view text, int separation, int width, double x, double y,
                              double xscale, double yscale, double angle, int64_t c1, int64_t c2, int64_t c3,
                              int64_t c4, double alpha);

}  // namespace hearth
