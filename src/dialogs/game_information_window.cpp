/*
 * Shows the game information text. ShowGameInformation either opens a window or prints one
 * headless line, then clears input. RunInformationWindow sizes and places the window from the
 * record and renders the rich text into a bitmap at the window's width. It shows that bitmap as a
 * scrolling texture. A window that neither stops the game nor covers it keeps running beside the
 * game as a side window. Otherwise it runs modally, with InformationInWindow set for
 * GameCoveredByDisplay. LoadGameInformationText replaces the record's text with a file's contents.
 */
#include "dialogs/game_information_window.h"

#include <SDL.h>
#include <imgui.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <optional>
#include <sstream>

#include "base/runner_state.h"
#include "dialogs/dialog_output.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_texture.h"
#include "dialogs/dialog_window.h"
#include "dialogs/rich_text_render.h"
#include "dialogs/side_window.h"
#include "graphics/window.h"
#include "world/input.h"

namespace hearth {

namespace {

ImU32 ColorOf(int32_t bgr) { return IM_COL32(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, 255); }

void RunInformationWindow(const GameInformationRecord& info) {
  // 1024×768 is the screen size used unless SDL_GetDisplayBounds overwrites it with display 0's
  // bounds.
  SDL_Rect screen{0, 0, 1024, 768};
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_GetDisplayBounds(0, &screen);
  DialogWindowStyle style;
  style.title = info.Caption;
  style.border = info.ShowBorder;
  style.resizable = info.Sizeable;
  style.onTop = info.StayOnTop;
  // The requested size is limited to the screen.
  style.width = std::min(info.Width, screen.w);
  style.height = std::min(info.Height, screen.h);
  if (info.ShowInGameWindow) {
    // Over the game window, covering it.
    style.border = false;
    style.x = WindowX();
    style.y = WindowY();
    style.width = WindowWidth();
    style.height = WindowHeight();
  } else {
    // A negative Left or Top centres the window: 600 pixels wide on a 1024-pixel screen gives x =
    // 212.
    style.x = info.Left >= 0 ? info.Left : (screen.w - style.width) / 2;
    style.y = info.Top >= 0 ? info.Top : (screen.h - style.height) / 2;
  }
  // Owned by the frame: a window beside the game outlives this call.
  struct Page {
    RichDocument doc;
    CBitmap32 page;
    int width = 0;
    std::optional<DialogTexture> texture;
  };
  // Shared, so copies of the frame and beforeClose all use one Page, which stays alive as long as
  // a side window holds them.
  auto state = std::make_shared<Page>();
  state->doc = ReadRichText(info.Text);
  const int32_t background = info.BackgroundColor;
  auto frame = [state, background]() -> bool {
    Page& p = *state;
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The text wraps at the window's width, again after the player resizes it.
    const int width = std::max(1, static_cast<int>(size.x) - 16);
    // The text is rendered again only when the width changes. The first frame always renders,
    // because p.width starts at 0 and width is at least 1.
    if (width != p.width) {
      p.width = width;
      p.page = RenderRichText(p.doc, width, background);
      // The old texture is reset first, so its GL texture is deleted before the new one is made.
      p.texture.reset();
      p.texture.emplace(p.page);
    }
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(0, 0), size, ColorOf(background));
    ImGui::SetCursorPos(ImVec2(0, 0));
    // The page is drawn at its own size inside a child that fills the window, so a page larger
    // than the window scrolls.
    ImGui::BeginChild("##text", size, false, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::Image(p.texture->id(), ImVec2(static_cast<float>(p.page.Width()), static_cast<float>(p.page.Height())));
    ImGui::EndChild();
    // The window closes when Escape is released.
    return ImGui::IsKeyReleased(ImGui::GetKeyIndex(ImGuiKey_Escape));
  };
  auto beforeClose = [state] { state->texture.reset(); };
  if (!info.ShowInGameWindow && !info.StopGame) {
    // The game goes on beside the window.
    OpenSideWindow(SideWindowKind::Information, style, frame, beforeClose);
    return;
  }
  // The flag is only set for the modal run and cleared once that run returns.
  Dialogs().InformationInWindow = info.ShowInGameWindow;
  RunDialogWindow(style, frame, beforeClose);
  Dialogs().InformationInWindow = false;
}

}  // namespace

void ShowGameInformation() {
  const GameInformationRecord& info = Runner().GameInformation;
  if (DialogsHaveWindows()) {
    RunInformationWindow(info);
  } else {
    HeadlessDisplay("show_info", info.Caption);
  }
  // Input is cleared on both paths.
  ClearInput();
}

bool LoadGameInformationText(const std::string& file) {
  std::error_code ec;
  // Missing files and directories give false; the filesystem error is kept in ec rather than
  // thrown.
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // On any failure the existing text is left unchanged.
  if (in.bad()) return false;
  Runner().GameInformation.Text = text.str();
  return true;
}

bool GameCoveredByDisplay() { return Dialogs().SplashInWindow || Dialogs().InformationInWindow; }

}  // namespace hearth
