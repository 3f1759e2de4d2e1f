// Games made from actions, played by the hearth executable: what they print and what
// their screenshots show.
#include <gtest/gtest.h>


#include <filesystem>
#include <memory>

#include "rgb_picture.h"
#include "test_support.h"

namespace hearth::test {
namespace {

namespace fs = std::filesystem;

using Picture = RgbPicture;

struct Played {
  RunResult run;
  Picture shot;
};

Played Play(const std::string& game, const std::vector<std::string>& extra, int step) {
  TempDir dir;
  const fs::path folder = fs::path(HEARTH_SOURCE_DIR) / "tests/games" / game;
  const fs::path shot = dir / "shot.png";
  std::vector<std::string> args = {"--headless", "--no-pace", "--screenshot", std::to_string(step) + ":" + shot.string()};
  for (std::string a : extra) {
    if (a.rfind("$GAME", 0) == 0) a = folder.string() + a.substr(5);
    args.push_back(a);
  }
  args.push_back(folder.string());
  Played p{RunProgramCapture(HearthExecutable(), args), {}};
  p.shot = ReadRgbPicture(shot);
  return p;
}

// Score, lives, health, the caption, particles and drawing, all from actions.
TEST(ActionGames, ScoreLivesHealthAndParticles) {
  const Played p = Play("action_score", {"--frames", "4", "--input", "$GAME/answers.txt"}, 1);
  ASSERT_EQ(p.run.exitCode, 0) << p.run.err;
  ASSERT_EQ(p.shot.width, 160);
  ASSERT_EQ(p.shot.height, 120);
  const Picture& s = p.shot;
  // One life left after the first step: one green image at (4, 30).
  EXPECT_EQ(s.Count(4, 30, 12, 38, 0x00FF00), 64);
  EXPECT_EQ(s.Count(12, 30, 40, 38, 0x00FF00), 0);
  // Health 65 of 100: the bar between yellow and green up to x = 56, blue back after it.
  const uint32_t bar = s.At(30, 55);
  EXPECT_EQ(bar >> 8 & 0xFF, 0xFFu) << std::hex << bar;  // full green
  EXPECT_GT(bar >> 16 & 0xFF, 0x90u) << std::hex << bar;  // some red: not yet full
  EXPECT_EQ(s.At(70, 55), 0x0000FFu);
  // The score and the text, in white; the rectangle relative to the hud at (100, 100).
  EXPECT_GT(s.Count(4, 4, 80, 20, 0xFFFFFF), 10);
  EXPECT_GT(s.Count(4, 80, 80, 96, 0xFFFFFF), 10);
  EXPECT_EQ(s.Count(110, 100, 120, 110, 0xFFFF00), 100);
  // Forty red particles in the emitter's region, none outside it. A pixel particle is
  // drawn centred on its position, so one born on the region's edge may cover the pixel
  // just outside: the region is taken one pixel wider on each side.
  const int sparks = s.Count(119, 9, 152, 32, 0xFF0000);
  EXPECT_GT(sparks, 20);
  EXPECT_EQ(s.Count(0, 0, 160, 120, 0xFF0000), sparks);
}

// The game made of actions only; it needs every action function, and runs with the
// game folders once its expected output is in place.
TEST(ActionGames, ActionsOnlyGame) {
  const fs::path folder = fs::path(HEARTH_SOURCE_DIR) / "tests/games/actions_only";
  const Played p = Play("actions_only", {"--input", "$GAME/input.txt"}, 4);
  ASSERT_EQ(p.run.exitCode, 0) << p.run.err;
  const Picture& s = p.shot;
  // After four steps with the right arrow held the player is at (36, 40); the coin it
  // met at (36, 40) is gone; the control's text is drawn at the bottom.
  EXPECT_EQ(s.Count(36, 40, 44, 48, 0x0000FF), 64);
  EXPECT_EQ(s.Count(0, 0, 160, 120, 0xFFFF00), 0);
  EXPECT_GT(s.Count(4, 100, 100, 116, 0xFFFFFF), 10);
  const Played later = Play("actions_only", {"--input", "$GAME/input.txt"}, 6);
  EXPECT_GT(later.shot.Count(10, 10, 100, 26, 0x00FF00), 10);  // "Level two" in the second room
}

}  // namespace
}  // namespace hearth::test
