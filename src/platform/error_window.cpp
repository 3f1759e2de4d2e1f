/*
 * Keeps a process-wide memo of error texts and shows it in a modal ImGui window built on
 * ModalWindow. ShowErrorWindow appends the text, opens the window and runs one frame per loop
 * until a button, Enter or closing the window gives an answer. Open must succeed before Run. When
 * no window can be made, the text goes to standard error instead.
 */
#include "platform/error_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdio>

#include "platform/modal_window.h"

namespace hearth {

namespace {

constexpr int kClientWidth = 499;
constexpr int kClientHeight = 361;

// A function-local static, so the memo outlives each window and gathers every error of the run.
std::string& Memo() {
  static std::string memo;
  return memo;
}

// The window's lifetime on screen: made when shown, freed when answered. The GL
// context of the game (if any) is restored afterwards.
class ErrorWindow {
 public:
  bool Open() {
    ModalWindowShape shape;
    shape.title = "Error Messages";
    shape.width = kClientWidth;
    shape.height = kClientHeight;
    return window_.Open(shape);
  }

  // Runs until an answer; true for Ignore.
  bool Run(bool fatal) {
    // Jumps to the newest entry on the first frame only, so the player can scroll freely
    // afterwards.
    bool scrollToEnd = true;
    for (;;) {
      // A false PumpEvents, the window being closed, counts as Abort.
      if (!window_.PumpEvents()) return false;
      window_.BeginFrame();
      int answer = Frame(fatal, scrollToEnd);
      scrollToEnd = false;
      window_.EndFrame();
      if (answer != 0) return answer > 0;
    }
  }

 private:
  // 0: no answer yet; 1: Ignore; -1: Abort.
  int Frame(bool fatal, bool scrollToEnd) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##errors", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // The 481 x 305 memo box leaves the bottom of the 361-pixel client area for the button row
    // placed at 328.
    ImGui::BeginChild("ErrorMemo", ImVec2(481, 305), true, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::TextUnformatted(Memo().data(), Memo().data() + Memo().size());
    if (scrollToEnd) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    int answer = 0;
    ImGui::SetCursorPos(ImVec2(8, 328));
    // Enter aborts even when Ignore is offered.
    if (ImGui::Button("Abort", ImVec2(75, 25)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
      answer = -1;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Abort the execution of the game");
    if (!fatal) {
      ImGui::SetCursorPos(ImVec2(96, 328));
      if (ImGui::Button("Ignore", ImVec2(75, 25))) answer = 1;
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("Ignore the error and continue the game");
    }
    ImGui::SetCursorPos(ImVec2(328, 328));
    // Copy and Clear give no answer, so the loop keeps running. Clear empties the memo while it is
    // on screen.
    if (ImGui::Button("Copy", ImVec2(75, 25))) SDL_SetClipboardText(Memo().c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Copy the error messages to the clipboard");
    ImGui::SetCursorPos(ImVec2(416, 328));
    if (ImGui::Button("Clear", ImVec2(75, 25))) ClearErrorMemo();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Clear the list of error messages");
    ImGui::End();
    return answer;
  }

  ModalWindow window_;
};

}  // namespace

void AppendToErrorMemo(std::string_view text) {
  std::string& memo = Memo();
  // For an empty memo and the text "a\r\nb", the memo becomes a line feed, 43 underscores, a line
  // feed, then "a\nb". The extra leading line feed separates later entries from the one before.
  if (!memo.empty()) memo += '\n';
  memo += '\n';
  memo += std::string(43, '_');
  memo += '\n';
  for (char c : text) {
    if (c == '\r') {
      memo += '\n';
    } else if (c != '\n') {
      memo += c;
    }
  }
}

const std::string& ErrorMemoText() { return Memo(); }

void ClearErrorMemo() { Memo().clear(); }

bool ShowErrorWindow(std::string_view text, bool fatal) {
  AppendToErrorMemo(text);
  ErrorWindow window;
  if (!window.Open()) {
    // No window could be made: the text goes to standard error, and only errors that
    // are not fatal go on.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return !fatal;
  }
  return window.Run(fatal);
}

}  // namespace hearth
