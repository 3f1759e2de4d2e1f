#include "platform/modal_window.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>

namespace hearth {

bool ModalWindow::Open(const ModalWindowShape& shape, const std::function<void()>& addFonts) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  previousWindow_ = SDL_GL_GetCurrentWindow();
  previousContext_ = SDL_GL_GetCurrentContext();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  window_ = SDL_CreateWindow(shape.title.c_str(), shape.x, shape.y, std::max(1, shape.width),
                             std::max(1, shape.height), SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | shape.flags);
  if (!window_) return false;
  if (shape.opacity < 1.0f) SDL_SetWindowOpacity(window_, std::max(0.0f, shape.opacity));
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return false;
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(1);
  if (shape.raise) SDL_RaiseWindow(window_);
  IMGUI_CHECKVERSION();
  previousImGui_ = ImGui::GetCurrentContext();
  imgui_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(imgui_);
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsLight();
  if (addFonts) addFonts();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  return true;
}

ModalWindow::~ModalWindow() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_);
    ImGui::SetCurrentContext(previousImGui_);
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (previousWindow_ && previousContext_) SDL_GL_MakeCurrent(previousWindow_, previousContext_);
}

bool ModalWindow::PumpEvents() {
  SDL_Event e;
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
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ModalWindow::EndFrame() { PresentImGuiFrame(window_); }

void PresentImGuiFrame(SDL_Window* window) {
  ImGui::Render();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  glViewport(0, 0, w, h);
  glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window);
}

}  // namespace hearth
