#include "platform/error_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <cstdio>

namespace hearth {

namespace {

constexpr int kClientWidth = 499;
constexpr int kClientHeight = 361;

std::string& Memo() {
  static std::string memo;
  return memo;
}

// The window's lifetime on screen: made when shown, freed when answered. The GL
// context of the game (if any) is restored afterwards.
class ErrorWindow {
 public:
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    previousWindow_ = SDL_GL_GetCurrentWindow();
    previousContext_ = SDL_GL_GetCurrentContext();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("Error Messages", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kClientWidth,
                               kClientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return false;
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    IMGUI_CHECKVERSION();
    previousImGui_ = ImGui::GetCurrentContext();
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    return true;
  }

  ~ErrorWindow() {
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

  // Runs until an answer; true for Ignore.
  bool Run(bool fatal) {
    bool scrollToEnd = true;
    for (;;) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
            e.window.windowID == SDL_GetWindowID(window_)) {
          return false;
        }
      }
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      int answer = Frame(fatal, scrollToEnd);
      scrollToEnd = false;
      ImGui::Render();
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window_, &w, &h);
      glViewport(0, 0, w, h);
      glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      SDL_GL_SwapWindow(window_);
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
    ImGui::BeginChild("ErrorMemo", ImVec2(481, 305), true, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::TextUnformatted(Memo().data(), Memo().data() + Memo().size());
    if (scrollToEnd) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    int answer = 0;
    ImGui::SetCursorPos(ImVec2(8, 328));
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
    if (ImGui::Button("Copy", ImVec2(75, 25))) SDL_SetClipboardText(Memo().c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Copy the error messages to the clipboard");
    ImGui::SetCursorPos(ImVec2(416, 328));
    if (ImGui::Button("Clear", ImVec2(75, 25))) ClearErrorMemo();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Clear the list of error messages");
    ImGui::End();
    return answer;
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_Window* previousWindow_ = nullptr;
  SDL_GLContext previousContext_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  ImGuiContext* previousImGui_ = nullptr;
};

}  // namespace

void AppendToErrorMemo(std::string_view text) {
  std::string& memo = Memo();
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
