/*
 * Tests the text file functions. The file_text_* functions work on numbered handles returned by
 * the open calls, and the file_* functions work on one implicit file. The tests check the exact
 * bytes written and how reads split lines and numbers. They also check the messages for wrong
 * handles or modes and secure mode's refusal of names with folders. FormatFixedReal and
 * ParseDecimal are checked directly at the end.
 */
#include <gtest/gtest.h>

#include "system/text_format.h"
#include "system_fixture.h"

namespace hearth::test {
namespace {

using TextFilesTest = GameFilesTest;

std::string Contents(const std::filesystem::path& path) {
  const auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(TextFilesTest, WrittenValuesReadBack) {
  // The handle is returned as a real and passed back to every later call.
  const double w = Real("file_text_open_write", {"scores.txt"});
  Call("file_text_write_string", {w, "Alice"});
  Call("file_text_write_real", {w, 3.14159});
  Call("file_text_writeln", {w});
  Call("file_text_write_real", {w, -2});
  Call("file_text_write_real", {w, 1e6});
  Call("file_text_close", {w});
  // Each real is written after a space with four decimals, even at the start of a line, as "
  // -2.0000" shows. writeln writes \r\n, and nothing follows the last value.
  EXPECT_EQ(Contents(Work("scores.txt")), "Alice 3.1416\r\n -2.0000 1000000.0000");

  const double r = Real("file_text_open_read", {"scores.txt"});
  // read_string returns the rest of the line without its line end.
  EXPECT_EQ(Text("file_text_read_string", {r}), "Alice 3.1416");
  EXPECT_EQ(Real("file_text_eof", {r}), 0);
  Call("file_text_readln", {r});
  // After readln, read_real skips the leading space and reads -2, then 1e6 on the same line.
  EXPECT_EQ(Real("file_text_read_real", {r}), -2);
  EXPECT_EQ(Real("file_text_read_real", {r}), 1e6);
  // Nothing follows the last number, so eof is reached.
  EXPECT_EQ(Real("file_text_eof", {r}), 1);
  Call("file_text_close", {r});
  EXPECT_NO_ERROR();
}

TEST_F(TextFilesTest, LineEndsOfEveryKindAndNumbersAcrossLines) {
  // \r\n, \n and a lone \r each end a line. After c come " 5", a blank line and "7x".
  WriteFile(Work("mixed.txt"), {'a', '\r', '\n', 'b', '\n', 'c', '\r', ' ', '5', '\n', '\n', '7', 'x'});
  const double r = Real("file_text_open_read", {"mixed.txt"});
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) {
    lines.push_back(Text("file_text_read_string", {r}));
    Call("file_text_readln", {r});
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  // After three readln calls the position is at " 5", behind the lone \r.
  EXPECT_EQ(Real("file_text_read_real", {r}), 5);
  EXPECT_NO_ERROR();
  EXPECT_EQ(Real("file_text_read_real", {r}), 0);  // blank lines are skipped, "7x" is no number
  EXPECT_ERROR("Error reading real.");
  // The file is at its end after the failed read.
  EXPECT_EQ(Real("file_text_eof", {r}), 1);
}

TEST_F(TextFilesTest, MissingFileOpensAsMinusOneWithoutError) {
  // A missing file is no error: the handle -1 is the only sign.
  EXPECT_EQ(Real("file_text_open_read", {"nothing.txt"}), -1);
  EXPECT_NO_ERROR();
  EXPECT_EQ(Real("file_text_open_read", {"."}), -1);  // a folder is no text file
  EXPECT_ERROR("Error opening file for reading.");
}

TEST_F(TextFilesTest, AppendKeepsWhatIsThere) {
  WriteFile(Work("log.txt"), {'a'});
  const double f = Real("file_text_open_append", {"LOG.TXT"});  // found whatever the case
  Call("file_text_write_string", {f, "b"});
  Call("file_text_close", {f});
  // The appended text follows the existing byte instead of replacing it.
  EXPECT_EQ(Contents(Work("log.txt")), "ab");
  EXPECT_NO_ERROR();
}

TEST_F(TextFilesTest, StateErrors) {
  // w is open only for writing, so reading through it must fail. The other handles were never
  // opened.
  const double w = Real("file_text_open_write", {"w.txt"});
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"file_text_read_string", {w}, "File is not opened for reading."},
      {"file_text_read_real", {w}, "File is not opened for reading."},
      {"file_text_readln", {5}, "File is not opened for reading."},
      {"file_text_eof", {0}, "File is not opened for reading."},
      {"file_text_write_string", {5, "x"}, "File not opened for writing."},
      {"file_text_write_real", {40, 1}, "File not opened for writing."},
      {"file_text_writeln", {-1}, "File not opened for writing."},
      {"file_text_close", {33}, "Trying to close unexisting text file."},
      {"file_read_string", {}, "File not opened for reading."},
      {"file_read_real", {}, "File not opened for reading."},
      {"file_readln", {}, "File not opened for reading."},
      {"file_eof", {}, "File not opened for reading."},
      {"file_write_string", {"x"}, "File not opened for writing."},
      {"file_write_real", {1}, "File not opened for writing."},
      {"file_writeln", {}, "File not opened for writing."},
  };
  for (const auto& c : cases) {
    Call(c.function, c.args);
    EXPECT_ERROR(c.message) << c.function;
  }
  // Unlike 33 above, which reports an error, 7 is a handle number in range, so closing it while
  // unopened does nothing.
  Call("file_text_close", {7});  // in range but not open: nothing
  EXPECT_NO_ERROR();
}

TEST_F(TextFilesTest, SingleFileFunctions) {
  Call("file_open_write", {"one.txt"});
  Call("file_write_string", {"x"});
  Call("file_write_real", {2.5});
  Call("file_writeln");
  // "bad" lands on the line after writeln, so the file holds "x 2.5000\r\nbad".
  Call("file_write_string", {"bad"});
  Call("file_open_read", {"one.txt"});  // closes the file being written first
  EXPECT_EQ(Text("file_read_string"), "x 2.5000");
  Call("file_readln");
  // The next line is "bad", which is no number, so read_real gives 0 and reports an error with
  // this exact text.
  EXPECT_EQ(Real("file_read_real"), 0);
  EXPECT_ERROR("Error reading read.");
  EXPECT_EQ(Real("file_eof"), 1);
  Call("file_close");
  // Opening a missing file leaves no file open, so the read that follows fails.
  Call("file_open_read", {"missing.txt"});
  Call("file_read_string");
  EXPECT_ERROR("File not opened for reading.");
}

TEST_F(TextFilesTest, SecureModeAllowsPlainNamesOnly) {
  std::filesystem::create_directories(Work("sub"));
  Runner().SecureMode = true;
  const double f = Real("file_text_open_write", {"plain.txt"});
  // The first handle given out is 1.
  EXPECT_EQ(f, 1);
  EXPECT_NO_ERROR();
  const struct {
    const char* function;
    const char* message;
  } cases[] = {
      {"file_text_open_write", "In secure mode you cannot write file sub\\a.txt"},
      {"file_text_open_append", "In secure mode you cannot append to file sub\\a.txt"},
      {"file_open_write", "In secure mode you cannot write file sub\\a.txt"},
      {"file_open_append", "In secure mode you cannot append to file sub\\a.txt"},
  };
  for (const auto& c : cases) {
    // Each opening for write or append must refuse the name with a folder and give a message
    // naming that action.
    Call(c.function, {"sub\\a.txt"});
    EXPECT_ERROR(c.message) << c.function;
  }
  EXPECT_FALSE(std::filesystem::exists(Work("sub/a.txt")));
}

TEST(TextFormat, FixedRealsAndDecimalNumbers) {
  const struct {
    double value;
    const char* text;
  } written[] = {{3.14159, "3.1416"},         {-0.00001, "0.0000"},  {2.5, "2.5000"},
                 {123456.789012, "123456.7890"}, {1.23456789012e10, "1.234567890E+10"}};
  // Values get four decimals. -0.00001 rounds to "0.0000" with no minus sign, and 1.23456789012e10
  // switches to exponent form.
  for (const auto& c : written) EXPECT_EQ(FormatFixedReal(c.value), c.text) << c.value;

  double v = 0;
  // An optional sign, digits on at least one side of an optional dot, and an optional exponent
  // with digits are accepted. Empty text, a lone sign or dot, an exponent without digits, hex,
  // inf, a comma and trailing text are rejected.
  for (const char* good : {"1", "-2.5", "+.5", "3.", "1e3", "2.5E-2"}) EXPECT_TRUE(ParseDecimal(good, v)) << good;
  for (const char* bad : {"", "-", ".", "1e", "0x10", "inf", "1,5", "7x"}) EXPECT_FALSE(ParseDecimal(bad, v)) << bad;
  // The value comes back through the reference argument: "2.5E-2" gives 0.025.
  ParseDecimal("2.5E-2", v);
  EXPECT_DOUBLE_EQ(v, 0.025);
}

}  // namespace
}  // namespace hearth::test
