#pragma once
// The first compile phase: code text to tokens with kind codes and positions.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

class CCode;

struct RToken1 {
  int32_t kind = 0;
  std::string text;
  int32_t position = 0;  // 1-based byte position of the first character
};

// Fills tokens, ending with the end token; records "Unexpected symbol." and returns
// false at a character that starts no token.
bool Tokenize(const CCode* code, std::string_view text, std::vector<RToken1>& tokens);
double NumberValue(std::string_view text);

}  // namespace hearth
