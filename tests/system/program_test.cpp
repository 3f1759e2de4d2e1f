/*
 * Tests how execute_program and execute_shell start programs. SplitCommandLine breaks the
 * parameter text into words by the Windows quoting rules, and each word becomes one argument. A
 * script in the work directory writes each argument it receives to args.txt, one per line, so the
 * tests can compare the words that arrive. Further tests cover shell syntax that arrives as plain
 * text, runs that the game does not wait for, lookup on the search path and without regard to
 * case, the error messages, and the refusals in secure mode.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "system/program_execution.h"
#include "system_fixture.h"

namespace hearth::test {
namespace {

using ProgramTest = GameFilesTest;

std::string Contents(const std::filesystem::path& path) {
  const auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(CommandLineSplitting, AsWindowsProgramsSplitThem) {
  using Words = std::vector<std::string>;
  const struct {
    const char* text;
    Words words;
  } cases[] = {
      {"", {}},
      {"  a   b\tc ", {"a", "b", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"C:\\dir\\ x", {"C:\\dir\\", "x"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"; rm -rf x && $(y) `z` | w", {";", "rm", "-rf", "x", "&&", "$(y)", "`z`", "|", "w"}},
      {"\"unclosed quote", {"unclosed quote"}},
  };
  // Backslashes count only before a quote: 2n backslashes give n backslashes and the quote opens
  // or closes quoting, while 2n+1 give n backslashes and a literal quote. Inside quotes, a doubled
  // quote gives a literal quote. Trace: a\\"b c" gives one backslash and then the quoted "b c",
  // making one word, a\b c.
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.words) << c.text;
}

class ProgramRunTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A program that writes each argument it receives on a line of its own.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n";
    // The name has a space and capital letters, so the tests also cover names that need quotes and
    // lookup that ignores case.
    WriteFile(Work("Record Args"), std::vector<uint8_t>(script.begin(), script.end()));
    // Without the execute bits the script could not be started as a program.
    chmod(Work("Record Args").c_str(), 0755);
  }
};

TEST_F(ProgramRunTest, ArgumentsArriveAsWordsAndNeverAsShellCommands) {
  // The parameter text holds quotes, a semicolon and command substitutions, and each must reach
  // the script as a literal word. The files named by touch therefore must not appear.
  Call("execute_program", {"record args", "one \"two words\" ; touch injected $(touch injected2)", 1});
  EXPECT_NO_ERROR();
  EXPECT_EQ(Contents(Work("args.txt")), "one\ntwo words\n;\ntouch\ninjected\n$(touch\ninjected2)\n");
  EXPECT_FALSE(std::filesystem::exists(Work("injected")));
  EXPECT_FALSE(std::filesystem::exists(Work("injected2")));
}

TEST_F(ProgramRunTest, WithoutWaitingTheGameGoesOn) {
  // ExecuteProgram is called directly with wait false. The name is quoted because of its space,
  // and the loop below polls for up to about two seconds (200 × 10 ms).
  EXPECT_TRUE(ExecuteProgram("\"./Record Args\"", "later", false));
  for (int i = 0; i < 200 && Contents(Work("args.txt")) != "later\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Contents(Work("args.txt")), "later\n");
}

TEST_F(ProgramRunTest, ProgramsFromThePath) {
  // sh is found on the search path, and -c with its quoted command reaches it as two words.
  Call("execute_program", {"sh", "-c \"echo from path > path.txt\"", 1});
  EXPECT_NO_ERROR();
  EXPECT_EQ(Contents(Work("path.txt")), "from path\n");
}

TEST_F(ProgramRunTest, ExecuteShellStartsProgramsWithTheirArguments) {
  // execute_shell does not wait for the program, so the test polls for the output.
  Call("execute_shell", {"RECORD ARGS", "a \"b c\""});
  EXPECT_NO_ERROR();
  for (int i = 0; i < 200 && Contents(Work("args.txt")) != "a\nb c\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Contents(Work("args.txt")), "a\nb c\n");
}

TEST_F(ProgramRunTest, Errors) {
  Call("execute_program", {"no-such-program-anywhere", "", 1});
  EXPECT_ERROR("Cannot execute no-such-program-anywhere");
  Call("execute_program", {"sub\\missing.exe", "", 0});
  EXPECT_ERROR("Cannot execute sub\\missing.exe");
  Call("execute_shell", {"", ""});
  EXPECT_ERROR("Cannot execute ");

  // Once secure mode is on, both functions refuse before anything runs, whatever the name looks
  // like, so args.txt must never appear.
  Runner().SecureMode = true;
  Call("execute_program", {"Record Args", "x", 1});
  EXPECT_ERROR("In Secure mode you cannot execute program Record Args");
  Call("execute_shell", {"http://example.org", ""});
  EXPECT_ERROR("In Secure mode you cannot execute program http://example.org");
  EXPECT_FALSE(std::filesystem::exists(Work("args.txt")));
}

}  // namespace
}  // namespace hearth::test
