/*
 * Checks how run-time errors are reported: the heading built from the current event context and
 * the name hooks, the error state that code can read and write, the game-ending hook, hidden
 * errors, the log file, the error memo and the reporting wrapper around code execution. Each test
 * installs hooks or settings on process-wide state, and the hooks it installs are reset before it
 * ends so later tests do not call them. The fixture gathers each shown message in reports and its
 * fatal flag in fatalReports.
 */
#include <fstream>
#include <sstream>

#include "code/event_context.h"
#include "code_fixture.h"
#include "platform/error_window.h"
#include "test_support.h"

namespace hearth::test {
namespace {

using ErrorReport = CodeTest;

// Reads the whole file in binary mode so the CRLF endings written by the log are compared
// unchanged.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream b;
  b << in.rdbuf();
  return b.str();
}

// Runs the body with the current directory inside a fresh temporary folder.
struct InTempDir {
  // dir is declared first, so the temporary folder exists before the directory change. The
  // destructor body runs before the members are destroyed, so the old directory is restored before
  // TempDir goes away.
  InTempDir() : previous(std::filesystem::current_path()) { std::filesystem::current_path(dir.path()); }
  ~InTempDir() { std::filesystem::current_path(previous); }
  TempDir dir;
  std::filesystem::path previous;
};

TEST_F(ErrorReport, RunErrorHeadings) {
  const EventNameHooks saved = EventNames();
  EventNames().eventName = [](int32_t type, int32_t number) {
    return "Event " + std::to_string(type) + "/" + std::to_string(number);
  };
  EventNames().objectName = [](int32_t index) { return "obj" + std::to_string(index); };
  EventNames().timeLineName = [](int32_t index) { return "tl" + std::to_string(index); };
  // The last field is a zero-based action index, so 2 is shown as action number 3. Type 3 with
  // number 0 is named through eventName as Event 3/0, and the owner -1 through objectName as
  // obj-1.
  CurrentEventContext() = EventContext{-1, 3, 0, 2};
  ReportRunError("boom", false);
  // With type 100000 the heading names a time line instead: the first field goes through
  // timeLineName as tl4, the third is shown as time step 25, and action 0 is shown as action
  // number 1.
  CurrentEventContext() = EventContext{4, 100000, 25, 0};
  ReportRunError("late", true);
  // Restores the context and the name hooks so later reports do not use these test names.
  CurrentEventContext() = EventContext{};
  EventNames() = saved;
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "ERROR in\r\naction number 3\r\nof Event 3/0\r\nfor object obj-1:\r\n\r\nboom");
  EXPECT_EQ(reports[1], "FATAL ERROR in\r\naction number 1\r\nat time step 25\r\nof time line tl4:\r\n\r\nlate");
  EXPECT_TRUE(fatalReports[1]);
}

TEST_F(ErrorReport, StateSettingsAndEnding) {
  static int ended = 0;
  ended = 0;
  GetErrorHooks().endGame = [] { ++ended; };
  // Before any report the flag reads as 0.
  ASSERT_EQ(Run("r = error_occurred"), "");
  EXPECT_EQ(Get(self, "r").real, 0);
  ReportError("first", false);
  ASSERT_EQ(Run("r = error_occurred; t = error_last; error_occurred = 0.5"), "");
  EXPECT_EQ(Get(self, "r").real, 1);
  EXPECT_EQ(Get(self, "t").string.view(), "first");
  EXPECT_TRUE(GetErrorState().occurred);  // 0.5 or more counts, without rounding
  EXPECT_EQ(ended, 0);

  // Abort on a non-fatal error ends the game as a fatal one would.
  answer = ErrorAnswer::Abort;
  ReportError("second", false);
  EXPECT_EQ(ended, 1);
  ReportError("after the end", true);  // nothing more is shown once the game is ending
  // Only first and second were shown; the fatal report made after the ending adds nothing.
  EXPECT_EQ(reports.size(), 2u);
  GetErrorHooks().endGame = nullptr;
}

TEST_F(ErrorReport, AbortOnErrorAndHiddenErrors) {
  static int ended = 0;
  ended = 0;
  GetErrorHooks().endGame = [] { ++ended; };
  // With DisplayErrors off, nothing is shown, but the message is still stored in the error state,
  // and a fatal error still ends the game.
  Runner().GameSettings.DisplayErrors = false;
  ReportError("quiet", false);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(GetErrorState().last, "quiet");
  ReportError("quiet but fatal", true);
  EXPECT_EQ(ended, 1);
  // Clears the stored error so the next report starts from an empty state.
  GetErrorState() = ErrorState{};
  Runner().GameSettings.DisplayErrors = true;
  // AbortOnError turns the non-fatal report into a fatal one: it is shown flagged as fatal, and
  // endGame runs a second time.
  Runner().GameSettings.AbortOnError = true;
  ReportError("made fatal", false);
  ASSERT_EQ(fatalReports.size(), 1u);
  EXPECT_TRUE(fatalReports[0]);
  EXPECT_EQ(ended, 2);
  GetErrorHooks().endGame = nullptr;
}

TEST_F(ErrorReport, LogFileIsEmptiedByTheFirstErrorOfARun) {
  // Works in a temporary folder because the log is opened by the relative name game_errors.log.
  InTempDir here;
  {
    std::ofstream old("game_errors.log");
    old << "from an earlier run";
  }
  Runner().GameSettings.WriteErrors = true;
  ReportError("one", false);
  ReportError("two", false);
  // Each entry is the message followed by three CRLF pairs. The earlier run's text is gone, so the
  // first error of the run emptied the file before writing.
  EXPECT_EQ(ReadText("game_errors.log"), "one\r\n\r\n\r\ntwo\r\n\r\n\r\n");
}

TEST_F(ErrorReport, MemoKeepsEveryErrorWithSeparators) {
  // Clearing first drops entries left by other tests, because the memo is shared state.
  ClearErrorMemo();
  AppendToErrorMemo("a\r\nb");
  AppendToErrorMemo("c");
  const std::string line(43, '_');
  // Each entry is preceded by a line of 43 underscores, and its CRLF pairs become single newlines.
  // Entries after the first are separated from the previous one by a blank line.
  EXPECT_EQ(ErrorMemoText(), "\n" + line + "\na\nb\n\n" + line + "\nc");
  ClearErrorMemo();
  EXPECT_EQ(ErrorMemoText(), "");
}

TEST_F(ErrorReport, ExecuteCodeReportedClearsTheFlag) {
  // The text compiles because unknown variables are found only while running. Running it shows one
  // report and leaves the code error flag cleared.
  CCode code("q = nope_y", false);
  ASSERT_TRUE(code.Compile());
  RValue r;
  EXPECT_FALSE(ExecuteCodeReported(self, self, &code, r));
  EXPECT_FALSE(CodeErrorFlag());
  ASSERT_EQ(reports.size(), 1u);
  // In the shown report, the source line is set off by bare CR characters and indented by three
  // spaces.
  EXPECT_NE(reports[0].find("\r\n\r\nError in code at line 1:\r   q = nope_y\r\rat position 5: Unknown variable nope_y"),
            std::string::npos)
      << reports[0];
}

}  // namespace
}  // namespace hearth::test
