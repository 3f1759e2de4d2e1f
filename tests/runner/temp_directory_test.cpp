/*
 * Checks the process temp directory. CreateTempDirectory makes a directory with a fixed name
 * prefix under TMPDIR, and MakeTempFileName hands out unused names inside it. Both removal
 * routines must delete the whole tree, including a folder of 300 files, without following
 * directory or file links into outside data. When TMPDIR cannot be used, creation falls back to
 * /tmp without reporting any message. TMPDIR is unset at the end of each test because it is
 * process-wide.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/messages.h"
#include "base/temp_directory.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// Both ways of removing: the ordinary one, and the one a signal handler uses, which
// walks the directory with system calls alone.
class TempDirectoryRemoval : public ::testing::TestWithParam<void (*)()> {};

TEST_P(TempDirectoryRemoval, CreatedUnderTmpdirAndRemovedWithoutTouchingLinkedDirectories) {
  test::TempDir base;
  test::TempDir outside;
  std::ofstream(outside / "keep.txt") << "precious";
  setenv("TMPDIR", base.path().c_str(), 1);
  ASSERT_TRUE(CreateTempDirectory());
  const fs::path temp = TempDirectory();
  EXPECT_EQ(temp.parent_path(), base.path());
  EXPECT_EQ(temp.filename().string().rfind("vl_ttt_", 0), 0u);

  const std::string name = MakeTempFileName(".wav");
  EXPECT_EQ(fs::path(name).parent_path(), temp);
  EXPECT_EQ(fs::path(name).extension(), ".wav");
  EXPECT_FALSE(fs::exists(name));
  std::ofstream(name) << "x";
  fs::create_directories(temp / "sub" / "deeper");
  std::ofstream(temp / "sub" / "deeper" / "f") << "y";
  // Two directory links and one file link point at the outside folder, so a removal that followed
  // any of them would delete keep.txt.
  fs::create_directory_symlink(outside.path(), temp / "link");
  fs::create_directory_symlink(outside.path(), temp / "sub" / "link");
  fs::create_symlink(outside / "keep.txt", temp / "file_link");
  for (int i = 0; i < 300; ++i) std::ofstream(temp / "sub" / ("many_" + std::to_string(i))) << i;

  GetParam()();
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  unsetenv("TMPDIR");
}

INSTANTIATE_TEST_SUITE_P(Both, TempDirectoryRemoval, ::testing::Values(&RemoveTempDirectory, &RemoveTempDirectoryFromSignal));

TEST(TempDirectory, FallsBackWhenTheBaseCannotBeUsed) {
  // No directory can be made under this path, so creation has to fall back.
  setenv("TMPDIR", "/proc/no/such/place", 1);
  test::MessageCapture capture;
  ASSERT_TRUE(CreateTempDirectory());
  EXPECT_EQ(fs::path(TempDirectory()).parent_path(), fs::path("/tmp"));
  EXPECT_TRUE(capture.messages().empty());
  RemoveTempDirectory();
  unsetenv("TMPDIR");
}

}  // namespace
}  // namespace hearth
