// Third compile phase: a recursive-descent parser from resolved tokens to the code
// tree. Every routine starts at the current token and leaves the index after the last
// token it used; the first error ends the parse.
#include "code/compiler.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/stack_guard.h"
#include "code/tokens.h"
#include "code/variables.h"

namespace hearth {

namespace {

constexpr const char* kTooDeep = "Code is nested too deeply.";

// Holds a reference to the resolved tokens and an index p_ into them. Each rule advances p_ past
// what it used and fills the RToken it is given in place.
class Parser {
 public:
  Parser(const CCode* code, const std::vector<RToken2>& tokens) : code_(code), t_(tokens) {}

  // Accepts three shapes. An empty token list becomes EmptyProgram. A program starting with { must
  // be exactly one block, and anything after its closing } is an error. Anything else becomes a
  // Block of top-level statements.
  bool Program(RToken& root) {
    root.position = Cur().position;
    if (Cur().kind == tok::End) {
      root.kind = tok::EmptyProgram;
      return true;
    }
    if (Cur().kind == tok::Begin) {
      if (!Statement(root)) return false;
      if (Cur().kind != tok::End) return Fail("Program ends before end of the code.");
      return true;
    }
    root.kind = tok::Block;
    while (Cur().kind != tok::End) {
      root.children.emplace_back();
      if (!Statement(root.children.back())) return false;
    }
    return true;
  }

  // An empty expression parses as the constant 0 rather than failing.
  bool ExpressionRoot(RToken& root) {
    if (Cur().kind == tok::End) {
      root.kind = tok::Constant;
      root.position = Cur().position;
      root.value = RValue(0.0);
      return true;
    }
    return Expression(root);
  }

 private:
  // Clamps to the last token, which is the end token, so reading past the end keeps returning End
  // and every loop that watches for End stops. This relies on the token list being non-empty.
  const RToken2& Cur() const { return t_[p_ < t_.size() ? p_ : t_.size() - 1]; }
  const RToken2& Next() const { return t_[p_ + 1 < t_.size() ? p_ + 1 : t_.size() - 1]; }
  bool Fail(const std::string& message) { return FailAt(Cur().position, message); }
  bool FailAt(int32_t position, const std::string& message) {
    RecordCodeError(code_, position, message);
    return false;
  }
  // Consumes the token only when it has the expected kind. Otherwise it reports the message at the
  // current token.
  bool Expect(int32_t kind, const char* message) {
    if (Cur().kind != kind) return Fail(message);
    ++p_;
    return true;
  }

  // Statements up to the closing }, which is consumed; appended to node's children.
  bool StatementsUntilEnd(RToken& node) {
    // End is the end of the token list, while EndKw is the closing }. Reaching End first means the
    // brace was never closed.
    while (Cur().kind != tok::EndKw) {
      if (Cur().kind == tok::End) return Fail("Symbol } expected.");
      node.children.emplace_back();
      if (!Statement(node.children.back())) return false;
    }
    ++p_;
    return true;
  }

  bool Statement(RToken& node) {
    // Statement and Operand both check remaining stack, because deep nesting recurses through
    // either one.
    if (StackNearlyExhausted()) return Fail(kTooDeep);
    if (!StatementBody(node)) return false;
    while (Cur().kind == tok::Semicolon) ++p_;
    return true;
  }

  // Keyword statements take the position of the token after the keyword.
  void StartKeyword(RToken& node) {
    // For "while x", the node's position becomes that of x, not of the keyword.
    node.kind = Cur().kind;
    ++p_;
    node.position = Cur().position;
  }

