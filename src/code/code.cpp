/*
 * Compiles a piece of code through lexing, name resolution, parsing, a post-pass and instruction
 * generation, and frees code trees without recursion. Compile stops at the first phase that fails.
 * Only when every phase succeeds does it keep the tree and instructions and mark the code
 * compiled. An expression whose root folded to a constant becomes kind 3 and keeps that value.
 */
#include "code/code.h"

#include "code/compiler.h"
#include "code/error_report.h"
#include "code/instructions.h"
#include "code/tokens.h"

namespace hearth {

RToken& RToken::operator=(RToken&& o) noexcept {
  if (this != &o) {
    // The old subtree is taken out first and released iteratively once the new fields are in
    // place.
    std::vector<RToken> old = std::move(children);
    kind = o.kind;
    index = o.index;
    owner = o.owner;
    constantOwner = o.constantOwner;
    pure = o.pure;
    position = o.position;
    value = std::move(o.value);
    children = std::move(o.children);
    hint = o.hint;
    // old may be part of o's subtree only if o was our own descendant, which moves
    // never do; it is freed here without recursion.
    for (RToken& c : old) c.ReleaseChildren();
  }
  return *this;
}

// Each popped node hands its children to the work list before it is destroyed, so every destructor
// sees an empty child list and the stack stays flat however deep the tree.
void RToken::ReleaseChildren() {
  std::vector<RToken> pending = std::move(children);
  children.clear();
  while (!pending.empty()) {
    std::vector<RToken> grand = std::move(pending.back().children);
    pending.back().children.clear();
    pending.pop_back();
    for (RToken& g : grand) pending.push_back(std::move(g));
  }
}

CCode::CCode(std::string text, bool expression) : kind_(expression ? 2 : 1), text_(std::move(text)) {}

CCode::~CCode() = default;

bool CCode::Compile() {
  if (compiled_) {
    CodeErrorFlag() = false;  // this message must not be lost behind an older one
    RecordCodeError(this, 0, "Internal Error: Recompiling compiled code.");
    return false;
  }
  std::vector<RToken1> tokens;
  if (!Tokenize(this, text_, tokens)) return false;
  std::vector<RToken2> resolved;
  if (!ResolveTokens(this, tokens, resolved)) return false;
  // The raw tokens are not read after resolution, so their memory is freed before parsing.
  tokens.clear();
  RToken root;
  const bool parsed = kind_ == 1 ? ParseProgram(this, resolved, root) : ParseExpression(this, resolved, root);
  if (!parsed || !PostPass(this, root)) return false;
  auto instructions = std::make_unique<CompiledCode>();
  if (!CompileInstructions(this, root, kind_ == 2, *instructions)) return false;
  // These are stored only after every phase succeeded, so a failed compile leaves compiled_ false
  // and the earlier members untouched.
  instructions_ = std::move(instructions);
  root_ = std::move(root);
  compiled_ = true;
  // Kind 3 marks a constant expression; Constant() then holds the folded value.
  if (kind_ == 2 && root_.kind == tok::Constant) {
    constant_ = root_.value;
    kind_ = 3;
  }
  return true;
}

}  // namespace hearth
