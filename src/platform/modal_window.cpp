/*
 * Shows a window of the runner's own with its own GL 3.3 core context and Dear ImGui context, and
 * keeps the GL window, GL context and ImGui context that were current before, so the destructor
 * can make them current again. A caller opens it, then each frame calls PumpEvents, BeginFrame,
 * its ImGui calls and EndFrame. CreateWindowImGui and PresentImGuiFrame are shared with the tool
 * windows.
 */
#include "platform/modal_window.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>

namespace hearth {

bool ModalWindow::Open(const ModalWindowShape& shape, const std::function<void()>& addFonts) {
  // Video may not be started yet when a message is shown, and no window can be made without it.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Read before MakeCurrent below replaces them; the destructor makes these current again.
  previousWindow_ = SDL_GL_GetCurrentWindow();
  previousContext_ = SDL_GL_GetCurrentContext();
  // These attributes only affect contexts created after them, so they must come before
  // SDL_GL_CreateContext.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | shape.flags;
  // A zero or negative size becomes 1; for example, a width of 0 opens a window 1 pixel wide.
  const int w = std::max(1, shape.width), h = std::max(1, shape.height);
  // Kept so SetShape can place the window by hand when shaping fails.
  x_ = shape.x;
  y_ = shape.y;
  // A shaped window waits off the screen until it has its shape.
  if (shape.shaped) {
    window_ = SDL_CreateShapedWindow(shape.title.c_str(), static_cast<unsigned>(shape.x), static_cast<unsigned>(shape.y),
                                     static_cast<unsigned>(w), static_cast<unsigned>(h), flags);
  }
  // Reached both for a plain window and for a shaped window that could not be made, which then
  // opens as a plain rectangle.
  if (!window_) window_ = SDL_CreateWindow(shape.title.c_str(), shape.x, shape.y, w, h, flags);
  // Returning early leaves some members set; the destructor releases whatever was made.
  if (!window_) return false;
  // Only values below 1 are applied, and negative ones are clamped to 0.
  if (shape.opacity < 1.0f) SDL_SetWindowOpacity(window_, std::max(0.0f, shape.opacity));
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return false;
  SDL_GL_MakeCurrent(window_, context_);
  // Swaps wait for the vertical blank, which paces this window's loop.
  SDL_GL_SetSwapInterval(1);
  if (shape.raise) SDL_RaiseWindow(window_);
  previousImGui_ = ImGui::GetCurrentContext();
  // The new ImGui context is left current and stays current until the destructor.
  imgui_ = CreateWindowImGui(window_, context_, addFonts);
  return true;
}

ImGuiContext* CreateWindowImGui(SDL_Window* window, SDL_GLContext context, const std::function<void()>& addFonts) {
  IMGUI_CHECKVERSION();
  ImGuiContext* imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(imgui);
  // With no ini file name, Dear ImGui neither reads nor writes a layout file.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsLight();
  // Runs before the backends are set up, so the fonts it adds are in the atlas that the first
  // frame builds.
  if (addFonts) addFonts();
  ImGui_ImplSDL2_InitForOpenGL(window, context);
  // This GLSL version matches the 3.3 core context that both window kinds request.
  ImGui_ImplOpenGL3_Init("#version 330 core");
  return imgui;
}

// The backends are shut down while this window's GL and ImGui contexts are still current and
// before the GL context is deleted. After that the earlier contexts are made current again.
ModalWindow::~ModalWindow() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_);
    ImGui::SetCurrentContext(previousImGui_);
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // The earlier GL context is restored only when there was both a window and a context before.
  if (previousWindow_ && previousContext_) SDL_GL_MakeCurrent(previousWindow_, previousContext_);
}

void ModalWindow::SetShape(const uint32_t* pixels, int width, int height, uint32_t keyArgb) {
  if (!window_ || !SDL_IsShapedWindow(window_)) return;
  // Wraps the caller's pixels without copying them; the pitch is 4 bytes per pixel, so a 100-pixel
  // row takes 400 bytes.
  SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  SDL_WindowShapeMode mode{};
  mode.mode = ShapeModeColorKey;
  // Unpacks the red, green and blue bytes of 0xAARRGGBB; for example, 0xFF00FF00 gives 0, 255, 0.
  // Alpha is fixed at 255.
  mode.parameters.colorKey = SDL_Color{static_cast<Uint8>(keyArgb >> 16), static_cast<Uint8>(keyArgb >> 8),
                                       static_cast<Uint8>(keyArgb), 255};
  // If the mask or the shape fails, the window is moved to its place by hand and stays a plain
  // rectangle.
  if (!mask || SDL_SetWindowShape(window_, mask, &mode) != 0) SDL_SetWindowPosition(window_, x_, y_);
  if (mask) SDL_FreeSurface(mask);
}

bool ModalWindow::PumpEvents() {
  SDL_Event e;
  // Drains the whole queue and hands each event to ImGui first. Events meant for other windows are
  // used up here too.
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
        e.window.windowID == SDL_GetWindowID(window_)) {
      return false;
    }
  }
  return true;
}

void ModalWindow::BeginFrame() {
  // The backends prepare the frame before ImGui::NewFrame reads what they set.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ModalWindow::EndFrame() { PresentImGuiFrame(window_); }

void PresentImGuiFrame(SDL_Window* window) {
  ImGui::Render();
  int w = 0, h = 0;
  // The drawable size is in pixels and can differ from the window size on high-DPI screens.
  SDL_GL_GetDrawableSize(window, &w, &h);
  glViewport(0, 0, w, h);
  glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window);
}

}  // namespace hearth
