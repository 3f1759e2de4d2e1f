/*
 * Tests the script subsystem: saving and loading the script section, compile errors, argument
 * handling, return values, recursion and error headings, isolation of the caller's state, scripts
 * that share a built-in's name, and execute_string and execute_file. Each test uses the CodeTest
 * fixture, whose Run evaluates code on self and whose reports and fatalReports collect error
 * messages. Scripts must be installed from sources and compiled before Run or CallScript can call
 * them. Error texts use \r between heading lines, so prefixes are checked with rfind(..., 0) == 0.
 */
#include <fstream>

#include "code/code_functions.h"
#include "code_fixture.h"
#include "base/scramble.h"
#include "test_support.h"

namespace hearth::test {
namespace {

using Scripts = CodeTest;

// Installs the sources as the script table and compiles them, showing ErrorText() if compilation
// fails; a nullopt entry is an empty slot.
void UseScripts(const std::vector<std::optional<ScriptSource>>& sources) {
  SetScriptsFromSources(sources);
  ASSERT_TRUE(CompileScripts()) << ErrorText();
}

TEST_F(Scripts, SectionRoundTripKeepsEmptySlots) {
  CStream s;
  // The middle slot is empty, yet it still counts, so the table has 3 entries and "third" sits at
  // index 2.
  WriteScripts(s, {ScriptSource{"first", "return 1"}, std::nullopt, ScriptSource{"third", "return argument0 * 3"}});
  s.Seek(0);
  ASSERT_TRUE(LoadScripts(s));
  EXPECT_EQ(ScriptCount(), 3);
  EXPECT_EQ(FindScript("third"), 2);
  EXPECT_FALSE(ScriptExists(1));
  EXPECT_EQ(ScriptName(1), "<undefined>");
  // An empty slot and an index past the end both give the same placeholder name.
  EXPECT_EQ(ScriptName(7), "<undefined>");
  EXPECT_EQ(ScriptText(2).value_or(""), "return argument0 * 3");
  ASSERT_TRUE(CompileScripts());
  RValue r;
  ASSERT_EQ(Run("r = third(5)", &r), "");
  // third(5) evaluates argument0 * 3 with argument0 = 5, giving 15.
  EXPECT_EQ(Get(self, "r").real, 15);
}

TEST_F(Scripts, TextsAreStoredScrambled) {
  CStream s;
  WriteScripts(s, {ScriptSource{"s", std::string(200, 'q')}});
  const std::string bytes(s.Bytes().begin(), s.Bytes().end());
  // 200 'q' characters written as plain text would leave an 8-character run of q in the bytes, so
  // not finding one shows the text was scrambled.
  EXPECT_EQ(bytes.find("qqqqqqqq"), std::string::npos);
}

TEST_F(Scripts, WrongVersionsAreRefused) {
  CStream badSection;
  // The layout written here is: section version, then script count; 401 is refused.
  badSection.WriteInteger(401);
  badSection.WriteInteger(0);
  badSection.Seek(0);
  EXPECT_FALSE(LoadScripts(badSection));
  CStream badRecord;
  // The section version 400 is accepted, then one record follows: exists flag, name, and a record
  // version of 399, which is refused.
  badRecord.WriteInteger(400);
  badRecord.WriteInteger(1);
  badRecord.WriteBoolean(true);
  badRecord.WriteString("s");
  badRecord.WriteInteger(399);
  badRecord.Seek(0);
  EXPECT_FALSE(LoadScripts(badRecord));
}

TEST_F(Scripts, CompileErrorIsFatalAndNamesTheScript) {
  SetScriptsFromSources({ScriptSource{"good", "x = 1"}, ScriptSource{"bad", "x = = 1"}});
  EXPECT_FALSE(CompileScripts());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(fatalReports[0]);
  // The report starts with a heading naming the failing script, followed by the code error line.
  EXPECT_EQ(reports[0].rfind("COMPILATION ERROR in Script: bad\rError in code at line 1:", 0), 0u) << reports[0];
}

TEST_F(Scripts, ArgumentsAreSetAndRestored) {
  UseScripts({ScriptSource{"probe", "argument0 = 'changed'; r3 = argument3; r15 = argument[15]; return argument1"},
              ScriptSource{"count3", "return probe(1, 2, 3)"}});
  ScriptArguments()[0] = RValue("mine");
  ScriptArguments()[3] = RValue(9.0);
  // Only three arguments are passed, so argument3 and argument[15] read 0 inside probe, not the
  // caller's 9. Afterwards the caller's argument array is back to "mine" and 9.
  ASSERT_EQ(Run("r = probe(1, 'two', 3)"), "");
  EXPECT_EQ(Get(self, "r").string.view(), "two");
  EXPECT_EQ(Get(self, "r3").real, 0);
  EXPECT_EQ(Get(self, "r15").real, 0);
  EXPECT_EQ(ScriptArguments()[0].string.view(), "mine");
  EXPECT_EQ(ScriptArguments()[3].real, 9);
}

TEST_F(Scripts, ResultIsTheLastAssignmentWithoutReturn) {
  // The last assignment that runs is b = 5, because exit stops before c = 9. The empty script
  // gives 0, overwriting q = 7.
  UseScripts({ScriptSource{"assigns", "a = 4; b = a + 1; exit; c = 9"}, ScriptSource{"nothing", ""}});
  ASSERT_EQ(Run("r = assigns(); q = 7; q = nothing()"), "");
  EXPECT_EQ(Get(self, "r").real, 5);
  EXPECT_EQ(Get(self, "q").real, 0);
}

TEST_F(Scripts, RecursionAndNestedErrorHeadings) {
  UseScripts({ScriptSource{"fib", "if (argument0 < 2) return argument0; return fib(argument0 - 1) + fib(argument0 - 2)"},
              ScriptSource{"inner", "x = undefined_thing"}, ScriptSource{"outer", "return inner()"}});
  ASSERT_EQ(Run("r = fib(15)"), "");
  // fib(15) = 610.
  EXPECT_EQ(Get(self, "r").real, 610);
  const std::string error = Run("r = outer()");
  // Nested failures stack one heading per script, outermost first.
  EXPECT_EQ(error.rfind("In script outer:\rIn script inner:\rError in code at line 1:", 0), 0u) << error;
  EXPECT_EQ(MessageOf(error), "Unknown variable undefined_thing");
  // The failed call's value is "ERROR"; nothing after it runs.
  RValue v;
  EXPECT_FALSE(CallScript(FindScript("inner"), self, self, v, nullptr, 0));
  EXPECT_EQ(v.string.view(), "ERROR");
}

TEST_F(Scripts, ACallLeavesItsCallerAsItWas) {
  CInstance* visited = AddInstance(100050, 3);
  UseScripts({ScriptSource{"visit", "var t; t[1] = 'callee'; with (100050) { seen = argument0; exit }"},
              ScriptSource{"deep", "var t; t[0] = argument0; if (argument0 > 0) deep(argument0 - 1); return t[0]"}});
  // The callee's own locals, its with statement and its exit inside it leave the caller's
  // locals, self and arguments as they were.
  ScriptArguments()[0] = RValue("kept");
  // visit returns 7, its last assignment being seen = argument0 inside the with. deep(3) returns
  // its own t[0] = 3 despite the recursive calls. The caller's t[1] and argument0 stay intact.
  ASSERT_EQ(Run("var t; t[1] = 'caller'; a = visit(7); mine = t[1]; d = deep(3); arg = argument0"), "");
  EXPECT_EQ(Get(self, "a").real, 7);
  EXPECT_EQ(Get(self, "mine").string.view(), "caller");
  EXPECT_EQ(Get(self, "d").real, 3);
  EXPECT_EQ(Get(self, "arg").string.view(), "kept");
  EXPECT_EQ(Get(visited, "seen").real, 7);
  // a was set on the caller's self, so the with target never got it.
  EXPECT_EQ(Get(visited, "a").string.view(), "<unset>");
  // Calls from inside a with run for the instance the with is at.
  ASSERT_EQ(Run("with (100050) b = deep(2)"), "");
  EXPECT_EQ(Get(visited, "b").real, 2);
}

TEST_F(Scripts, DeepRecursionNeedsNoMachineStack) {
  UseScripts({ScriptSource{"down", "if (argument0 <= 0) return 0; return down(argument0 - 1) + 1"}});
  // 9000 nested calls complete and sum to 9000.
  ASSERT_EQ(Run("r = down(9000)"), "");
  EXPECT_EQ(Get(self, "r").real, 9000);
  // A failure at the bottom names every script on the way, outermost first.
  UseScripts({ScriptSource{"down", "if (argument0 <= 0) return missing; return down(argument0 - 1)"}});
  const std::string error = Run("r = down(3)");
  std::string headings;
  // down(3) runs down(2), down(1) and down(0), so the failure carries four headings.
  for (int i = 0; i < 4; ++i) headings += "In script down:\r";
  EXPECT_EQ(error.rfind(headings + "Error in code at line 1:", 0), 0u) << error;
  EXPECT_EQ(MessageOf(error), "Unknown variable missing");
}

TEST_F(Scripts, EndlessRecursionEndsWithAnError) {
  UseScripts({ScriptSource{"forever", "return forever(argument0 + 1)"}});
  const std::string error = Run("r = forever(0)");
  EXPECT_EQ(MessageOf(error), "Recursion too deep.");
}

TEST_F(Scripts, ScriptHidesBuiltinFunction) {
  // The script takes precedence over the built-in of the same name, even with extra arguments.
  UseScripts({ScriptSource{"show_debug_message", "return 'mine'"}});
  RValue r;
  ASSERT_EQ(Run("r = show_debug_message(1, 2)", &r), "");
  EXPECT_EQ(Get(self, "r").string.view(), "mine");
}

TEST_F(Scripts, ExecuteString) {
  RValue r;
  // The extra arguments 2 and 3 become argument0 and argument1 of the executed text.
  ASSERT_EQ(Run("r = execute_string('return argument0 + argument1', 2, 3)"), "");
  EXPECT_EQ(Get(self, "r").real, 5);
  // A compile error is reported (not fatal) and the function returns 0.
  ASSERT_EQ(Run("r = execute_string('x = = 2'); after = 1"), "");
  EXPECT_EQ(Get(self, "r").real, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(fatalReports[0]);
  EXPECT_EQ(reports[0].rfind("COMPILATION ERROR in string to be executed\rError in code at line 1:", 0), 0u);
  // A run-time error is reported with the event heading; the caller goes on.
  ASSERT_EQ(Run("execute_string('y = nope'); after = 2"), "");
  ASSERT_EQ(reports.size(), 2u);
  // The run-time error is reported under an action heading. Run still returns no error and
  // continues to after = 2.
  EXPECT_EQ(reports[1].rfind("ERROR in\r\naction number 1\r\n", 0), 0u) << reports[1];
  EXPECT_NE(reports[1].find("Unknown variable nope"), std::string::npos);
  EXPECT_EQ(Get(self, "after").real, 2);
  EXPECT_TRUE(GetErrorState().occurred);
  // Locals of the executed text are its own.
  ASSERT_EQ(Run("var v; v = 1; execute_string('var v; v = 5'); r = v"), "");
  // The executed text's var v is separate, so the caller's v stays 1.
  EXPECT_EQ(Get(self, "r").real, 1);
  EXPECT_EQ(Run("r = execute_string()"), "");
}

TEST_F(Scripts, ExecuteFileJoinsLines) {
  TempDir dir;
  {
    std::ofstream f(dir / "code.txt", std::ios::binary);
    // The file mixes \r\n, \n and \r line ends and has a newline inside a string literal.
    f << "a = 1\r\nb = a + 1\nc = b + 1\rd = 'x\ny'";
  }
  const std::string path = (dir / "code.txt").string();
  ASSERT_EQ(Run("execute_file('" + path + "')"), "");
  EXPECT_EQ(Get(self, "c").real, 3);
  EXPECT_EQ(Get(self, "d").string.view(), "x\ry");
  std::string text;
  ASSERT_TRUE(ReadCodeFile(path, text));
  // Each line end becomes \r, including inside the string, and a trailing \r is appended.
  EXPECT_EQ(text, "a = 1\rb = a + 1\rc = b + 1\rd = 'x\ry'\r");

  // A missing file is reported, but Run itself still succeeds.
  ASSERT_EQ(Run("execute_file('" + path + ".missing')"), "");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Trying to execute non-existing file."), std::string::npos);
}

}  // namespace
}  // namespace hearth::test
