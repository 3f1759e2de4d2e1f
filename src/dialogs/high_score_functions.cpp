// The "highscore" family: the stored table, its window and its options.
#include "dialogs/high_score_functions.h"

#include <cmath>

#include "code/builtin.h"
#include "dialogs/dialog_state.h"
#include "dialogs/high_score_window.h"
#include "dialogs/high_scores.h"
#include "dialogs/message_box.h"
#include "graphics/text_drawing.h"
#include "world/game_state.h"
#include "world/input.h"

namespace hearth {

namespace {

// The options go into the persistent high score settings, so later highscore_show calls keep them;
// the font style is left unchanged.
void ShowExt(int32_t score, int32_t background, bool border, int32_t newColor, int32_t otherColor,
             std::string_view fontName, int32_t fontSize) {
  HighScoreSettings& s = Dialogs().HighScore;
  s.background = background;
  s.border = border;
  s.newEntryColor = newColor;
  s.otherColor = otherColor;
  s.fontName = std::string(fontName);
  s.fontSize = fontSize;
  ShowHighScoreTable(score);
}

void AddCurrent() {
  const int32_t score = Game().Score;
  // An equal score asks for the name (and then earns no place): the table's rule
  // is strictly greater, the question's is at least.
  if (score >= LoadHighScores()[kHighScoreRanks - 1].score) {
    const std::string name = AskText("highscore_add_current",
                                     "You reached a place in the highscore table.\nPlease provide your name.",
                                     "player");
    // The name typed, or "player" by default, goes to InsertStoredScore, which decides whether the
    // score gets a place.
    InsertStoredScore(name, score);
  }
  // Input is cleared whether or not the question was asked.
  ClearInput();
}

// A rank outside 1 ... 10 has no stored value: it reads as an empty place.
HighScoreEntry EntryAt(int32_t rank) {
  // Ranks 0 and 11, for example, both give (nobodyText, 0).
  if (rank < 1 || rank > kHighScoreRanks) return HighScoreEntry{Dialogs().HighScore.nobodyText, 0};
  // Ranks count from 1 and the table from 0.
  return LoadHighScores()[rank - 1];
}

void DrawHighScore(double x1, double y1, double x2, double y2) {
  const HighScoreTable table = LoadHighScores();
  // The area is split into ten rows of rounded height. From y1 = 0 to y2 = 205, 20.5 rounds to 20
  // under the default round-to-even mode, so rows start at 0, 20, …, 180.
  const double h = std::nearbyint((y2 - y1) / 10.0);
  const double w = std::nearbyint(x2 - x1);
  TextState& text = Text();
  const int halign = text.HAlign;
  // The game's horizontal alignment is saved, so names use it and only the scores are
  // right-aligned.
  for (int r = 1; r <= kHighScoreRanks; ++r) {
    const double y = y1 + (r - 1) * h;
    DrawText(table[r - 1].name, -1, -1, x1, y);
    text.HAlign = 2;  // the score's right edge at the right end of the area
    DrawText(std::to_string(table[r - 1].score), -1, -1, x1 + w, y);
    text.HAlign = halign;
  }
}

}  // namespace

// Each builtin is registered under the "highscore" family with the name shown.
void RegisterHighScoreFunctions() {
  RegisterFunctions("highscore", {
      Builtin("highscore_show", [](int32_t score) { ShowHighScoreTable(score); }),
      Builtin<&ShowExt>("highscore_show_ext"),
      Builtin("highscore_set_background", [](int32_t index) { Dialogs().HighScore.background = index; }),
      Builtin("highscore_set_border", [](bool border) { Dialogs().HighScore.border = border; }),
      Builtin("highscore_set_font",
              [](std::string_view name, int32_t size, int32_t style) {
                HighScoreSettings& s = Dialogs().HighScore;
                s.fontName = std::string(name);
                s.fontSize = size;
                // Name and size are always set, but a style outside 0..3 keeps the previous style.
                if (style >= 0 && style <= 3) s.fontStyle = style;
              }),
      Builtin("highscore_set_strings",
              [](std::string_view caption, std::string_view nobody, std::string_view escape) {
                HighScoreSettings& s = Dialogs().HighScore;
                s.caption = std::string(caption);
                s.nobodyText = std::string(nobody);
                s.escapeText = std::string(escape);
              }),
      Builtin("highscore_set_colors",
              [](int32_t window, int32_t newEntry, int32_t other) {
                HighScoreSettings& s = Dialogs().HighScore;
                s.windowColor = window;
                s.newEntryColor = newEntry;
                s.otherColor = other;
              }),
      Builtin("highscore_clear",
              [] {
                // Every rank is overwritten with the current nobody text and a score of 0.
                for (int r = 1; r <= kHighScoreRanks; ++r)
                  StoreHighScore(r, HighScoreEntry{Dialogs().HighScore.nobodyText, 0});
              }),
      Builtin("highscore_add", [](std::string_view name, int32_t score) { InsertStoredScore(name, score); }),
      Builtin<&AddCurrent>("highscore_add_current"),
      Builtin("highscore_value",
              [](int32_t rank) { return static_cast<double>(EntryAt(rank).score); }),
      Builtin("highscore_name",
              [](int32_t rank) { return EntryAt(rank).name; }),
      Builtin<&DrawHighScore>("draw_highscore"),
  });
}

}  // namespace hearth
