/*
 * Reads a subset of rich text into paragraphs of formatted runs, or splits plain text into one
 * paragraph per line. Reader walks the text once with a stack of Format values: "{" pushes a copy
 * of the top and "}" pops it, so formatting set in a group ends with it. Control words change the
 * top Format or, inside font and colour tables, fill the font names and the colour list that \cf
 * indexes. Text goes to Append, which extends the last run while its formatting matches.
 */
#include "dialogs/rich_text.h"

#include <cctype>
#include <cstdlib>

namespace hearth {

namespace {

struct Format {
  int32_t font = 0;
  double points = 12;
  bool bold = false, italic = false, underline = false;
  // Index into the colour table; 0, an index past its end, or an entry with no colour set all draw
  // as colour 0.
  int32_t colorIndex = 0;
  RichAlign align = RichAlign::Left;
  // What the group holds: its text is the document's, or names a font, or is skipped.
  enum Destination { Text, FontTable, ColorTable, Skip } destination = Text;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  RichDocument Read() {
    doc_.paragraphs.emplace_back();
    stack_.push_back(Format{});
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '{') {
        ++pos_;
        stack_.push_back(stack_.back());
        starting_ = true;
        continue;
      }
      if (c == '}') {
        ++pos_;
        EndGroup();
        // Closing the outermost group ends reading; anything after it is ignored.
        if (stack_.empty()) break;
        continue;
      }
      if (c == '\\') {
        ControlWord();
        starting_ = false;
        continue;
      }
      starting_ = false;
      ++pos_;
      // Raw line breaks carry no meaning here; only \par, \line or a backslash before a line break
      // start a paragraph.
      if (c == '\r' || c == '\n') continue;
      Character(c);
    }
    // A trailing empty paragraph comes from the last \par; it is not a line of its own.
    if (doc_.paragraphs.size() > 1 && doc_.paragraphs.back().runs.empty()) doc_.paragraphs.pop_back();
    return std::move(doc_);
  }

 private:
  Format& F() { return stack_.back(); }

  void EndGroup() {
    // A name still pending when its table group closes is named here, for a last name that lacks
    // ";".
    if (F().destination == Format::FontTable && !fontName_.empty()) NameFont();
    stack_.pop_back();
  }

  void NameFont() {
    std::string name = fontName_;
    fontName_.clear();
    while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
    const auto at = static_cast<size_t>(fontNumber_);
    // Font numbers outside 0 to 4096 are dropped; gaps below a number are filled with empty names.
    if (fontNumber_ < 0 || fontNumber_ > 4096) return;
    if (doc_.fonts.size() <= at) doc_.fonts.resize(at + 1);
    doc_.fonts[at] = name;
  }

  void Character(char c) {
    switch (F().destination) {
      case Format::Text: Append(std::string(1, c)); break;
      case Format::FontTable:
        if (c == ';') {
          NameFont();
        } else {
          fontName_ += c;
        }
        break;
      case Format::ColorTable:
        if (c == ';') {
          // Each ";" closes one entry; one with no \red, \green or \blue, such as a leading ";",
          // becomes -1, and \red255\green128\blue0; packs to 0x0080FF.
          colors_.push_back(colorSet_ ? (red_ | green_ << 8 | blue_ << 16) : -1);
          red_ = green_ = blue_ = 0;
          colorSet_ = false;
        }
        break;
      case Format::Skip: break;
    }
  }

  void Append(const std::string& text) {
    if (F().destination != Format::Text) return;
    RichParagraph& p = doc_.paragraphs.back();
    p.align = F().align;
    const Format& f = F();
    const int32_t color =
        f.colorIndex > 0 && f.colorIndex < static_cast<int32_t>(colors_.size()) && colors_[f.colorIndex] >= 0
            ? colors_[f.colorIndex]
            : 0;
    if (!p.runs.empty()) {
      RichRun& last = p.runs.back();
      if (last.font == f.font && last.points == f.points && last.bold == f.bold && last.italic == f.italic &&
          last.underline == f.underline && last.color == color) {
        last.text += text;
        return;
      }
    }
    p.runs.push_back(RichRun{text, f.font, f.points, f.bold, f.italic, f.underline, color});
  }

