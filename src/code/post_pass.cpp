// Fourth compile phase: marks local variables, fixes the owner of variables written
// with a constant owner and folds operators whose operands are constants.
#include <unordered_set>

#include "code/compiler.h"
#include "code/error_report.h"
#include "code/operators.h"
#include "code/stack_guard.h"
#include "code/tokens.h"
#include "code/variables.h"

namespace hearth {

namespace {

constexpr double kNoOwner = -6;
constexpr double kLocalOwner = -7;

// Rewrites the tree bottom-up, so folding cascades: (1 + 2) * 3 first becomes 3 * 3 and then 9.
// The set of local ids is shared across the whole pass.
class PostPasser {
 public:
  explicit PostPasser(const CCode* code) : code_(code) {}

  bool Visit(RToken& node) {
    if (StackNearlyExhausted()) {
      RecordCodeError(code_, node.position, "Code is nested too deeply.");
      return false;
    }
    // Children go first so that a parent sees folded constants and fixed variables.
    for (RToken& child : node.children) {
      if (!Visit(child)) return false;
    }
    if (!Process(node)) return false;
    // Purity is judged after Process, so a node that was just folded counts as the Constant it has
    // become.
    MarkPure(node);
    return true;
  }

 private:
  // Only real constants, fixed variables with the owner values listed here, and unary or binary
  // nodes over pure children are pure. Calls and all other kinds are not pure.
  static void MarkPure(RToken& node) {
    switch (node.kind) {
      case tok::Constant: node.pure = node.value.IsReal(); break;
      case tok::FixedVariable:
        node.pure = node.owner == -7 || node.owner == -5 ||
                    ((node.owner == -6 || node.owner == -1) && node.index >= kFirstUserVariableId);
        break;
      case tok::Unary: node.pure = node.children[0].pure; break;
      case tok::Binary: node.pure = node.children[0].pure && node.children[1].pure; break;
      default: node.pure = false; break;
    }
  }

  bool Process(RToken& node) {
    switch (node.kind) {
      case tok::Var:
        // Ids are gathered in visiting order with no scoping, so only variables visited after the
        // var statement are marked local, and the marking lasts for the rest of the tree.
        for (const RToken& child : node.children) locals_.insert(child.index);
        return true;
      case tok::Variable: return FixVariable(node);
      case tok::Unary: {
        RToken& operand = node.children[0];
        if (operand.kind != tok::Constant) return true;
        if (!ApplyUnary(code_, operand.position, node.index, operand.value)) return false;
        // The operand is moved out first because it lives inside node's own children, which the
        // assignment then replaces. The folded node keeps the operand's position.
        RToken folded = std::move(operand);
        node = std::move(folded);
        return true;
      }
      case tok::Binary: {
        RToken& left = node.children[0];
        RToken& right = node.children[1];
        if (left.kind != tok::Constant || right.kind != tok::Constant) return true;
        // Errors point at the right operand, so "1 / 0" is reported at the 0.
        if (!ApplyBinary(code_, right.position, node.index, right.value, left.value)) return false;
        RValue result = std::move(left.value);
        node.ReleaseChildren();
        node.kind = tok::Constant;
        node.value = std::move(result);
        return true;
      }
      default: return true;
    }
  }

  // Acts only on variables whose owner is a constant. It switches the no-owner value to the local
  // owner when the id was declared with var.
  bool FixVariable(RToken& node) {
    RToken& owner = node.children[0];
    if (owner.kind != tok::Constant) return true;
    if (owner.value.IsReal() && owner.value.real == kNoOwner && locals_.count(node.index)) {
      owner.value.real = kLocalOwner;
    }
    // Indexed variables stay Variable nodes because their indices still need evaluating; only the
    // owner is recorded.
    if (node.children.size() != 1) {
      // Indexed: the owner still has its own node, but need not be evaluated.
      if (owner.value.IsReal()) {
        node.constantOwner = true;
        // The owner's real is rounded to an int, so an owner of -7.0 becomes -7.
        node.owner = RoundToInt32(owner.value.real);
      }
      return true;
    }
    if (owner.value.IsString()) {
      RecordCodeError(code_, owner.position, "Left hand side must be a real value.");
      return false;
    }
    // An unindexed variable with a real constant owner becomes FixedVariable, which carries its
    // owner directly.
    node.kind = tok::FixedVariable;
    node.owner = RoundToInt32(owner.value.real);
    return true;
  }

  const CCode* code_;
  std::unordered_set<int32_t> locals_;
};

}  // namespace

bool PostPass(const CCode* code, RToken& root) { return PostPasser(code).Visit(root); }

}  // namespace hearth
