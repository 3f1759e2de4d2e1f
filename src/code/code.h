#pragma once
// CCode: one piece of game code (a program or an expression), compiled once into a
// code tree and then executed any number of times.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

struct CompiledCode;

// A node of the code tree.
struct RToken {
  int32_t kind = -1;
  int32_t index = 0;     // function index, variable id or operator code
  int32_t owner = 0;     // the fixed owner of a kind 8 variable (or kind 7, see below)
  bool constantOwner = false;  // a kind 7 variable whose owner child is a real constant
  // Built only of real constants, plain stored variables and operators: evaluating it
  // has no side effects, so a fast real-only attempt may fall back to the full one.
  bool pure = false;
  int32_t position = 0;  // text position for run-time messages
  RValue value;          // constant nodes
  std::vector<RToken> children;
  // Where the variable was last found in its list; only a hint, checked on each use.
  mutable int32_t hint = -1;

  RToken() = default;
  RToken(RToken&& o) noexcept = default;
  RToken& operator=(RToken&& o) noexcept;
  RToken(const RToken&) = delete;
  RToken& operator=(const RToken&) = delete;
  // Trees can be far deeper than the machine stack allows for recursion: subtrees are
  // freed with a work list.
  ~RToken() {
    if (!children.empty()) ReleaseChildren();
  }
  void ReleaseChildren();
};

class CCode {
 public:
  CCode(std::string text, bool expression);
  ~CCode();
  CCode(const CCode&) = delete;
  CCode& operator=(const CCode&) = delete;

  bool Compile();

  int Kind() const { return kind_; }  // 1 program, 2 expression, 3 constant expression
  bool Compiled() const { return compiled_; }
  std::string_view Text() const { return text_; }
  const RToken& Root() const { return root_; }
  const RValue& Constant() const { return constant_; }
  // The instructions made from the tree, for programs and non-constant expressions.
  const CompiledCode& Instructions() const { return *instructions_; }

 private:
  int kind_;
  bool compiled_ = false;
  std::string text_;
  RToken root_;
  RValue constant_;
  std::unique_ptr<CompiledCode> instructions_;
};

}  // namespace hearth
