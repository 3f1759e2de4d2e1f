#pragma once
// A window of the runner's own that the player answers before anything else goes on
// (error messages, dialogs): an SDL window with its own GL and Dear ImGui contexts,
// current while it is open. The game's contexts are current again once it closes.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

struct ImGuiContext;

namespace hearth {

struct ModalWindowShape {
  std::string title;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = 1;
  int height = 1;
  uint32_t flags = 0;  // added to a shown OpenGL window
  float opacity = 1.0f;
  bool raise = false;
  // The window may be given a shape (SetShape); such a window has no border.
  bool shaped = false;
};

// A Dear ImGui context for a window of the runner's own (its GL context current), made
// current, with the tool windows' look; addFonts runs before the first frame.
ImGuiContext* CreateWindowImGui(SDL_Window* window, SDL_GLContext context, const std::function<void()>& addFonts);

// Renders the current ImGui frame into window (its GL context current), cleared to the
// tool windows' colour, and presents it.
void PresentImGuiFrame(SDL_Window* window);

class ModalWindow {
 public:
  ModalWindow() = default;
  ModalWindow(const ModalWindow&) = delete;
  ModalWindow& operator=(const ModalWindow&) = delete;
  ~ModalWindow();

  // addFonts runs with the window's ImGui context current, before the first frame.
  bool Open(const ModalWindowShape& shape, const std::function<void()>& addFonts = {});
  // Hands waiting events to the window; false once the player closed it or quit.
  bool PumpEvents();
  // ImGui calls go between the two; EndFrame clears to the window colour and presents.
  void BeginFrame();
  void EndFrame();
  SDL_Window* window() const { return window_; }
  // Shapes a window opened `shaped`: pixels (0xAARRGGBB, width x height, the client
  // size) of the colour `keyArgb` are cut out of it. A window that cannot take the shape
  // stays a plain rectangle.
  void SetShape(const uint32_t* pixels, int width, int height, uint32_t keyArgb);

 private:
  SDL_Window* window_ = nullptr;
  int x_ = 0, y_ = 0;  // where a shaped window goes once it has its shape
  SDL_GLContext context_ = nullptr;
  SDL_Window* previousWindow_ = nullptr;
  SDL_GLContext previousContext_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  ImGuiContext* previousImGui_ = nullptr;
};

}  // namespace hearth
