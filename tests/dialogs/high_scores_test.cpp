/*
 * Checks the high-score table through its registered script functions and through its entry
 * encoding: how equal scores are ordered, the limit of ten places, scores that earn no place, the
 * name asked for the current score, separate tables per game kept as registry values, and the
 * strings, font and colours set by scripts. In the fixture's headless run each asked name prints
 * one line and is answered from the input script, so the tests read the table back only through
 * highscore_name and highscore_value.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/high_scores.h"
#include "system/registry_store.h"

namespace hearth::test {
namespace {

using HighScores = DialogTest;

// Reads places 1 to 10, counted from 1, as name and score pairs; the score comes back as a real
// and is truncated to an int here.
std::vector<std::pair<std::string, int>> Table() {
  std::vector<std::pair<std::string, int>> rows;
  for (int r = 1; r <= 10; ++r) {
    rows.emplace_back(CallRegistered("highscore_name", {RValue(r)}).string.str(),
                      static_cast<int>(CallRegistered("highscore_value", {RValue(r)}).real));
  }
  return rows;
}

TEST(ScoreEntryText, RoundTripsAndDependsOnTheGame) {
  const HighScoreEntry entries[] = {
      {"Ann", 100}, {"", 0}, {"negative", -5}, {"big", 2147483647}, {"\xff\x01 bytes", -2147483647 - 1}};
  for (const HighScoreEntry& e : entries) {
    // Each entry is encoded under several game ids, including zero and a negative one, and must
    // decode to the same name and score under the same id.
    for (int32_t id : {0, 42, -7, 123456789}) {
      const std::string text = EncodeScoreEntry(e, id);
      // The text holds two characters per byte over a fixed 16 bytes plus the name, so "Ann" gives
      // (16 + 3) * 2 = 38 characters and the empty name gives 32.
      EXPECT_EQ(text.size(), (16 + e.name.size()) * 2);
      HighScoreEntry back;
      ASSERT_TRUE(DecodeScoreEntry(text, id, back));
      EXPECT_EQ(back.name, e.name);
      EXPECT_EQ(back.score, e.score);
    }
    // The same entry under ids 1 and 2 gives different text, so the encoding depends on the game
    // id.
    EXPECT_NE(EncodeScoreEntry(e, 1), EncodeScoreEntry(e, 2));
  }
  HighScoreEntry out;
  EXPECT_FALSE(DecodeScoreEntry("abc", 1, out));                 // odd length
  EXPECT_FALSE(DecodeScoreEntry(std::string(32, 'z'), 1, out));  // not a half-byte letter
  // Thirty characters are 15 bytes, one short of the fixed 16.
  EXPECT_FALSE(DecodeScoreEntry(std::string(30, 'a'), 1, out));  // shorter than the score
}

TEST_F(HighScores, EqualScoresGoBelowAndTheTableKeepsTen) {
  CallRegistered("highscore_clear", {});
  CallRegistered("highscore_add", {RValue("first"), RValue(100.0)});
  CallRegistered("highscore_add", {RValue("second"), RValue(50.0)});
  // "third" ties "first" at 100 and goes below it, at row 1, which moves "second" to row 2; row 3
  // is still empty and reads as <nobody> with 0.
  CallRegistered("highscore_add", {RValue("third"), RValue(100.0)});
  auto rows = Table();
  EXPECT_EQ(rows[0], (std::pair<std::string, int>{"first", 100}));
  EXPECT_EQ(rows[1], (std::pair<std::string, int>{"third", 100}));
  EXPECT_EQ(rows[2], (std::pair<std::string, int>{"second", 50}));
  EXPECT_EQ(rows[3], (std::pair<std::string, int>{"<nobody>", 0}));
  // Twelve scores from 200 to 211, all above the first three, push every earlier entry out; only
  // 211 down to 202 remain, so p0 and p1 are dropped.
  for (int i = 0; i < 12; ++i) CallRegistered("highscore_add", {RValue("p" + std::to_string(i)), RValue(200 + i)});
  rows = Table();
  EXPECT_EQ(rows[0], (std::pair<std::string, int>{"p11", 211}));
  EXPECT_EQ(rows[9], (std::pair<std::string, int>{"p2", 202}));
}

TEST_F(HighScores, ScoresThatEarnNoPlace) {
  CallRegistered("highscore_clear", {});
  // A negative score earns no place even in an empty table, whose places hold 0.
  CallRegistered("highscore_add", {RValue("neg"), RValue(-1.0)});
  EXPECT_EQ(Table()[0], (std::pair<std::string, int>{"<nobody>", 0}));
  for (int i = 0; i < 10; ++i) CallRegistered("highscore_add", {RValue("ten"), RValue(10.0)});
  // With all ten places at 10, an equal score goes below them all and so falls off the table.
  CallRegistered("highscore_add", {RValue("late"), RValue(10.0)});
  for (const auto& row : Table()) EXPECT_EQ(row, (std::pair<std::string, int>{"ten", 10}));
  // An equal current score asks for the name, then adds nothing.
  Game().Score = 10;
  CallRegistered("highscore_add_current", {});
  // The fixture stopped the input script, so this one line is the name prompt, and since no place
  // is earned the table stays all "ten".
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "highscore_add_current: You reached a place in the highscore table. Please provide your name.");
  for (const auto& row : Table()) EXPECT_EQ(row.first, "ten");
  // A lower one does not ask.
  Game().Score = 9;
  CallRegistered("highscore_add_current", {});
  // A score of 9 prints no prompt, so the count stays at 1.
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(HighScores, AddCurrentTakesTheAnsweredNameOrPlayer) {
  CallRegistered("highscore_clear", {});
  Game().Score = 30;
  // Only one answer is queued: the first call takes "Zoe", and the second, with no answer left,
  // falls back to the name "player".
  Answers({"Zoe"});
  CallRegistered("highscore_add_current", {});
  Game().Score = 20;
  CallRegistered("highscore_add_current", {});
  EXPECT_EQ(Table()[0], (std::pair<std::string, int>{"Zoe", 30}));
  EXPECT_EQ(Table()[1], (std::pair<std::string, int>{"player", 20}));
}

TEST_F(HighScores, ShowInsertsTheTypedNameAtItsPlace) {
  CallRegistered("highscore_clear", {});
  CallRegistered("highscore_add", {RValue("top"), RValue(500.0)});
  Answers({"Max"});
  // A score of 300 goes below 500, so the printed place is 2 and the answered name is inserted
  // there.
  CallRegistered("highscore_show", {RValue(300.0)});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "highscore_show: Top Ten Players (score 300, place 2)");
  EXPECT_EQ(Table()[1], (std::pair<std::string, int>{"Max", 300}));
  // A score without a place shows the table and changes nothing.
  CallRegistered("highscore_show_ext", {RValue(-3.0), RValue(-1.0), RValue(0.0), RValue(255.0), RValue(0.0),
                                        RValue("Serif"), RValue(14.0)});
  // Place 0 in the line means the score earned no place; the extended call still stores its
  // options, here border 0 and font size 14, and row 2 stays empty.
  EXPECT_EQ(lines.back(), "highscore_show: Top Ten Players (score -3, place 0)");
  EXPECT_EQ(Dialogs().HighScore.fontSize, 14);
  EXPECT_FALSE(Dialogs().HighScore.border);
  EXPECT_EQ(Table()[2], (std::pair<std::string, int>{"<nobody>", 0}));
}

TEST_F(HighScores, TablesAreKeptPerGameAndStoredInTheRegistry) {
  CallRegistered("highscore_clear", {});
  CallRegistered("highscore_add", {RValue("one"), RValue(1.0)});
  // Changing Runner().GameId selects another table, so the clear and add under 4243 leave 4242's
  // "one" in place.
  Runner().GameId = 4243;
  CallRegistered("highscore_clear", {});
  CallRegistered("highscore_add", {RValue("other"), RValue(2.0)});
  EXPECT_EQ(Table()[0].first, "other");
  Runner().GameId = 4242;
  EXPECT_EQ(Table()[0].first, "one");
  // The values are the game's, under its scores key, and survive a fresh store.
  RegistryStore fresh((dir_ / "config" / "hearth" / "registry").string());
  const auto value = fresh.Read(RegistryHive::CurrentUser, "\\Software\\Vorlane\\Scores\\4242", "Rank1");
  ASSERT_TRUE(value.has_value());
  HighScoreEntry entry;
  ASSERT_TRUE(DecodeScoreEntry(value->text, 4242, entry));
  EXPECT_EQ(entry.name, "one");
  EXPECT_EQ(entry.score, 1);
  // A damaged value reads as an empty place.
  fresh.Write(RegistryHive::CurrentUser, "\\Software\\Vorlane\\Scores\\4242", "Rank1",
              RegistryValue{RegistryValue::Kind::String, "garbage", 0});
  // The text "garbage" fails to decode, and the table reads that place as <nobody> with 0.
  EXPECT_EQ(Table()[0], (std::pair<std::string, int>{"<nobody>", 0}));
}

TEST_F(HighScores, StringsAndPlacesOutsideTheTable) {
  CallRegistered("highscore_set_strings", {RValue("Best"), RValue("-"), RValue("Esc")});
  // The second string set here is what a place outside 1 to 10 returns as its name, and place 0
  // returns the score 0.
  EXPECT_EQ(CallRegistered("highscore_name", {RValue(11.0)}).string.str(), "-");
  EXPECT_EQ(CallRegistered("highscore_value", {RValue(0.0)}).real, 0.0);
  CallRegistered("highscore_set_font", {RValue("Mono"), RValue(9.0), RValue(5.0)});
  // Style 5 is outside the styles the table accepts and gives 0, where 3 would be bold and italic.
  EXPECT_EQ(Dialogs().HighScore.fontStyle, 0);
  CallRegistered("highscore_set_colors", {RValue(1.0), RValue(2.0), RValue(3.0)});
  // The third colour is the one for entries other than the new one.
  EXPECT_EQ(Dialogs().HighScore.otherColor, 3);
}

}  // namespace
}  // namespace hearth::test
