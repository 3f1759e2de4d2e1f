/*
 * Turns source text into tokens and number tokens into values. NextToken skips bytes up to 32 and
 * both comment forms, then reads one name or keyword, number, quoted string, two-character symbol
 * or one-character symbol. Tokenize calls it again and again into a vector until the End token,
 * stopping with a recorded error at the first byte no rule accepts. NumberValue reads a number
 * token's text as hexadecimal after '$', else as a decimal.
 */
#include "code/lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "code/error_report.h"
#include "code/tokens.h"

namespace hearth {

namespace {

// Pairs a spelling with its token code; for two-character symbols only text[0] and text[1] are
// compared.
struct Word {
  const char* text;
  int32_t code;
};

// A name matches a word only when equal as a whole, so keywords are case-sensitive: "If" stays a
// Name.
constexpr Word kWords[] = {
    {"begin", tok::Begin}, {"end", tok::EndKw},    {"if", tok::If},          {"then", tok::Then},
    {"else", tok::Else},   {"while", tok::While},  {"do", tok::Do},          {"for", tok::For},
    {"until", tok::Until}, {"repeat", tok::Repeat}, {"exit", tok::Exit},     {"break", tok::Break},
    {"continue", tok::Continue}, {"with", tok::With}, {"return", tok::Return}, {"switch", tok::Switch},
    {"case", tok::Case},   {"default", tok::Default}, {"var", tok::Var},     {"globalvar", tok::GlobalVar},
    {"and", tok::And},     {"or", tok::Or},        {"not", tok::Not},        {"div", tok::Div},
    {"mod", tok::Mod},     {"xor", tok::Xor},
};

// These are tried before the one-character table, so "<=" wins over "<"; "!=" and "<>" both give
// NotEqual.
constexpr Word kTwoCharSymbols[] = {
    {":=", tok::Assign},    {"+=", tok::AddAssign}, {"-=", tok::SubAssign}, {"*=", tok::MulAssign},
    {"/=", tok::DivAssign}, {"&&", tok::And},       {"||", tok::Or},        {"<=", tok::LessEqual},
    {"==", tok::Equal},     {"!=", tok::NotEqual},  {"<>", tok::NotEqual},  {">=", tok::GreaterEqual},
    {"|=", tok::OrAssign},  {"&=", tok::AndAssign}, {"^=", tok::XorAssign}, {"<<", tok::ShiftLeft},
    {">>", tok::ShiftRight}, {"^^", tok::Xor},
};

// Indexed by ASCII code; every entry not set stays tok::Error, which NextToken reports as an
// unknown symbol.
constexpr std::array<int32_t, 128> OneCharSymbols() {
  std::array<int32_t, 128> t{};
  for (auto& v : t) v = tok::Error;
  t['!'] = tok::Not;
  t['&'] = tok::BitAnd;
  t['('] = tok::LParen;
  t[')'] = tok::RParen;
  t['*'] = tok::Times;
  t['+'] = tok::Plus;
  t[','] = tok::Comma;
  t['-'] = tok::Minus;
  t['.'] = tok::Dot;
  t['/'] = tok::Divide;
  t[':'] = tok::Colon;
  t[';'] = tok::Semicolon;
  t['<'] = tok::Less;
  t['='] = tok::Assign;
  t['>'] = tok::Greater;
  t['['] = tok::LBracket;
  t[']'] = tok::RBracket;
  t['^'] = tok::BitXor;
  t['{'] = tok::Begin;
  t['|'] = tok::BitOr;
  t['}'] = tok::EndKw;
  t['~'] = tok::BitNot;
  return t;
}
constexpr auto kOneCharSymbols = OneCharSymbols();

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads one token at index i (0-based) of text; n is the length without padding, so
// that looking one or two characters ahead never leaves the text.
void NextToken(std::string_view text, size_t& i, RToken1& t) {
  const size_t n = text.size();
  // Past the end it gives a space, so looking ahead needs no bounds check.
  auto at = [&](size_t k) -> char { return k < n ? text[k] : ' '; };
  for (;;) {
    while (i < n && static_cast<unsigned char>(text[i]) <= 32) ++i;
    // Positions are 1-based: the first character is position 1.
    t.position = static_cast<int32_t>(i + 1);
    t.text.clear();
    if (i >= n) {
      t.kind = tok::End;
      return;
    }
    if (text[i] == '/' && at(i + 1) == '/') {
      while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
      // Steps past the line break; when the comment ends the text, i becomes n + 1, still at or
      // past n, so the next pass returns End.
      ++i;
      continue;
    }
    if (text[i] == '/' && at(i + 1) == '*') {
      size_t k = i;
      while (k + 1 < n && !(text[k] == '*' && text[k + 1] == '/')) ++k;
      i = k + 1 < n ? k + 2 : n + 1;
      continue;
    }
    break;
  }
  const size_t start = i;
  const char c = text[i];
  if (IsLetter(c)) {
    while (i < n && (IsLetter(text[i]) || IsDigit(text[i]))) ++i;
    t.text.assign(text.substr(start, i - start));
    t.kind = tok::Name;
    for (const Word& w : kWords) {
      if (t.text == w.text) {
        t.kind = w.code;
        break;
      }
    }
    return;
  }
  // A dot starts a number only before a digit, else it is Dot; the run may hold several dots,
  // which NumberValue accepts.
  if (IsDigit(c) || c == '$' || (c == '.' && IsDigit(at(i + 1)))) {
    if (c == '$') {
      ++i;
      while (i < n && IsHexDigit(text[i])) ++i;
    } else {
      while (i < n && (IsDigit(text[i]) || text[i] == '.')) ++i;
    }
    t.text.assign(text.substr(start, i - start));
    t.kind = tok::Number;
    return;
  }
  if (c == '"' || c == '\'') {
    // No escapes: the string ends at the next quote of the same kind; without one it takes the
    // rest of the text.
    size_t close = text.find(c, i + 1);
    if (close == std::string_view::npos) {
      t.text.assign(text.substr(i + 1));
      i = n;
    } else {
      t.text.assign(text.substr(i + 1, close - i - 1));
      i = close + 1;
    }
    t.kind = tok::String;
    return;
  }
  if (i + 1 < n) {
    for (const Word& w : kTwoCharSymbols) {
      if (text[i] == w.text[0] && text[i + 1] == w.text[1]) {
        t.kind = w.code;
        t.text.assign(text.substr(i, 2));
        i += 2;
        return;
      }
    }
  }
  const unsigned char u = static_cast<unsigned char>(c);
  // Bytes of 128 and above always give an error.
  if (u < 128 && kOneCharSymbols[u] != tok::Error) {
    t.kind = kOneCharSymbols[u];
    t.text.assign(1, c);
    ++i;
    return;
  }
  // i is not advanced; Tokenize stops at the first error, so this cannot loop.
  t.kind = tok::Error;
}

}  // namespace

bool Tokenize(const CCode* code, std::string_view text, std::vector<RToken1>& tokens) {
  // The flag is cleared first so that a later check sees only errors of this run.
  CodeErrorFlag() = false;
  tokens.clear();
  size_t i = 0;
  for (;;) {
    // The End token is kept as the vector's last element.
    tokens.emplace_back();
    RToken1& t = tokens.back();
    NextToken(text, i, t);
    if (t.kind == tok::End) return true;
    if (t.kind == tok::Error) {
      RecordCodeError(code, t.position, "Unexpected symbol.");
      return false;
    }
  }
}

double NumberValue(std::string_view text) {
  // Hex digits accumulate in a double: "$1F" is 1 * 16 + 15 = 31; a lone "$" is 0.
  if (!text.empty() && text[0] == '$') {
    double value = 0;
    for (char c : text.substr(1)) {
      if (c >= 'a' && c <= 'f') {
        value = value * 16 + (c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value = value * 16 + (c - 'A' + 10);
      } else if (IsDigit(c)) {
        value = value * 16 + (c - '0');
      }
    }
    return value;
  }
  // Decimal literals are read correctly rounded (so 0.75 is exactly 0.75 and 0.3 is the
  // double nearest to 0.3); every dot after the first is ignored, so 1.2.3 is 1.23.
  std::string digits;
  digits.reserve(text.size() + 1);
  bool dot = false;
  for (char c : text) {
    if (c == '.') {
      if (!dot) digits += '.';
      dot = true;
    } else if (IsDigit(c)) {
      digits += c;
    }
  }
  // An empty or dot-only run of digits is 0.
  if (digits.empty() || digits == ".") return 0;
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large for a double, or so small that it is 0.
    const std::string_view whole = std::string_view(digits).substr(0, digits.find('.'));
    // A nonzero integer part means the value overflowed, giving HUGE_VAL; otherwise it underflowed
    // to 0.
    return whole.find_first_not_of('0') != std::string_view::npos ? HUGE_VAL : 0.0;
  }
  return value;
}

}  // namespace hearth
