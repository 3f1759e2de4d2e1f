/*
 * Runs a tool window that stays open beside the game. Each step that touches its contexts first
 * saves the GL window, GL context and ImGui context that are current, makes its own current, and
 * restores the saved ones afterwards. Begin and End bracket one frame, Process feeds it the events
 * that EventWindowId routes to it, and Ok reports whether every step of construction succeeded.
 */
#include "platform/tool_window.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>

namespace hearth {

ToolWindow::ToolWindow(const ModalWindowShape& shape, const std::function<void()>& addFonts) {
  // Saved before MakeCurrent below replaces them.
  SDL_Window* gameWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext gameContext = SDL_GL_GetCurrentContext();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  // Same as the modal window: a zero or negative size becomes 1.
  window_ = SDL_CreateWindow(shape.title.c_str(), shape.x, shape.y, std::max(1, shape.width), std::max(1, shape.height),
                             SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | shape.flags);
  if (window_) {
    if (shape.opacity < 1.0f) SDL_SetWindowOpacity(window_, std::max(0.0f, shape.opacity));
    context_ = SDL_GL_CreateContext(window_);
  }
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    // The game's loop must not wait for this window's vertical blank.
    SDL_GL_SetSwapInterval(0);
    if (shape.raise) SDL_RaiseWindow(window_);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    imgui_ = CreateWindowImGui(window_, context_, addFonts);
    // CreateWindowImGui leaves its own context current, so the context that was current before is
    // put back.
    ImGui::SetCurrentContext(previous);
  }
  // When nothing was current before, the tool window's context simply stays current.
  if (gameWindow && gameContext) SDL_GL_MakeCurrent(gameWindow, gameContext);
}

ToolWindow::~ToolWindow() {
  if (imgui_) {
    SDL_Window* gameWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext gameContext = SDL_GL_GetCurrentContext();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // The backends need this window's GL and ImGui contexts current to shut down.
    SDL_GL_MakeCurrent(window_, context_);
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_);
    // If the destroyed context was the current one, the current context becomes null rather than a
    // freed pointer.
    ImGui::SetCurrentContext(previous == imgui_ ? nullptr : previous);
    // The window being destroyed is not made current again.
    if (gameWindow && gameContext && gameWindow != window_) SDL_GL_MakeCurrent(gameWindow, gameContext);
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void ToolWindow::Process(const SDL_Event& e) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  // Events go to this window's ImGui state, and the caller's context is current again afterwards.
  ImGui::SetCurrentContext(imgui_);
  ImGui_ImplSDL2_ProcessEvent(&e);
  ImGui::SetCurrentContext(previous);
}

void ToolWindow::Begin() {
  // Saved in members for End to restore, so each Begin needs its own End before the next Begin.
  gameWindow_ = SDL_GL_GetCurrentWindow();
  gameContext_ = SDL_GL_GetCurrentContext();
  previousImGui_ = ImGui::GetCurrentContext();
  SDL_GL_MakeCurrent(window_, context_);
  ImGui::SetCurrentContext(imgui_);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  // Together with the position above, this sizes the next ImGui window to the client area.
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
}

void ToolWindow::End() {
  PresentImGuiFrame(window_);
  ImGui::SetCurrentContext(previousImGui_);
  if (gameWindow_ && gameContext_) SDL_GL_MakeCurrent(gameWindow_, gameContext_);
}

Uint32 EventWindowId(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    // Events that carry no window, such as SDL_QUIT, give 0.
    default: return 0;
  }
}

}  // namespace hearth
