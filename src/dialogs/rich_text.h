#pragma once
// A reader for the rich text the game information and text splash screens are stored
// in: fonts, sizes, bold, italic, underline, colours, alignment and paragraphs. Other
// control words are skipped, as are groups the reader does not know ("\*" groups,
// pictures, style sheets, document information).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

enum class RichAlign { Left = 0, Center = 1, Right = 2, Justify = 3 };

struct RichRun {
  std::string text;  // 8-bit text in the document's code page
  int32_t font = 0;  // index into RichDocument::fonts
  double points = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int32_t color = 0;  // 0xBBGGRR
};

struct RichParagraph {
  RichAlign align = RichAlign::Left;
  std::vector<RichRun> runs;
};

struct RichDocument {
  std::vector<std::string> fonts;  // names by font number; "" where a number is unused
  std::vector<RichParagraph> paragraphs;
  // The text without formatting: paragraphs joined by "\n".
  std::string PlainText() const;
};

// True when the text starts as rich text does ("{\rtf").
bool LooksLikeRichText(std::string_view text);
// Rich text is read as such; anything else becomes one paragraph per line in the
// default font (12 points, black). A rich text cut short keeps what was read.
RichDocument ReadRichText(std::string_view text);

}  // namespace hearth
