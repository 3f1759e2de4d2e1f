/*
 * Checks the splash displays: the arithmetic that fits, scales and centres content on the panel,
 * the errors for missing files, headless displays that print one line and take no answer, option
 * flags that round and count as true when not zero, and load_info replacing the game information
 * text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "dialog_fixture.h"
#include "dialogs/splash.h"

namespace hearth::test {
namespace {

using Splash = DialogTest;

TEST(SplashPlacement, FitsScalesAndCentres) {
  // Twice as large as the panel, scale -1: half size, centred.
  SplashRect r = PlaceSplashContent(-1, 1280, 960, 640, 480);
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 480);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  // Wider than the panel's shape: fitted to the width, centred vertically.
  r = PlaceSplashContent(0, 400, 100, 200, 200);
  // The width limits the fit at a factor of 0.5, giving 200 by 50, and y = (200 - 50) / 2 = 75.
  EXPECT_EQ(r.width, 200);
  EXPECT_EQ(r.height, 50);
  EXPECT_EQ(r.y, 75);
  // A fixed scale is kept even when the content overflows.
  r = PlaceSplashContent(2, 100, 50, 150, 150);
  // Scale 2 gives 200 by 100, so x = (150 - 200) / 2 = -25 and y = (150 - 100) / 2 = 25.
  EXPECT_EQ(r.width, 200);
  EXPECT_EQ(r.height, 100);
  EXPECT_EQ(r.x, -25);
  EXPECT_EQ(r.y, 25);
}

TEST_F(Splash, MissingFilesAreErrorsAndShowNothing) {
  CallRegistered("splash_show_image", {RValue("nope.png"), RValue(0.0)});
  CallRegistered("splash_show_text", {RValue("nope.rtf"), RValue(0.0)});
  CallRegistered("splash_show_video", {RValue("nope.mkv"), RValue(0.0)});
  const std::string longName = (dir_ / std::string(130, 'v')).string();
  std::ofstream(longName) << "x";
  // The file exists, yet its 130-character name still gives the video error.
  CallRegistered("show_video", {RValue(longName), RValue(0.0), RValue(0.0)});
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("Image file not found."), std::string::npos);
  EXPECT_NE(errors[1].find("Text file not found."), std::string::npos);
  EXPECT_NE(errors[2].find("Video file not found (or name too long)."), std::string::npos);
  EXPECT_NE(errors[3].find("Video file not found (or name too long)."), std::string::npos);
  // A display that fails prints no line.
  EXPECT_TRUE(lines.empty());
}

TEST_F(Splash, HeadlessDisplaysPrintALineAndTakeNoAnswer) {
  const std::string text = (dir_ / "intro.txt").string();
  std::ofstream(text) << "Welcome";
  // This answer must still be there for the later get_string, which shows that the displays take
  // none.
  Answers({"kept"});
  CallRegistered("show_text", {RValue(text), RValue(1.0), RValue(255.0), RValue(0.0)});
  CallRegistered("show_info", {});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "splash_show_text: " + text);
  // show_info prints the game information's caption.
  EXPECT_EQ(lines[1], "show_info: " + Runner().GameInformation.Caption);
  EXPECT_EQ(CallRegistered("get_string", {RValue("q"), RValue("")}).string.str(), "kept");
  // show_text set full screen, main and the colour.
  EXPECT_TRUE(Dialogs().Splash.fullScreen);
  EXPECT_FALSE(Dialogs().Splash.main);
  // The third argument of show_text gives the colour.
  EXPECT_EQ(Dialogs().Splash.color, 255);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Splash, OptionFlagsAreRoundedAndTrueWhenNotZero) {
  // 0.4 rounds to 0 and gives false, 0.6 rounds to 1 and gives true, and -1 is not zero and gives
  // true.
  CallRegistered("splash_set_border", {RValue(0.4)});
  EXPECT_FALSE(Dialogs().Splash.border);
  CallRegistered("splash_set_border", {RValue(0.6)});
  EXPECT_TRUE(Dialogs().Splash.border);
  CallRegistered("splash_set_stop_key", {RValue(-1.0)});
  EXPECT_TRUE(Dialogs().Splash.stopKey);
  CallRegistered("splash_set_size", {RValue(320.0), RValue(200.0)});
  CallRegistered("splash_set_scale", {RValue(0.5)});
  CallRegistered("splash_set_caption", {RValue("Intro")});
  EXPECT_EQ(Dialogs().Splash.width, 320);
  EXPECT_EQ(Dialogs().Splash.height, 200);
  // The scale is kept as the real 0.5, not rounded like the flags.
  EXPECT_EQ(Dialogs().Splash.scale, 0.5);
  EXPECT_EQ(Dialogs().Splash.caption, "Intro");
}

TEST_F(Splash, LoadInfoReplacesTheText) {
  const GameInformationRecord saved = Runner().GameInformation;
  const std::string file = (dir_ / "info.rtf").string();
  std::ofstream(file) << "{\\rtf1 New info}";
  // A readable file returns 1 and its content is stored as it stands.
  EXPECT_EQ(CallRegistered("load_info", {RValue(file)}).real, 1.0);
  EXPECT_EQ(Runner().GameInformation.Text, "{\\rtf1 New info}");
  EXPECT_EQ(CallRegistered("load_info", {RValue((dir_ / "missing.rtf").string())}).real, 0.0);
  // A missing file and a directory both return 0 and keep the earlier text.
  EXPECT_EQ(CallRegistered("load_info", {RValue(dir_.path().string())}).real, 0.0);
  EXPECT_EQ(Runner().GameInformation.Text, "{\\rtf1 New info}");
  EXPECT_TRUE(errors.empty());
  // The saved record is put back so that later tests see the game information unchanged.
  Runner().GameInformation = saved;
}

}  // namespace
}  // namespace hearth::test
