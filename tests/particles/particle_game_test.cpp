// The particle test game through the hearth executable: a fixed seed draws the same
// frames on every run, another seed other ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace hearth::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Screenshot(const TempDir& dir, const std::string& seed) {
  const fs::path shot = dir / ("seed" + seed + "_" + std::to_string(std::rand()) + ".png");
  const fs::path game = fs::path(HEARTH_SOURCE_DIR) / "tests/games/particles";
  const auto run = RunProgramCapture(HearthExecutable(), {"--headless", "--no-pace", "--seed", seed, "--screenshot",
                                                          "2:" + shot.string(), game.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return ReadFile(shot);
}

TEST(ParticleGame, ASeedReplaysTheParticlesExactly) {
  TempDir dir;
  const auto first = Screenshot(dir, "5");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Screenshot(dir, "5"), first);
  EXPECT_NE(Screenshot(dir, "6"), first);
}

}  // namespace
}  // namespace hearth::test
