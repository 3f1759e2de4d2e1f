/*
 * Tokenizes short texts and checks the token kinds, texts and positions, the error reported for an
 * unknown symbol, and how number literals are turned into values. Kinds runs Tokenize over a
 * throwaway CCode and keeps only each token's kind.
 */
#include <gtest/gtest.h>

#include "code/code.h"
#include "code/error_report.h"
#include "code/lexer.h"
#include "code/tokens.h"

namespace hearth {
namespace {

// Tokenize's return value is ignored here, so texts that fail still give their tokens up to the
// Error token.
std::vector<int32_t> Kinds(const std::string& text) {
  std::vector<RToken1> tokens;
  CCode code(text, false);
  Tokenize(&code, text, tokens);
  std::vector<int32_t> kinds;
  for (const auto& t : tokens) kinds.push_back(t.kind);
  return kinds;
}

TEST(Lexer, TokenKinds) {
  struct Case {
    const char* text;
    std::vector<int32_t> kinds;
  };
  const Case cases[] = {
      {"a:=b", {tok::Name, tok::Assign, tok::Name, tok::End}},
      {"a=b", {tok::Name, tok::Assign, tok::Name, tok::End}},
      {"a==b", {tok::Name, tok::Equal, tok::Name, tok::End}},
      {"x<>y x!=y", {tok::Name, tok::NotEqual, tok::Name, tok::Name, tok::NotEqual, tok::Name, tok::End}},
      {"x<<=1", {tok::Name, tok::ShiftLeft, tok::Assign, tok::Number, tok::End}},
      {"If if", {tok::Name, tok::If, tok::End}},
      {"a // comment", {tok::Name, tok::End}},
      {"/*/ x", {tok::Name, tok::End}},
      {"/* a */ b /* unclosed", {tok::Name, tok::End}},
      {".5 a.b 3.x", {tok::Number, tok::Name, tok::Dot, tok::Name, tok::Number, tok::Name, tok::End}},
      {"12abc", {tok::Number, tok::Name, tok::End}},
      {"$G", {tok::Number, tok::Name, tok::End}},
      {"'a\"b' \"c'd\"", {tok::String, tok::String, tok::End}},
      {"a\t\fb", {tok::Name, tok::Name, tok::End}},
      {"{ } begin end && || ^^ and or xor not div mod",
       {tok::Begin, tok::EndKw, tok::Begin, tok::EndKw, tok::And, tok::Or, tok::Xor, tok::And, tok::Or, tok::Xor,
        tok::Not, tok::Div, tok::Mod, tok::End}},
      {"+= -= *= /= |= &= ^= ~ ^ | &",
       {tok::AddAssign, tok::SubAssign, tok::MulAssign, tok::DivAssign, tok::OrAssign, tok::AndAssign,
        tok::XorAssign, tok::BitNot, tok::BitXor, tok::BitOr, tok::BitAnd, tok::End}},
      {"a # b", {tok::Name, tok::Error}},
      {"a \xA0", {tok::Name, tok::Error}},
  };
  for (const Case& c : cases) EXPECT_EQ(Kinds(c.text), c.kinds) << c.text;
}

TEST(Lexer, TextsAndPositions) {
  std::vector<RToken1> tokens;
  // Positions are 1-based: the opening quote is the third character, so its position is 3, and x
  // is the tenth.
  const std::string text = "  'it\"s' x\r\n\"open";
  CCode code(text, false);
  ASSERT_TRUE(Tokenize(&code, text, tokens));
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].text, "it\"s");
  EXPECT_EQ(tokens[0].position, 3);  // the opening quote
  EXPECT_EQ(tokens[1].position, 10);
  EXPECT_EQ(tokens[2].text, "open");  // an unclosed string runs to the end
  EXPECT_EQ(tokens[3].kind, tok::End);
  // The End token sits one past the last character, at size + 1.
  EXPECT_EQ(tokens[3].position, static_cast<int32_t>(text.size()) + 1);
}

TEST(Lexer, ErrorTokenIsReportedAtItsPosition) {
  EXPECT_EQ(Kinds("a @"), (std::vector<int32_t>{tok::Name, tok::Error}));
  // The message gives the symbol's 1-based position: 3 for @ in "a @".
  EXPECT_NE(ErrorText().find("at position 3: Unexpected symbol."), std::string::npos) << ErrorText();
}

TEST(Lexer, NumberValues) {
  struct Case {
    const char* text;
    double value;
  };
  // In "1.2.3", digits after a second point still extend the fraction, giving 1.23. A bare $ is 0,
  // and hex digits after $ may be upper or lower case, so $10 is 16 and $1f is 31. A trailing
  // point, as in "3.", leaves the value whole.
  const Case cases[] = {{"12", 12},   {"1.2.3", 1.23}, {"$", 0},     {".5", 0.5},      {"$10", 16},
                        {"$1F", 31},  {"$1f", 31},     {"3.", 3},    {"0.25", 0.25},   {"$ff", 255}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace hearth
