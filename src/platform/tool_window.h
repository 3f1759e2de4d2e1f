#pragma once
// A window of the runner's own that stays open beside the running game (the debug
// windows, game information or a splash that does not stop the game): an SDL window with
// its own GL and Dear ImGui contexts. Frames are drawn between Begin and End; the game's
// GL context and any other ImGui context are current again afterwards.
#include <SDL.h>

#include <functional>
#include <string>

#include "platform/modal_window.h"

struct ImGuiContext;

namespace hearth {

class ToolWindow {
 public:
  // addFonts runs with the window's ImGui context current, before the first frame.
  explicit ToolWindow(const ModalWindowShape& shape, const std::function<void()>& addFonts = {});
  ~ToolWindow();
  ToolWindow(const ToolWindow&) = delete;
  ToolWindow& operator=(const ToolWindow&) = delete;

  bool Ok() const { return imgui_ != nullptr; }
  Uint32 Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }
  SDL_Window* window() const { return window_; }
  void SetCaption(const std::string& caption) { SDL_SetWindowTitle(window_, caption.c_str()); }

  void Process(const SDL_Event& e);
  // Begin also places the next ImGui window over the whole client area.
  void Begin();
  void End();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  SDL_Window* gameWindow_ = nullptr;
  SDL_GLContext gameContext_ = nullptr;
  ImGuiContext* previousImGui_ = nullptr;
};

// The window an SDL event is meant for (0 for events of no window).
Uint32 EventWindowId(const SDL_Event& e);

}  // namespace hearth