  bool StatementBody(RToken& node) {
    node.position = Cur().position;
    switch (Cur().kind) {
      // A call on its own is a statement; its result is simply not used.
      case tok::Function: return Call(node);
      case tok::Begin: {
        ++p_;
        node.kind = tok::Block;
        // The block takes the position of the first token inside the braces.
        node.position = Cur().position;
        return StatementsUntilEnd(node);
      }
      case tok::If: {
        StartKeyword(node);
        node.children.resize(2);
        if (!Expression(node.children[0])) return false;
        // then, and do below, are optional.
        if (Cur().kind == tok::Then) ++p_;
        if (!Statement(node.children[1])) return false;
        if (Cur().kind == tok::Else) {
          ++p_;
          // The else branch becomes a third child; without it an if has two.
          node.children.emplace_back();
          if (!Statement(node.children[2])) return false;
        }
        return true;
      }
      case tok::While:
      // with has the same condition-and-body shape as while.
      case tok::With: {
        StartKeyword(node);
        node.children.resize(2);
        if (!Expression(node.children[0])) return false;
        if (Cur().kind == tok::Do) ++p_;
        return Statement(node.children[1]);
      }
      case tok::Do: {
        StartKeyword(node);
        node.children.resize(2);
        if (!Statement(node.children[0])) return false;
        if (!Expect(tok::Until, "Keyword until expected.")) return false;
        return Expression(node.children[1]);
      }
      case tok::For: {
        StartKeyword(node);
        // Four children: initial statement, condition, step statement and body. For example "for
        // (i = 0; i < 3; i += 1) s += i". The semicolons inside the parentheses are optional.
        node.children.resize(4);
        if (!Expect(tok::LParen, "Symbol ( expected.")) return false;
        if (!Statement(node.children[0])) return false;
        if (Cur().kind == tok::Semicolon) ++p_;
        if (!Expression(node.children[1])) return false;
        if (Cur().kind == tok::Semicolon) ++p_;
        if (!Statement(node.children[2])) return false;
        if (!Expect(tok::RParen, "Symbol ) expected.")) return false;
        return Statement(node.children[3]);
      }
      case tok::Repeat: {
        StartKeyword(node);
        node.children.resize(2);
        if (!Expression(node.children[0])) return false;
        // Child 0 is the count expression and child 1 is the body.
        return Statement(node.children[1]);
      }
      case tok::Exit:
      case tok::Break:
      case tok::Continue: StartKeyword(node); return true;
      case tok::Return: {
        StartKeyword(node);
        node.children.resize(1);
        // return always needs an expression; a bare return is a parse error.
        return Expression(node.children[0]);
      }
      case tok::Switch: {
        StartKeyword(node);
        node.children.resize(1);
        if (!Expression(node.children[0])) return false;
        if (!Expect(tok::Begin, "Symbol { expected.")) return false;
        // case and default labels are ordinary statements inside the switch body, so the body is a
        // flat list of labels and statements.
        return StatementsUntilEnd(node);
      }
      case tok::Case: {
        StartKeyword(node);
        node.children.resize(1);
        if (!Expression(node.children[0])) return false;
        return Expect(tok::Colon, "Symbol : expected.");
      }
      case tok::Default: StartKeyword(node); return Expect(tok::Colon, "Symbol : expected.");
      case tok::Var:
      case tok::GlobalVar: {
        StartKeyword(node);
        // Each declared name becomes a Constant child carrying the variable id. Commas are
        // optional, a declaration with no names is accepted, and the list stops at the first token
        // that is not a variable.
        while (Cur().kind == tok::Variable) {
          if (Cur().index < kFirstUserVariableId) return Fail("Cannot redeclare a builtin variable.");
          RToken name;
          name.kind = tok::Constant;
          name.index = Cur().index;
          name.position = Cur().position;
          node.children.push_back(std::move(name));
          ++p_;
          if (Cur().kind == tok::Comma) ++p_;
        }
        return true;
      }
      case tok::Semicolon: ++p_; return true;  // the empty statement keeps kind -1
      case tok::End: return Fail("Unexpected end of code reached.");
      default: return Assignment(node);
    }
  }

  // Parses the target with Postfix, so dotted and indexed targets such as a.b[1] are allowed, but
  // the result must still be a variable. The assignment operator's token kind is kept in index.
  bool Assignment(RToken& node) {
    node.kind = tok::Assign;
    node.children.resize(2);
    const int32_t start = Cur().position;
    if (!Postfix(node.children[0])) return false;
    if (node.children[0].kind != tok::Variable) return FailAt(start, "Variable name expected.");
    const int32_t op = Cur().kind;
    // These range tests depend on the token codes being ordered from Assign to DivAssign and from
    // OrAssign to XorAssign.
    if (!(op >= tok::Assign && op <= tok::DivAssign) && !(op >= tok::OrAssign && op <= tok::XorAssign)) {
      return Fail("Assignment operator expected.");
    }
    node.index = op;
    ++p_;
    return Expression(node.children[1]);
  }

  // Level 1 binds loosest (logical operators) and level 6 binds tightest (multiplicative
  // operators). The Less..Greater range relies on the order of the token codes.
  static bool InLevel(int level, int32_t k) {
    switch (level) {
      case 1: return k == tok::And || k == tok::Or || k == tok::Xor;
      case 2: return k == tok::Assign || (k >= tok::Less && k <= tok::Greater);
      case 3: return k == tok::BitOr || k == tok::BitAnd || k == tok::BitXor;
      case 4: return k == tok::ShiftLeft || k == tok::ShiftRight;
      case 5: return k == tok::Plus || k == tok::Minus;
      case 6: return k == tok::Times || k == tok::Divide || k == tok::Div || k == tok::Mod;
      default: return false;
    }
  }

  bool Expression(RToken& node) { return Level(1, node); }

  // Builds left-associative trees, so "1 - 2 - 3" becomes Binary(-, Binary(-, 1, 2), 3). The
  // binary node takes the position of its left operand.
  bool Level(int level, RToken& node) {
    if (level > 6) return Postfix(node);
    if (!Level(level + 1, node)) return false;
    while (InLevel(level, Cur().kind)) {
      RToken bin;
      bin.kind = tok::Binary;
      bin.index = Cur().kind;
      bin.position = node.position;
      ++p_;
      bin.children.resize(2);
      bin.children[0] = std::move(node);
      if (!Level(level + 1, bin.children[1])) {
        // The partial tree is still handed back through node before returning false.
        node = std::move(bin);
        return false;
      }
      node = std::move(bin);
    }
    return true;
  }

