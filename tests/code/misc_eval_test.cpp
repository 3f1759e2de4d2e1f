// The families end to end: game code run by the hearth executable.
#include <gtest/gtest.h>

#include <fstream>

#include "game_writer.h"
#include "test_support.h"

namespace hearth {
namespace {

using test::HearthExecutable;
using test::RunProgramCapture;
using test::TempDir;

// The script is written to a temporary file and run with --eval. Each show_debug_message must
// print one line of the expected output, and the program must exit with 0.
TEST(FunctionsEndToEnd, EvalPrintsWhatTheCodeComputes) {
  TempDir dir;
  const auto file = dir / "demo.hsc";
  std::ofstream(file) << R"(
show_debug_message(string(round(2.5)) + ' ' + string(0.1) + ' ' + string(-2.005));
show_debug_message('[' + string_format(3.14159, 8, 2) + ']');
show_debug_message(string_upper(string_copy('hello world', 7, 5)) + string(string_pos('o', 'hello')));
d = date_create_datetime(2000, 1, 31, 12, 30, 0);
d = date_inc_month(d, 1);
show_debug_message(string(date_get_month(d)) + '/' + string(date_get_day(d)) + ' ' + string(date_get_minute(d)));
variable_global_set('score_by_name', 41);
global.score_by_name += 1;
show_debug_message(string(variable_global_get('score_by_name')));
random_set_seed(5);
a = random(1);
random_set_seed(5);
show_debug_message(string(a == random(1)) + ' ' + string(random_get_seed()));
show_debug_message(string(c_orange) + ' ' + string(vk_f1) + ' ' + string(pi));
)";
  const auto run = RunProgramCapture(HearthExecutable(), {"--eval", file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // round(2.5) gives 2, and reals print with two decimals, so -2.005 prints as -2.01.
  // string_format pads 3.14 to width 8. string_copy counts from 1, so it takes "world", and 'o' is
  // found at position 5. 31 January plus a month is 29 February, with minute 30 kept.
  EXPECT_EQ(run.out,
            "2 0.10 -2.01\n"
            "[    3.14]\n"
            "WORLD5\n"
            "2/29 30\n"
            "42\n"
            "1 673879066\n"
            "4235519 112 3.14\n");
}

// Two runs with the same --seed must print the same text, even though the script calls randomize.
TEST(FunctionsEndToEnd, SeedFromTheCommandLineReplaysDraws) {
  TempDir dir;
  const auto file = dir / "draws.hsc";
  std::ofstream(file) << "show_debug_message(string(random_get_seed()) + ' ' + string(floor(random(1000))));"
                          "randomize(); a = random_get_seed(); randomize();"
                          "show_debug_message(string(a != random_get_seed()) + ' ' + string(random_get_seed()));";
  const auto first = RunProgramCapture(HearthExecutable(), {"--seed", "1234", "--eval", file.string()});
  const auto second = RunProgramCapture(HearthExecutable(), {"--seed", "1234", "--eval", file.string()});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  // Even "randomize" replays: its seeds come from the command line's seed.
  EXPECT_EQ(first.out.substr(0, 5), "1234 ");
  // A second line starting with "1 " means the two randomize calls left different seeds.
  EXPECT_NE(first.out.find("\n1 "), std::string::npos) << first.out;
  EXPECT_EQ(first.out, second.out);
}

TEST(FunctionsEndToEnd, GameConstantsArePreparedAndABadOneStopsTheGame) {
  TempDir dir;
  GameFileContents good;
  // The second constant's name is padded with spaces, and its value refers to the first constant.
  // With one frame, the game must still exit with 0.
  good.settings.ConstantNames = {"speed", "  double_speed "};
  good.settings.ConstantValues = {"4", "speed * 2"};
  const auto goodFile = dir / "good.game";
  ASSERT_TRUE(WriteGameFile(good).SaveToFile(goodFile));
  const auto ok = RunProgramCapture(HearthExecutable(), {"--headless", "--frames", "1", goodFile.string()});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;

  GameFileContents bad = good;
  bad.settings.ConstantNames.push_back("broken");
  bad.settings.ConstantValues.push_back("speed +");
  const auto badFile = dir / "bad.game";
  ASSERT_TRUE(WriteGameFile(bad).SaveToFile(badFile));
  // A value that does not parse must make the run fail with a nonzero exit code. Both messages
  // below must appear on stderr.
  const auto failed = RunProgramCapture(HearthExecutable(), {"--headless", badFile.string()});
  EXPECT_NE(failed.exitCode, 0);
  // The text is matched exactly as it stands, including the two spaces after the name.
  EXPECT_NE(failed.err.find("Value for constant broken  is not valid."), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("Failed to define the constants."), std::string::npos) << failed.err;
}

}  // namespace
}  // namespace hearth
