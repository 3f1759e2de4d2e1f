/*
 * Binary file built-ins, called by name through GameFilesTest's Real and Call and checked with
 * EXPECT_ERROR and EXPECT_NO_ERROR, with files under Work. Together the tests pin the open modes
 * (0 reads, 1 writes and keeps the contents, 2 reads and writes), byte truncation, the 32-slot
 * handle table with lowest-first reuse, secure mode and how numeric arguments turn into integers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "system_fixture.h"

namespace hearth::test {
namespace {

using BinaryFilesTest = GameFilesTest;

TEST_F(BinaryFilesTest, WritesSeeksAndReadsBack) {
  const double f = Real("file_bin_open", {"data.bin", 2});
  ASSERT_EQ(f, 1);
  // 300 keeps its low byte, 44; the fourth byte is overwritten by 9 further down.
  for (int b : {1, 2, 300, -1}) Call("file_bin_write_byte", {f, b});  // low 8 bits
  EXPECT_EQ(Real("file_bin_size", {f}), 4);
  EXPECT_EQ(Real("file_bin_position", {f}), 4);
  Call("file_bin_seek", {f, 1});
  EXPECT_EQ(Real("file_bin_read_byte", {f}), 2);
  EXPECT_EQ(Real("file_bin_read_byte", {f}), 300 & 0xFF);
  // Two reads leave the position at 3, so this write replaces the fourth byte rather than
  // appending.
  Call("file_bin_write_byte", {f, 9});  // reading, then writing in place
  Call("file_bin_close", {f});
  EXPECT_NO_ERROR();
  EXPECT_EQ(ReadFile(Work("data.bin")), (std::vector<uint8_t>{1, 2, 44, 9}));

  const double g = Real("file_bin_open", {"data.bin", 1});  // opening to write keeps the contents
  EXPECT_EQ(Real("file_bin_size", {g}), 4);
  Call("file_bin_rewrite", {g});
  EXPECT_EQ(Real("file_bin_size", {g}), 0);
  Call("file_bin_close", {g});
  EXPECT_NO_ERROR();
}

TEST_F(BinaryFilesTest, OpeningCreatesMissingFilesAndReadingPastTheEndFails) {
  const double f = Real("file_bin_open", {"new.bin", 0});
  EXPECT_TRUE(std::filesystem::exists(Work("new.bin")));
  // A freshly created file is empty, so the read reports an error and returns 0.
  EXPECT_EQ(Real("file_bin_read_byte", {f}), 0);
  EXPECT_ERROR("Error reading byte.");
  Call("file_bin_write_byte", {f, 1});
  EXPECT_ERROR("Error writing byte.");  // opened for reading only
  Call("file_bin_close", {f});
}

TEST_F(BinaryFilesTest, UnopenedHandlesAreReported) {
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"file_bin_rewrite", {3}, "Trying to rewrite unopened file."},
      {"file_bin_close", {3}, "Trying to close unopened file."},
      {"file_bin_size", {0}, "File is not opened."},
      {"file_bin_position", {33}, "File is not opened."},
      {"file_bin_seek", {3, 0}, "File is not opened."},
      {"file_bin_read_byte", {-1}, "File is not opened."},
      {"file_bin_write_byte", {3, 1}, "File is not opened."},
  };
  for (const auto& c : cases) {
    Call(c.function, c.args);
    EXPECT_ERROR(c.message) << c.function;
  }
}

TEST_F(BinaryFilesTest, ThirtyTwoFilesAtMostAndSlotsReusedLowestFirst) {
  for (int i = 1; i <= 32; ++i) ASSERT_EQ(Real("file_bin_open", {"f" + std::to_string(i), 1}), i);
  EXPECT_EQ(Real("file_bin_open", {"f33", 1}), -1);
  EXPECT_ERROR("Cannot open another file (maximum exceeded).");
  // Text files have a table of their own.
  EXPECT_EQ(Real("file_text_open_write", {"t.txt"}), 1);
  Call("file_bin_close", {7});
  Call("file_bin_close", {3});
  // With 3 and 7 free, the lowest one, 3, is handed out.
  EXPECT_EQ(Real("file_bin_open", {"again", 1}), 3);
  EXPECT_NO_ERROR();
}

TEST_F(BinaryFilesTest, SecureModeRefusesWritingIntoFolders) {
  std::filesystem::create_directories(Work("sub"));
  WriteFile(Work("sub/in.bin"), {7});
  Runner().SecureMode = true;
  // Names with either separator are refused for writing, while reading from a folder and writing a
  // plain name still work; the new handle is 2 because 1 is in use.
  EXPECT_EQ(Real("file_bin_open", {"sub\\out.bin", 1}), -1);
  EXPECT_ERROR("In secure mode you cannot write file sub\\out.bin");
  EXPECT_EQ(Real("file_bin_open", {"sub/out.bin", 2}), -1);
  EXPECT_ERROR("In secure mode you cannot write file sub/out.bin");
  const double f = Real("file_bin_open", {"sub\\in.bin", 0});
  EXPECT_EQ(Real("file_bin_read_byte", {f}), 7);
  EXPECT_EQ(Real("file_bin_open", {"plain.bin", 1}), 2);
  EXPECT_NO_ERROR();
}

// Handles, modes, positions and bytes are integers: rounded halves to even, saturated
// beyond the 64-bit range, NaN 0.
TEST_F(BinaryFilesTest, IntegerArgumentsRoundSaturateAndTakeNaNAsZero) {
  const double nan = std::nan("");
  WriteFile(Work("in.bin"), {5, 6, 7});
  EXPECT_EQ(Real("file_bin_open", {"in.bin", nan}), 1);  // mode 0: reading
  EXPECT_NO_ERROR();
  // Halves round to even: 1.5 is handle 2 and 0.5 is handle 0, neither of them open.
  for (double unopened : {1.5, 0.5, 1e300, -1e300}) {  // handles 2, 0 and the ends of the range
    EXPECT_EQ(Real("file_bin_read_byte", {unopened}), 0);
    EXPECT_ERROR("File is not opened.") << unopened;
  }
  EXPECT_EQ(Real("file_bin_read_byte", {1.4}), 5);
  Call("file_bin_seek", {1, nan});
  EXPECT_NO_ERROR();
  EXPECT_EQ(Real("file_bin_position", {1}), 0);
  // 1e300 saturates to a position that the seek rejects.
  Call("file_bin_seek", {1, 1e300});
  EXPECT_ERROR("Error seeking.");
  Call("file_bin_close", {1});

  const double f = Real("file_bin_open", {"out.bin", 2.5});  // mode 2
  // Expected: NaN 0, 2.5 to 2, 3.5 to 4; the double for 9.21e18 is a multiple of 1024, so its low
  // byte is 0; 1e300 saturates to INT64_MAX, low byte 0xFF; -1e300 goes to INT64_MIN, low byte 0.
  for (double b : {nan, 2.5, 3.5, 9.21e18, 1e300, -1e300}) Call("file_bin_write_byte", {f, b});
  Call("file_bin_close", {f});
  EXPECT_NO_ERROR();
  EXPECT_EQ(ReadFile(Work("out.bin")), (std::vector<uint8_t>{0, 2, 4, 0, 0xFF, 0}));
}

}  // namespace
}  // namespace hearth::test