  // Each ".name" wraps the tree built so far as the owner of the new variable. For example, a.b.c
  // becomes c whose owner is b, whose owner is a. This replaces the default owner that Variable
  // inserted.
  bool Postfix(RToken& node) {
    if (!Operand(node)) return false;
    while (Cur().kind == tok::Dot) {
      ++p_;
      if (Cur().kind != tok::Variable) return Fail("Variable name expected.");
      RToken var;
      if (!Variable(var)) return false;
      var.children[0] = std::move(node);
      node = std::move(var);
    }
    return true;
  }

  // A unary operator takes a Postfix operand, so it binds tighter than any binary operator: -a * b
  // is (-a) * b, and -a.b negates a.b.
  bool Operand(RToken& node) {
    if (StackNearlyExhausted()) return Fail(kTooDeep);
    node.position = Cur().position;
    const RToken2& t = Cur();
    switch (t.kind) {
      case tok::Constant:
        node.kind = tok::Constant;
        node.value = t.value;
        ++p_;
        return true;
      case tok::Function: return Call(node);
      case tok::Variable: return Variable(node);
      case tok::LParen:
        ++p_;
        if (!Expression(node)) return false;
        return Expect(tok::RParen, "Symbol ) expected.");
      case tok::Not:
      case tok::Minus:
      case tok::Plus:
      case tok::BitNot:
        node.kind = tok::Unary;
        node.index = t.kind;
        ++p_;
        node.children.resize(1);
        return Postfix(node.children[0]);
      default: return Fail("Unexpected symbol in expression.");
    }
  }

  // children[0] is always the owner. It starts as the constant -6, which the post pass treats as
  // no owner, and it is positioned at the token after the name. Up to two index expressions follow
  // it.
  bool Variable(RToken& node) {
    node.kind = tok::Variable;
    node.index = Cur().index;
    node.position = Cur().position;
    ++p_;
    RToken owner;
    owner.kind = tok::Constant;
    owner.value = RValue(-6.0);
    owner.position = Cur().position;
    node.children.push_back(std::move(owner));
    if (Cur().kind != tok::LBracket) return true;
    ++p_;
    size_t indices = 0;
    for (;;) {
      // Allows both a trailing comma and empty brackets; empty brackets add no index child.
      if (Cur().kind == tok::RBracket) {
        ++p_;
        break;
      }
      if (Cur().kind == tok::End) return Fail("Symbol ] expected.");
      RToken index;
      if (!Expression(index)) return false;
      ++indices;
      // A third or later index is still parsed so that its closing ] can be found, but it is
      // dropped, and the error comes after the brackets.
      if (indices <= 2) node.children.push_back(std::move(index));
      if (Cur().kind == tok::Comma) {
        ++p_;
      } else if (Cur().kind == tok::RBracket) {
        ++p_;
        break;
      } else {
        return Fail("Symbol , or ] expected.");
      }
    }
    if (indices > 2) return Fail("Only 1- and 2-dimensional arrays are supported.");
    return true;
  }

  // Parses a call and checks its argument count against the registry. A negative expected count
  // accepts any number of arguments up to kMaxFunctionArguments.
  bool Call(RToken& node) {
    node.kind = tok::Function;
    node.index = Cur().index;
    node.position = Cur().position;
    ++p_;
    if (Cur().kind != tok::LParen) return Fail("Symbol ( expected.");
    ++p_;
    int count = 0;
    for (;;) {
      if (Cur().kind == tok::RParen) break;
      if (Cur().kind == tok::End) return Fail("Symbol ) expected.");
      RToken arg;
      if (!Expression(arg)) return false;
      ++count;
      // Arguments beyond the limit are parsed and discarded, so the count error is reported at the
      // closing parenthesis.
      if (count <= kMaxFunctionArguments) node.children.push_back(std::move(arg));
      if (Cur().kind == tok::Comma) {
        ++p_;
      } else if (Cur().kind != tok::RParen) {
        return Fail("Symbol , or ) expected.");
      }
    }
    const int expected = FunctionArgumentCount(node.index);
    if (count > kMaxFunctionArguments || (expected >= 0 && expected != count)) {
      return Fail("Wrong number of arguments to function or script.");
    }
    // Consumes the ) only once the argument count has been checked.
    ++p_;
    return true;
  }

  const CCode* code_;
  const std::vector<RToken2>& t_;
  size_t p_ = 0;
};

}  // namespace

bool ParseProgram(const CCode* code, const std::vector<RToken2>& tokens, RToken& root) {
  // Resets the shared error flag so that a failed earlier compile does not leak into this one.
  CodeErrorFlag() = false;
  return Parser(code, tokens).Program(root);
}

bool ParseExpression(const CCode* code, const std::vector<RToken2>& tokens, RToken& root) {
  CodeErrorFlag() = false;
  return Parser(code, tokens).ExpressionRoot(root);
}

}  // namespace hearth
