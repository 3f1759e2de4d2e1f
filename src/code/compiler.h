#pragma once
// The compile phases after the lexer: resolution of names, the parser and the
// post-pass (locals, fixed owners, constant folding).

#include <vector>

#include "code/code.h"
#include "code/lexer.h"

namespace hearth {

struct RToken2 {
  int32_t kind = 0;
  int32_t index = 0;
  RValue value;
  int32_t position = 0;
};

bool ResolveTokens(const CCode* code, const std::vector<RToken1>& in, std::vector<RToken2>& out);
bool ParseProgram(const CCode* code, const std::vector<RToken2>& tokens, RToken& root);
bool ParseExpression(const CCode* code, const std::vector<RToken2>& tokens, RToken& root);
bool PostPass(const CCode* code, RToken& root);

}  // namespace hearth
