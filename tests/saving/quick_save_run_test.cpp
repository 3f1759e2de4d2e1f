// The hearth executable saves with F5 and loads with F6 from the working directory, and
// in secure mode refuses a save name with a folder part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

struct QuickRun {
  test::RunResult result;
  bool plainSaved = false;
  bool quickSaved = false;
};

QuickRun PlayQuickSave(bool secure) {
  test::TempDir tmp;
  const fs::path game = fs::path(HEARTH_SOURCE_DIR) / "tests" / "games" / "quick_save";
  const fs::path config = tmp / "config";
  fs::create_directories(config / "hearth");
  std::ofstream(config / "hearth" / "preferences") << (secure ? "Warning=1\n" : "Warning=0\n");
  fs::create_directories(tmp / "work");
  // The game runs in a folder of its own, where F5 writes.
  const std::string command = "cd '" + (tmp / "work").string() + "' && exec '" + test::HearthExecutable() +
                              "' --headless --no-pace --frames 8 --input '" + (game / "input.txt").string() +
                              "' '" + game.string() + "'";
  QuickRun run;
  run.result = test::RunProgramCapture("/bin/sh", {"-c", command},
                                       {"TMPDIR=" + tmp.path().string(), "XDG_CONFIG_HOME=" + config.string()});
  run.plainSaved = fs::exists(tmp / "work" / "plain.sav");
  run.quickSaved = fs::exists(tmp / "work" / "_save7400.sav");
  return run;
}

TEST(QuickSave, F5SavesAndF6LoadsAtOnce) {
  const QuickRun run = PlayQuickSave(false);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  // x was 2 when F5 saved before step 3; F6 before step 6 brings it back.
  EXPECT_EQ(run.result.out, "1\n2\n3\n4\n5\n3\n4\n5\n");
  EXPECT_TRUE(run.quickSaved);
  EXPECT_TRUE(run.plainSaved);
  EXPECT_NE(run.result.err.find("Failed to save game to file sub/plain.sav"), std::string::npos) << run.result.err;
}

TEST(QuickSave, SecureModeRefusesAFolderButWritesAPlainName) {
  const QuickRun run = PlayQuickSave(true);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_NE(run.result.err.find("In secure mode you cannot save game to file sub/plain.sav"), std::string::npos)
      << run.result.err;
  EXPECT_TRUE(run.plainSaved);
  EXPECT_TRUE(run.quickSaved);
  EXPECT_EQ(run.result.out, "1\n2\n3\n4\n5\n3\n4\n5\n");
}

}  // namespace
}  // namespace hearth
