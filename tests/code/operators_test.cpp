/*
 * Checks the operators of game code. Each binary case is compiled as a constant expression and
 * also run on variables, and both must give the same value or the same error message. Unary cases
 * are evaluated against the variables a and b. A last test shows that the logical operators
 * evaluate both operands.
 */
#include "code_fixture.h"

namespace hearth::test {
namespace {

using Operators = CodeTest;

struct OperatorCase {
  RValue left;
  const char* op;
  RValue right;
  // Only the kind and the member that matches the kind are compared: the real or the string text.
  RValue expected;        // ignored when error is set
  const char* error;      // expected message, or nullptr
};

// Reals are printed with %.17g so they come back exactly, and in parentheses so that a negative
// stays one operand, e.g. "(-2)". Strings are wrapped in single quotes without escaping, so a case
// must not contain a quote.
std::string Literal(const RValue& v) {
  if (v.IsString()) return "'" + v.string.str() + "'";
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.17g)", v.real);
  return buf;
}

// Every case runs twice: folded at compile time and on variables at run time.
TEST_F(Operators, BinaryTable) {
  // div drops the fraction toward zero (-7 div 2 = -3). mod keeps the left sign (-7 mod 3 = -1). A
  // number times a string repeats it, with 2.5 repeating twice. and/or take 0.5 as true and 0.49
  // as false. Bitwise operands round 2.5 to 2 and 3.5 to 4. -1 >> 60 gives 15. Strings compare by
  // unsigned bytes, so "B" < "a" and a longer string sorts after its prefix.
  const OperatorCase cases[] = {
      {1.0, "+", 2.0, 3.0, nullptr},
      {"ab", "+", "cd", "abcd", nullptr},
      {"ab", "+", 1.0, {}, "Wrong type of arguments to +."},
      {5.0, "-", 7.0, -2.0, nullptr},
      {"a", "-", "b", {}, "Wrong type of arguments to -."},
      {3.0, "*", "ab", "ababab", nullptr},
      {0.0, "*", "ab", "", nullptr},
      {-2.0, "*", "ab", "", nullptr},
      {"ab", "*", 3.0, {}, "Wrong type of arguments to *."},
      {2.5, "*", "x", "xx", nullptr},
      {1.0, "/", 4.0, 0.25, nullptr},
      {1.0, "/", 0.0, {}, "Division by 0."},
      {7.0, "div", 2.0, 3.0, nullptr},
      {-7.0, "div", 2.0, -3.0, nullptr},
      {7.5, "div", 2.0, 3.0, nullptr},
      {1.0, "div", 0.0, {}, "Division by 0."},
      {7.0, "mod", 3.0, 1.0, nullptr},
      {-7.0, "mod", 3.0, -1.0, nullptr},
      {7.5, "mod", 2.0, 1.5, nullptr},
      {1.0, "mod", 0.0, {}, "Modulo by 0."},
      {"a", "mod", 1.0, {}, "Wrong type of arguments to mod."},
      {0.5, "and", 0.5, 1.0, nullptr},
      {0.5, "&&", 0.49, 0.0, nullptr},
      {0.49, "or", 0.49, 0.0, nullptr},
      {0.49, "||", 0.5, 1.0, nullptr},
      {"a", "||", 1.0, {}, "Wrong type of arguments for ||."},
      {1.0, "xor", 1.0, 0.0, nullptr},
      {1.0, "^^", 0.0, 1.0, nullptr},
      {2.5, "|", 0.0, 2.0, nullptr},
      {3.5, "|", 0.0, 4.0, nullptr},
      {"a", "|", 0.0, {}, "Wrong type of arguments for |."},
      {12.0, "&", 10.0, 8.0, nullptr},
      {12.0, "^", 10.0, 6.0, nullptr},
      {1.0, "<<", 64.0, 0.0, nullptr},
      {1.0, "<<", 40.0, 1099511627776.0, nullptr},
      {-1.0, ">>", 60.0, 15.0, nullptr},
      {"a", ">>", 1.0, {}, "Wrong type of arguments for >>."},
      {1.0, "=", 1.0, 1.0, nullptr},
      {1.0, "<>", 1.0, 0.0, nullptr},
      {1.0, "!=", 2.0, 1.0, nullptr},
      {"a", "<", "b", 1.0, nullptr},
      {"B", "<", "a", 1.0, nullptr},
      {"ab", "<", "a", 0.0, nullptr},
      {"a", "<=", "a", 1.0, nullptr},
      {"\xC0", ">", "a", 1.0, nullptr},  // bytes compare unsigned
      {2.0, ">=", 3.0, 0.0, nullptr},
      {"1", "==", 1.0, {}, "Cannot compare arguments."},
  };
  for (const OperatorCase& c : cases) {
    const std::string expr = Literal(c.left) + " " + c.op + " " + Literal(c.right);
    const std::string program = "l = " + Literal(c.left) + "; r = " + Literal(c.right) + "; v = l " + c.op + " r";
    // With literal operands, "v = expr" is folded during compilation, while the program with l and
    // r computes at run time. Both paths must fail with the same message or produce the same
    // value.
    const std::string compileError = CompileError("v = " + expr);
    const std::string runError = Run(program);
    if (c.error) {
      EXPECT_EQ(MessageOf(compileError), c.error) << expr;
      EXPECT_EQ(MessageOf(runError), c.error) << program;
      continue;
    }
    EXPECT_EQ(compileError, "") << expr;
    ASSERT_EQ(runError, "") << program;
    // Eval returns the folded result, and Get reads v as the run left it.
    const RValue folded = Eval(expr);
    const RValue ran = Get(self, "v");
    for (const RValue* v : {&folded, &ran}) {
      // Checking the kind first keeps the member comparison below to the member that is set.
      ASSERT_EQ(v->kind, c.expected.kind) << expr;
      if (v->IsReal()) {
        EXPECT_EQ(v->real, c.expected.real) << expr;
      } else {
        EXPECT_EQ(v->string.view(), c.expected.string.view()) << expr;
      }
    }
  }
}

TEST_F(Operators, Unary) {
  struct Case {
    const char* expr;
    double value;
  };
  // "not 0.5" is 0 because 0.5 counts as true. ~2.5 is -3: 2.5 is taken as 2, and ~2 is -3. "!a ==
  // b" is 0 because !a (0) is compared with b (3).
  const Case cases[] = {{"not 0.5", 0}, {"not 0.4", 1}, {"!1", 0}, {"~0", -1}, {"~2.5", -3}, {"-(3)", -3}, {"+4", 4},
                        {"-a*b", -6}, {"!a == b", 0}};
  ASSERT_EQ(Run("a = 2; b = 3"), "");
  for (const Case& c : cases) {
    const RValue v = Eval(c.expr);
    ASSERT_TRUE(v.IsReal()) << c.expr << ": " << v.string.view();
    EXPECT_EQ(v.real, c.value) << c.expr;
  }
  // No tolerance: 2^53 + 1 is not representable, so adding 1 changes nothing.
  EXPECT_EQ(Eval("9007199254740992 + 1 == 9007199254740992").real, 1);
  EXPECT_EQ(Eval("0.5 + 0.25 == 0.75").real, 1);
  ASSERT_EQ(Run("s = 'x'"), "");
  EXPECT_EQ(MessageOf(Run("v = -s")), "Wrong type of arguments to unary operator.");
}

TEST_F(Operators, LogicalOperatorsEvaluateBothSides) {
  // n ends at 2, so both execute_string calls ran even though 0 and and 1 or already decided each
  // result.
  ASSERT_EQ(Run("n = 0; v = 0 and execute_string('n = 1'); w = 1 or execute_string('n += 1')"), "");
  EXPECT_EQ(Get(self, "n").real, 2);
}

}  // namespace
}  // namespace hearth::test
