/*
 * Keeps a process-wide list of extra tool windows, at most one per SideWindowKind, each with its
 * own GL context and a frame callback. Opening one registers Claim with the event pump, so SDL
 * events for a side window go to it instead of the game. The claimer is removed when the last
 * window goes. UpdateSideWindows draws each open window once, then removes those whose frame
 * returned true or whose close button was pressed. Close runs the release callback inside the
 * window's context before the window is destroyed.
 */
#include "dialogs/side_window.h"

#include <SDL.h>
#include <imgui.h>

#include <memory>
#include <vector>

#include "platform/event_pump.h"
#include "platform/tool_window.h"

namespace hearth {

namespace {

struct SideWindow {
  SideWindowKind kind;
  std::unique_ptr<ToolWindow> window;
  std::function<bool()> frame;
  std::function<void()> beforeClose;
  // Set by the frame returning true or by a close event; the window is removed at the end of the
  // next UpdateSideWindows.
  bool closing = false;
};

// Process-wide like the windows themselves: they outlive a game restart only until the
// game they belong to ends.
std::vector<std::unique_ptr<SideWindow>>& Windows() {
  static std::vector<std::unique_ptr<SideWindow>> windows;
  return windows;
}

void Close(SideWindow& w) {
  if (w.beforeClose && w.window) {
    // The window's GL context is current while its textures go.
    w.window->Begin();
    w.beforeClose();
    w.window->End();
  }
  w.window.reset();
}

// Returns true only for events addressed to a side window. Events with no window id, or for any
// other window, go on to the game.
bool Claim(const SDL_Event& e) {
  const Uint32 id = EventWindowId(e);
  if (id == 0) return false;
  const bool close = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE;
  for (auto& w : Windows()) {
    if (w->window && w->window->Id() == id) {
      w->window->Process(e);
      if (close) w->closing = true;
      return true;
    }
  }
  // The game window: with other windows open, closing it sends no quit of its own.
  if (close && !Windows().empty()) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return false;
}

void Remove(SideWindowKind kind) {
  auto& all = Windows();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i]->kind != kind) continue;
    Close(*all[i]);
    // Stops at the first match because OpenSideWindow keeps at most one window per kind.
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  // Checked even when nothing matched, so the claimer goes whenever the list is empty.
  if (all.empty()) RemoveEventClaimer(&Claim);
}

}  // namespace

void OpenSideWindow(SideWindowKind kind, const DialogWindowStyle& style, std::function<bool()> frame,
                    std::function<void()> beforeClose) {
  // The old window of this kind is closed, with its beforeClose run, before the new one is made.
  // If the new window is not Ok, the call ends with no window of that kind.
  Remove(kind);
  auto w = std::make_unique<SideWindow>();
  w->kind = kind;
  w->window = std::make_unique<ToolWindow>(DialogWindowShape(style));
  if (!w->window->Ok()) return;
  w->frame = std::move(frame);
  w->beforeClose = std::move(beforeClose);
  Windows().push_back(std::move(w));
  AddEventClaimer(&Claim);
  // The first frame is drawn at once, and a frame that returns true closes the window in this same
  // call.
  UpdateSideWindows();
}

bool SideWindowOpen(SideWindowKind kind) {
  for (const auto& w : Windows()) {
    if (w->kind == kind) return true;
  }
  return false;
}

void UpdateSideWindows() {
  auto& all = Windows();
  for (size_t i = 0; i < all.size(); ++i) {
    SideWindow& w = *all[i];
    // A window closed by the player is not drawn again before it is removed.
    if (!w.closing) {
      w.window->Begin();
      ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
      ImGui::Begin("##side", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoBackground);
      w.closing = w.frame();
      ImGui::End();
      ImGui::PopStyleVar();
      w.window->End();
    }
  }
  // Removal waits until every window has been drawn and runs backward, so erasing does not disturb
  // the indices in use.
  for (size_t i = all.size(); i-- > 0;) {
    if (all[i]->closing) Remove(all[i]->kind);
  }
}

// Removing from the back until the list is empty; the last removal also drops the event claimer.
void CloseSideWindows() {
  while (!Windows().empty()) Remove(Windows().back()->kind);
}

}  // namespace hearth
