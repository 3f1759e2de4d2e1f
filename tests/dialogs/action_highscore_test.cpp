// The high-score actions: the table's options from the action's arguments and its
// font description, the table shown for the current score, and clearing it.
#include "dialog_fixture.h"
#include "dialogs/high_scores.h"

namespace hearth::test {
namespace {

using ActionHighScoreTest = DialogTest;

TEST_F(ActionHighScoreTest, ShowsTheTableWithTheActionsOptions) {
  CallRegistered("highscore_add", {"Bob", 50});
  Game().Score = 70;
  Answers({"Ada"});
  CallRegistered("action_highscore_show", {3, 0, 255, 65280, "Courier,16,255,1,1,0,0"});
  const HighScoreSettings& s = Dialogs().HighScore;
  EXPECT_EQ(s.background, 3);
  EXPECT_FALSE(s.border);  // only 1 shows it
  EXPECT_EQ(s.newEntryColor, 255);
  EXPECT_EQ(s.otherColor, 65280);
  EXPECT_EQ(s.fontName, "Courier");
  EXPECT_EQ(s.fontSize, 16);
  EXPECT_EQ(s.fontStyle, 3);  // bold and italic
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "highscore_show: Top Ten Players (score 70, place 1)");
  EXPECT_EQ(LoadHighScores()[0].name, "Ada");
  EXPECT_EQ(LoadHighScores()[1].name, "Bob");

  Answers({"Eve"});
  CallRegistered("action_highscore_show", {-1, 1, 0, 0, "Arial,10,0,0,1,1,1"});
  EXPECT_TRUE(Dialogs().HighScore.border);
  EXPECT_EQ(Dialogs().HighScore.fontStyle, 2);  // italic only: underline and strike-out have no style here

  CallRegistered("action_highscore_clear", {});
  EXPECT_EQ(LoadHighScores()[0].score, 0);
  EXPECT_EQ(LoadHighScores()[0].name, Dialogs().HighScore.nobodyText);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace hearth::test
