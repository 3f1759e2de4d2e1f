/*
 * Shows the ten-rank score table and, when a new score earns a place, collects the player's name
 * for it. ShowHighScoreTable inserts an empty entry, then gets the name either from
 * RunScoreWindow, whose per-frame callback draws the rows and gathers keystrokes into a string
 * that lives across frames, or from a headless answer. It then writes the name and stores the
 * shifted ranks.
 */
#include "dialogs/high_score_window.h"

#include <imgui.h>

#include <optional>
#include <string>

#include "dialogs/dialog_output.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_window.h"
#include "dialogs/dialog_texture.h"
#include "dialogs/high_scores.h"
#include "resources/background.h"
#include "world/input.h"
#include "world/input_script.h"

namespace hearth {

namespace {

// Red is taken from the low byte and blue from bits 16 to 23, and alpha is always opaque; for
// example 0xFF0000 gives pure blue.
ImU32 ColorOf(int32_t bgr) { return IM_COL32(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, 255); }

// Runs the window; returns the typed name.
std::string RunScoreWindow(const HighScoreTable& table, int newRank) {
  const HighScoreSettings& s = Dialogs().HighScore;
  DialogWindowStyle style;
  style.title = s.caption;
  style.border = s.border;
  style.width = 360;
  style.height = 400;
  style.fonts.push_back(DialogWindowStyle::Font{s.fontName, s.fontSize, s.fontStyle});
  std::string typed;
  // Made on the first frame, inside the running window, and released by the closing callback
  // passed to RunDialogWindow.
  std::optional<DialogTexture> back;
  bool made = false;
  RunDialogWindow(
      style,
      [&]() -> bool {
        if (!made) {
          made = true;
          const CBackground* b = BackgroundExists(s.background) ? BackgroundGet(s.background) : nullptr;
          if (b && b->Image()) back.emplace(*b->Image());
        }
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        draw->AddRectFilled(ImVec2(0, 0), size, ColorOf(s.windowColor));
        if (back) draw->AddImage(back->id(), ImVec2(0, 0), size);
        ImFont* font = DialogWindowFont(0);
        if (font) ImGui::PushFont(font);
        for (int r = 1; r <= kHighScoreRanks; ++r) {
          // Rows are 32 pixels apart from y 48, so rank 10 sits at y 336, above the escape text at
          // 376; the rank is right-aligned to x 41, the name clipped to 209 pixels, and the score
          // right-aligned to x 337.
          const float top = 48.0f + 32.0f * static_cast<float>(r - 1);
          const ImU32 color = ColorOf(r == newRank ? s.newEntryColor : s.otherColor);
          const std::string rank = std::to_string(r) + ".";
          // The new place's row shows the typed text with a bar as cursor, instead of the table's
          // empty name.
          const std::string name = r == newRank ? typed + "|" : table[r - 1].name;
          const std::string score = std::to_string(table[r - 1].score);
          ImGui::PushStyleColor(ImGuiCol_Text, color);
          ImGui::SetCursorPos(ImVec2(8 + 33 - ImGui::CalcTextSize(rank.c_str()).x, top));
          ImGui::TextUnformatted(rank.c_str());
          ImGui::SetCursorPos(ImVec2(48, top));
          ImGui::PushClipRect(ImVec2(48, top), ImVec2(48 + 209, top + 25), true);
          ImGui::TextUnformatted(name.c_str());
          ImGui::PopClipRect();
          ImGui::SetCursorPos(ImVec2(264 + 73 - ImGui::CalcTextSize(score.c_str()).x, top));
          ImGui::TextUnformatted(score.c_str());
          ImGui::PopStyleColor();
        }
        if (font) ImGui::PopFont();
        ImGui::PushStyleColor(ImGuiCol_Text, ColorOf(s.otherColor));
        ImGui::SetCursorPos(ImVec2(112, 376));
        ImGui::TextUnformatted(s.escapeText.c_str());
        ImGui::PopStyleColor();
        ImGuiIO& io = ImGui::GetIO();
        // Escape and both Enter keys close the window alike, and the typed text is returned either
        // way.
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false) ||
            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false)) {
          return true;
        }
        if (newRank > 0) {
          if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace)) && !typed.empty()) typed.pop_back();
          for (int i = 0; i < io.InputQueueCharacters.Size; ++i) {
            const ImWchar c = io.InputQueueCharacters[i];
            // Only characters 32 to 255 are kept, each as one byte; other characters are dropped.
            if (c >= 32 && c < 256) typed += static_cast<char>(c);
          }
        }
        return false;
      },
      [&] { back.reset(); });
  return typed;
}

}  // namespace

void ShowHighScoreTable(int32_t score) {
  HighScoreTable table = LoadHighScores();
  const int newRank = InsertScore(table, "", score);
  std::string name;
  if (DialogsHaveWindows()) {
    name = RunScoreWindow(table, newRank);
    if (newRank > 0) RecordDialogAnswer(name);
  } else {
    const std::string line = Dialogs().HighScore.caption + " (score " + std::to_string(score) + ", place " +
                             std::to_string(newRank) + ")";
    if (auto answer = HeadlessDialog("highscore_show", line)) name = std::move(*answer);
  }
  if (newRank > 0) {
    table[newRank - 1].name = name;
    // The name is recorded only when there was a place; only that place and the ranks below it
    // moved, so only those are stored.
    for (int r = newRank; r <= kHighScoreRanks; ++r) StoreHighScore(r, table[r - 1]);
  }
  ClearInput();
}

}  // namespace hearth
