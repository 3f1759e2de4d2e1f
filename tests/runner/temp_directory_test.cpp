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

TEST(TempDirectory, CreatedUnderTmpdirAndRemovedWithoutTouchingLinkedDirectories) {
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
  fs::create_directory_symlink(outside.path(), temp / "link");

  RemoveTempDirectory();
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  unsetenv("TMPDIR");
}

TEST(TempDirectory, FallsBackWhenTheBaseCannotBeUsed) {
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