  void ControlWord() {
    ++pos_;  // the backslash
    if (pos_ >= s_.size()) return;
    const char c = s_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      // \'hh is one byte in hex, passed through Character so it lands in whichever destination is
      // active.
      if (c == '\'' && pos_ + 2 <= s_.size()) {
        const std::string hex(s_.substr(pos_, 2));
        pos_ += 2;
        Character(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
      } else if (c == '*') {
        // Text inside a \* group is dropped until the group closes.
        F().destination = Format::Skip;
      } else if (c == '\\' || c == '{' || c == '}') {
        Character(c);
      } else if (c == '~') {
        Character(' ');
      } else if (c == '\n' || c == '\r') {
        Paragraph();
      }
      return;
    }
    const size_t start = pos_;
    while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    const std::string word(s_.substr(start, pos_ - start));
    bool hasValue = false;
    long value = 0;
    const size_t numberStart = pos_;
    // A parameter is an optional minus and digits: "\fs24 " reads word fs with value 24, and the
    // single space after it is consumed.
    if (pos_ < s_.size() && (s_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(s_[pos_])))) {
      ++pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      value = std::strtol(std::string(s_.substr(numberStart, pos_ - numberStart)).c_str(), nullptr, 10);
      hasValue = true;
    }
    if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    Apply(word, hasValue, value);
  }

  void Paragraph() {
    if (F().destination != Format::Text) return;
    doc_.paragraphs.back().align = F().align;
    doc_.paragraphs.emplace_back();
    doc_.paragraphs.back().align = F().align;
  }

  void Apply(const std::string& w, bool hasValue, long v) {
    Format& f = F();
    // A word without a value or with a non-zero one turns a switch on, so \b turns bold on and \b0
    // turns it off.
    const bool on = !hasValue || v != 0;
    // Read clears starting_ only after ControlWord returns, so the group's first word still sees
    // it set; a later \fonttbl in the same group opens no table.
    if (starting_ && (w == "fonttbl")) {
      f.destination = Format::FontTable;
    } else if (starting_ && w == "colortbl") {
      f.destination = Format::ColorTable;
    } else if (starting_ && (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" ||
                             w == "object" || w == "listtable" || w == "listoverridetable")) {
      f.destination = Format::Skip;
    } else if (w == "par" || w == "line") {
      Paragraph();
    } else if (w == "tab") {
      Append("\t");
    } else if (w == "f") {
      if (f.destination == Format::FontTable) {
        if (!fontName_.empty()) NameFont();
        fontNumber_ = static_cast<int32_t>(v);
      } else {
        f.font = static_cast<int32_t>(v);
      }
    } else if (w == "fs") {
      // \fs is in half points, so \fs24 gives 12 points; zero or negative sizes are ignored.
      if (v > 0) f.points = static_cast<double>(v) / 2.0;
    } else if (w == "b") {
      f.bold = on;
    } else if (w == "i") {
      f.italic = on;
    } else if (w == "ul") {
      f.underline = on;
    } else if (w == "ulnone") {
      f.underline = false;
    } else if (w == "plain") {
      f.bold = f.italic = f.underline = false;
      f.points = 12;
      f.font = 0;
      f.colorIndex = 0;
    } else if (w == "cf") {
      f.colorIndex = static_cast<int32_t>(v);
    } else if (w == "red" || w == "green" || w == "blue") {
      const int32_t c = static_cast<int32_t>(v) & 0xFF;
      (w == "red" ? red_ : w == "green" ? green_ : blue_) = c;
      colorSet_ = true;
    } else if (w == "pard") {
      f.align = RichAlign::Left;
    } else if (w == "ql") {
      f.align = RichAlign::Left;
    } else if (w == "qc") {
      f.align = RichAlign::Center;
    } else if (w == "qr") {
      f.align = RichAlign::Right;
    } else if (w == "qj") {
      f.align = RichAlign::Justify;
    } else if (w == "uc") {
      skipCount_ = hasValue ? static_cast<int>(v) : 1;
    } else if (w == "u" && hasValue) {
      // A Unicode character: Latin-1 ones are kept, others become "?"; the fallback
      // characters that follow are skipped.
      const long code = v < 0 ? v + 65536 : v;
      Character(code < 256 ? static_cast<char>(code) : '?');
      SkipFallback();
    } else if (w == "emdash" || w == "endash") {
      Character('-');
    } else if (w == "bullet") {
      Character(static_cast<char>(0x95));
    } else if (w == "lquote" || w == "rquote") {
      Character('\'');
    } else if (w == "ldblquote" || w == "rdblquote") {
      Character('"');
    }
    // Other control words do not change what is shown here.
  }

  void SkipFallback() {
    // A \'hh fallback takes four characters but counts as one; a brace or another control word
    // ends the skipping early.
    for (int n = 0; n < skipCount_ && pos_ < s_.size(); ++n) {
      if (s_[pos_] == '\\' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
        pos_ += 4;
      } else if (s_[pos_] == '{' || s_[pos_] == '}' || s_[pos_] == '\\') {
        break;
      } else {
        ++pos_;
      }
    }
  }

  // The view is not owned: the text must outlive the Reader, as it does within ReadRichText.
  std::string_view s_;
  size_t pos_ = 0;
  std::vector<Format> stack_;
  RichDocument doc_;
  bool starting_ = false;  // right after "{": a destination word may follow
  // Name text gathered in the font table until ";", the next \f or the group's end names it at
  // fontNumber_.
  std::string fontName_;
  int32_t fontNumber_ = 0;
  std::vector<int32_t> colors_;
  int32_t red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
  int skipCount_ = 1;
};

}  // namespace

std::string RichDocument::PlainText() const {
  std::string out;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    // Paragraphs are joined by "\n" with none after the last.
    if (i > 0) out += '\n';
    for (const RichRun& r : paragraphs[i].runs) out += r.text;
  }
  return out;
}

bool LooksLikeRichText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return text.substr(i, 5) == "{\\rtf";
}

RichDocument ReadRichText(std::string_view text) {
  if (LooksLikeRichText(text)) return Reader(text).Read();
  RichDocument doc;
  size_t start = 0;
  // The <= lets the text after the last "\n" form a paragraph, and makes empty text one empty
  // paragraph.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // One "\r" before each "\n" is dropped, so CRLF text reads the same as LF text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    RichParagraph p;
    if (!line.empty()) p.runs.push_back(RichRun{std::string(line)});
    doc.paragraphs.push_back(std::move(p));
    start = end + 1;
  }
  // As in the rich reader, a final newline adds no paragraph: "a\nb\n" gives two.
  if (doc.paragraphs.size() > 1 && doc.paragraphs.back().runs.empty()) doc.paragraphs.pop_back();
  return doc;
}

}  // namespace hearth
