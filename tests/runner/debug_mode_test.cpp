// Debug mode from the command line: --debug runs any game in debug mode. Headless there
// is no debug window; the game runs to its end as it would otherwise and its debug
// messages still reach standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace hearth::test {
namespace {

namespace fs = std::filesystem;

std::string Expected(const fs::path& folder) {
  const auto bytes = ReadFile(folder / "expected.txt");
  return {bytes.begin(), bytes.end()};
}

TEST(DebugMode, HeadlessDebugRunsTheGameToItsEnd) {
  TempDir dir;
  const std::string tmp = "TMPDIR=" + dir.path().string();
  const fs::path counter = fs::path(HEARTH_SOURCE_DIR) / "tests/games/counter";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--no-pace", "--debug", counter.string()},
        std::vector<std::string>{"--debug", "--headless", "--no-pace", counter.string()}}) {
    const auto run = RunProgramCapture(HearthExecutable(), args, {tmp});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Expected(counter));
  }
  const auto help = RunProgramCapture(HearthExecutable(), {"--help"});
  EXPECT_NE(help.out.find("--debug"), std::string::npos);
}

}  // namespace
}  // namespace hearth::test
