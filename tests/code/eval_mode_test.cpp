/*
 * Starts the built executable as a separate process in --eval mode, with a main file and
 * optionally a scripts folder, then checks its standard output, standard error and exit code. Each
 * test first writes its files into a temporary folder. The cases cover calls between scripts,
 * run-time and compile errors in the main file and in scripts, an error that the code clears
 * itself, and unbounded recursion.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "test_support.h"

namespace hearth::test {
namespace {

// Binary mode writes the text byte for byte, so the main file below keeps its mix of LF and CRLF
// endings.
void Write(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

TEST(EvalMode, RunsTheProgramWithScriptsInNameOrder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "scripts");
  // b_second is written before a_first and calls it. The notes.txt file, which holds no code, must
  // not make the run fail.
  Write(dir / "scripts" / "b_second.hsc", "return a_first(argument0) * 2");
  Write(dir / "scripts" / "a_first.hsc", "return argument0 + 1");
  Write(dir / "scripts" / "notes.txt", "not a script");
  Write(dir / "main.hsc", "show_debug_message('start')\nx = b_second(4)\r\nif (x == 10) show_debug_message('ten')\n");
  const RunResult r = RunProgramCapture(HearthExecutable(), {"--eval", (dir / "main.hsc").string(), "--scripts",
                                                             (dir / "scripts").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // b_second(4) returns (4 + 1) * 2 = 10, so both messages are printed.
  EXPECT_EQ(r.out, "start\nten\n");
}

TEST(EvalMode, ErrorsShowTheLineAndFail) {
  TempDir dir;
  Write(dir / "runtime.hsc", "a = 1\nb = missing + 1\nshow_debug_message('not reached')\n");
  RunResult r = RunProgramCapture(HearthExecutable(), {"--eval", (dir / "runtime.hsc").string()});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error in code at line 2:\n   b = missing + 1\n\nat position 5: Unknown variable missing"),
            std::string::npos)
      << r.err;

  // An unfinished expression fails at compile time with a parse message.
  Write(dir / "syntax.hsc", "x = (1 + \n");
  r = RunProgramCapture(HearthExecutable(), {"--eval", (dir / "syntax.hsc").string()});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("Unexpected symbol in expression."), std::string::npos) << r.err;

  // A script that fails to compile makes the run fail even though the main file is valid.
  std::filesystem::create_directory(dir / "bad");
  Write(dir / "bad" / "broken.hsc", "return (");
  Write(dir / "ok.hsc", "x = 1");
  r = RunProgramCapture(HearthExecutable(),
                        {"--eval", (dir / "ok.hsc").string(), "--scripts", (dir / "bad").string()});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("COMPILATION ERROR in Script: broken"), std::string::npos) << r.err;

  // A main file that does not exist also gives a failing exit code.
  r = RunProgramCapture(HearthExecutable(), {"--eval", (dir / "absent.hsc").string()});
  EXPECT_NE(r.exitCode, 0);
}

TEST(EvalMode, AReportedErrorFailsTheRunEvenWhenTheCodeClearsIt) {
  TempDir dir;
  // The error inside execute_string sets error_occurred, which the code sees and then clears. The
  // exit code must still be 1, and the lines after it still run.
  Write(dir / "cleared.hsc",
        "execute_string('y = missing')\nif (error_occurred) show_debug_message('seen')\n"
        "error_occurred = 0\nshow_debug_message('after')\n");
  const RunResult r = RunProgramCapture(HearthExecutable(), {"--eval", (dir / "cleared.hsc").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "seen\nafter\n");
  EXPECT_NE(r.err.find("Unknown variable missing"), std::string::npos) << r.err;
}

TEST(EvalMode, DeepRecursionIsAnErrorNotACrash) {
  TempDir dir;
  std::filesystem::create_directory(dir / "s");
  // down calls itself with no base case. The run must end with an error message and exit code 1
  // rather than crash the process.
  Write(dir / "s" / "down.hsc", "return down(argument0 + 1)");
  Write(dir / "main.hsc", "x = down(0)");
  const RunResult r = RunProgramCapture(HearthExecutable(), {"--eval", (dir / "main.hsc").string(), "--scripts",
                                                             (dir / "s").string()});
  EXPECT_EQ(r.exitCode, 1);
  // Only the first 500 characters are printed on failure because the error output can be long.
  EXPECT_NE(r.err.find("Recursion too deep."), std::string::npos) << r.err.substr(0, 500);
}

}  // namespace
}  // namespace hearth::test
