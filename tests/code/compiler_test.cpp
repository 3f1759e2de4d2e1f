/*
 * Tests the compiler through the CodeTest fixture. Each case compiles a text and checks one of
 * four things: the error message, the column named after "at position", the constant an expression
 * folds to, or the kind of the root node. Error text comes from shared state (ErrorText and
 * CodeErrorFlag), and only the first error after a reset is kept, so tests that record errors by
 * hand clear the flag first. The last test checks that nesting 100000 levels deep returns a
 * message rather than running on.
 */
#include "code_fixture.h"

#include "code/tokens.h"

namespace hearth::test {
namespace {

using Compiler = CodeTest;

// A null message means the text must compile, and then the column is not used.
TEST_F(Compiler, MessagesAndPositions) {
  struct Case {
    const char* text;
    const char* message;  // nullptr: compiles
    int column;
  };
  // Errors found while folding constants point at the right operand: in "x = 1 / 0" the 0 sits at
  // column 9, and in "x = 'a' * 2" the 2 sits at column 11.
  const Case cases[] = {
      {"", nullptr, 0},
      {"a=1 b=2", nullptr, 0},
      {"if a = b then c = 1", nullptr, 0},
      {"{x=1};;", nullptr, 0},
      {"var a b, c; a = 1; b = 2; c = 3", nullptr, 0},
      {"for (;i<3;i+=1) x=1", nullptr, 0},
      {"show_debug_message('a',)", nullptr, 0},
      {"a[] = 1", nullptr, 0},
      {"{a=1} b=2", "Program ends before end of the code.", 7},
      {"var self", "Variable name expected.", 5},
      {"for (;;) x=1", "Unexpected symbol in expression.", 8},
      {"show_debug_message(1,,2)", "Unexpected symbol in expression.", 22},
      {"A[1,2,3] = 1", "Only 1- and 2-dimensional arrays are supported.", 10},
      {"x = 'a' * 2", "Wrong type of arguments to *.", 11},
      {"x = 1 / 0", "Division by 0.", 9},
      {"x = 1 mod 0", "Modulo by 0.", 11},
      {"x = -'a'", "Wrong type of arguments to unary operator.", 6},
      {"x = 1 < 'a'", "Cannot compare arguments.", 9},
      {"x = ", "Unexpected symbol in expression.", 4},
      {"x y", "Assignment operator expected.", 3},
      {"foo(1)", "Unknown function or script: foo", 1},
      {"x = show_debug_message()", "Wrong number of arguments to function or script.", 24},
      {"{ x = 1", "Symbol } expected.", 7},
      {"if x", "Unexpected end of code reached.", 4},
      {"{ x = 1 ", "Symbol } expected.", 8},
      {"do x = 1", "Keyword until expected.", 8},
      {"for x = 1", "Symbol ( expected.", 5},
      {"for (i=0;i<1;i+=1 x=1", "Symbol ) expected.", 19},
      {"switch x case 1: y = 2", "Symbol { expected.", 10},
      {"switch (x) { case 1 y = 2 }", "Symbol : expected.", 21},
      {"switch (x) { default y = 2 }", "Symbol : expected.", 22},
      {"switch (x) { ", "Symbol } expected.", 13},
      {"x = a[1 2]", "Symbol , or ] expected.", 9},
      {"x = a[", "Symbol ] expected.", 6},
      {"x = show_debug_message(1 2)", "Symbol , or ) expected.", 26},
      {"x = show_debug_message(1, ", "Symbol ) expected.", 26},
      {"x = (1", "Symbol ) expected.", 6},
      {"var argument0", "Cannot redeclare a builtin variable.", 5},
      {"x = a.", "Variable name expected.", 6},
      {"x = a.1", "Variable name expected.", 6},  // .1 is a number: a statement of its own
      {"'a'.x = 1", "Left hand side must be a real value.", 1},
      {"if", "Unexpected symbol in expression.", 2},
      {"x = 1 @", "Unexpected symbol.", 7},
  };
  // For a failing case the message and the column are checked separately, so a wrong column is
  // reported even when the message matches.
  for (const Case& c : cases) {
    const std::string error = CompileError(c.text);
    if (!c.message) {
      EXPECT_EQ(error, "") << c.text;
      continue;
    }
    EXPECT_EQ(MessageOf(error), c.message) << c.text;
    // The search includes the trailing ": ", so column 1 cannot match inside "at position 10: ".
    EXPECT_NE(error.find("at position " + std::to_string(c.column) + ": "), std::string::npos)
        << c.text << " -> " << error;
  }
}

// A program error reads "Error in code at line N:", then the offending line between CR separators,
// then "at position C: message". An expression error has no line number and puts the whole text
// after "Error in expression:".
TEST_F(Compiler, ErrorTextNamesLineAndColumn) {
  // With CR LF line ends the column counts the line feed.
  EXPECT_EQ(CompileError("a=1\r\nb=2\r\n@"), "Error in code at line 3:\r   \n@\r\rat position 2: Unexpected symbol.");
  // A lone CR also starts a new line: ")" is the fifth character of "y = )", the second line.
  EXPECT_EQ(CompileError("x = 1\ry = )"), "Error in code at line 2:\r   y = )\r\rat position 5: Unexpected symbol in expression.");
  EXPECT_EQ(CompileError("1 +", true), "Error in expression:1 +\r position 3: Unexpected symbol in expression.");
  // An empty text: position 0 and an empty line.
  CCode code("", false);
  RecordCodeError(&code, 5, "m");  // the flag may be set from an earlier case
  CodeErrorFlag() = false;
  // The call passes 5, but the text shows position 0 because the code text is empty.
  RecordCodeError(&code, 5, "m");
  EXPECT_EQ(ErrorText(), "Error in code at line 1:\r   \r\rat position 0: m");
}

// The second record, at position 3, is dropped because the flag is already set by "first".
TEST_F(Compiler, OnlyTheFirstErrorIsKept) {
  CCode code("x = 1", false);
  CodeErrorFlag() = false;
  RecordCodeError(&code, 1, "first");
  RecordCodeError(&code, 3, "second");
  EXPECT_EQ(MessageOf(ErrorText()), "first");
}

// The test expects Kind() 3 with a value from Constant() for every folded case, and 2 for an
// expression that reads a variable.
TEST_F(Compiler, ExpressionsFoldToConstants) {
  struct Case {
    const char* text;
    RValue value;
  };
  // An empty expression folds to 0, and "1 2" keeps only its first value. 3 * 'ab' repeats the
  // string three times. "not 0.4" gives 1 because 0.4 counts as false.
  const Case cases[] = {{"", 0.0}, {"1 2", 1.0}, {"2+3*4", 14.0}, {"-(2)", -2.0}, {"'a' + 'b'", "ab"},
                        {"3 * 'ab'", "ababab"}, {"not 0.4", 1.0}, {"(1 < 2) + (2 <= 2)", 2.0}};
  for (const Case& c : cases) {
    CCode code(c.text, true);
    ASSERT_TRUE(code.Compile()) << c.text << ": " << ErrorText();
    EXPECT_EQ(code.Kind(), 3) << c.text;
    EXPECT_EQ(code.Constant().kind, c.value.kind) << c.text;
    if (c.value.IsReal()) {
      EXPECT_EQ(code.Constant().real, c.value.real) << c.text;
    } else {
      EXPECT_EQ(code.Constant().string.view(), c.value.string.view()) << c.text;
    }
  }
  CCode notConstant("x + 1", true);
  ASSERT_TRUE(notConstant.Compile());
  EXPECT_EQ(notConstant.Kind(), 2);
}

// An empty program gets its own root kind rather than an empty Block.
TEST_F(Compiler, ProgramShapes) {
  CCode empty("", false);
  ASSERT_TRUE(empty.Compile());
  EXPECT_EQ(empty.Root().kind, tok::EmptyProgram);
  CCode braced("{ a = 1 }", false);
  ASSERT_TRUE(braced.Compile());
  EXPECT_EQ(braced.Root().kind, tok::Block);
  // A CCode compiles only once; a second Compile fails with an internal error and does not rebuild
  // the tree.
  EXPECT_FALSE(braced.Compile());
  EXPECT_EQ(MessageOf(ErrorText()), "Internal Error: Recompiling compiled code.");
}

// A defined constant is replaced by its value, so it cannot be the target of an assignment. A name
// followed by "(" is always resolved as a function or script and is never read as a variable.
TEST_F(Compiler, ConstantsWinOverVariablesAndCallsNeverAreVariables) {
  DefineConstant("c_test_constant", 42);
  RValue r;
  EXPECT_EQ(Run("r = c_test_constant", &r), "");
  EXPECT_EQ(r.real, 42);
  EXPECT_EQ(MessageOf(CompileError("c_test_constant = 1")), "Variable name expected.");
  EXPECT_EQ(MessageOf(CompileError("x = nofunc(1)")), "Unknown function or script: nofunc");
}

TEST_F(Compiler, DeepNestingFailsCleanly) {
  // 100000 parentheses must stop with the nesting message instead of exhausting the stack.
  const std::string parens = "x = " + std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EQ(MessageOf(CompileError(parens)), "Code is nested too deeply.");
  std::string chain = "x = a";
  for (int i = 0; i < 100000; ++i) chain += "+a";
  const std::string error = CompileError(chain);
  // A long flat chain of "+" may compile or fail with the nesting message; either passes, as long
  // as compiling returns.
  EXPECT_TRUE(error.empty() || MessageOf(error) == "Code is nested too deeply.") << error.substr(0, 200);
}

}  // namespace
}  // namespace hearth::test
