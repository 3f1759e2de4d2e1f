// Every test game folder with an expected.txt runs headless and prints exactly that.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "project_json.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

TEST(GameFolders, RunToTheirExpectedOutput) {
  const fs::path games = fs::path(HEARTH_SOURCE_DIR) / "tests" / "games";
  int ran = 0;
  for (const auto& entry : fs::directory_iterator(games)) {
    const fs::path expected = entry.path() / "expected.txt";
    if (!fs::exists(expected)) continue;
    std::vector<std::string> args = {"--headless", "--no-pace"};
    std::ifstream extra(entry.path() / "args.txt");
    for (std::string line; std::getline(extra, line);) {
      // "$GAME" stands for the game's folder (input files beside the game).
      for (size_t at = line.find("$GAME"); at != std::string::npos; at = line.find("$GAME"))
        line.replace(at, 5, entry.path().string());
      if (!line.empty()) args.push_back(line);
    }
    args.push_back(entry.path().string());
    test::TempDir tmp;
    // The registry (high scores) of each run is its own.
    const auto run = test::RunProgramCapture(test::HearthExecutable(), args,
                                             {"TMPDIR=" + tmp.path().string(),
                                              "XDG_CONFIG_HOME=" + (tmp.path() / "config").string()});
    EXPECT_EQ(run.exitCode, 0) << entry.path() << "\n" << run.err;
    EXPECT_EQ(run.out, pack::ReadTextFile(expected)) << entry.path();
    ++ran;
  }
  EXPECT_GT(ran, 0);
}

}  // namespace
}  // namespace hearth
