#include "dialogs/splash.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "code/error_report.h"
#include "dialogs/dialog_output.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_texture.h"
#include "dialogs/dialog_window.h"
#include "dialogs/rich_text_render.h"
#include "dialogs/video_decoder.h"
#include "graphics/window.h"
#include "resources/picture_file.h"
#include "world/input.h"

namespace hearth {

namespace {

ImU32 ColorOf(int32_t bgr) { return IM_COL32(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, 255); }

bool FileExists(const std::string& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

// The window that hosts the splash: over the game window when "main" is set, the
// whole screen when "full screen" is, else a splash window of the set size.
DialogWindowStyle HostStyle(const SplashSettings& s) {
  DialogWindowStyle style;
  style.title = s.caption;
  style.onTop = s.top;
  if (s.main) {
    style.border = false;
    style.x = WindowX();
    style.y = WindowY();
    style.width = WindowWidth();
    style.height = WindowHeight();
  } else if (s.fullScreen) {
    SDL_Rect screen{0, 0, 1024, 768};
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GetDisplayBounds(0, &screen);
    style.border = false;
    style.x = 0;
    style.y = 0;
    style.width = screen.w;
    style.height = screen.h;
  } else {
    style.border = s.border;
    style.width = s.width;
    style.height = s.height;
  }
  return style;
}

// How the pictures of one splash come: a fixed one, or the frames of a video.
struct SplashSource {
  CBitmap32 still;
  VideoDecoder* video = nullptr;
  bool loop = false;
  bool scrolls = false;  // a text page larger than the window scrolls instead of scaling
};

void RunSplash(SplashSource& source, int contentWidth, int contentHeight, int32_t delayMs) {
  const SplashSettings& s = Dialogs().Splash;
  DialogWindowStyle style = HostStyle(s);
  SplashRect place =
      source.scrolls ? SplashRect{0, 0, contentWidth, contentHeight}
                     : PlaceSplashContent(s.scale, contentWidth, contentHeight, style.width, style.height);
  if (!source.scrolls && s.adapt && !s.main && !s.fullScreen) {
    style.width = std::max(1, place.width);
    style.height = std::max(1, place.height);
    place.x = place.y = 0;
  }
  SDL_ShowCursor(s.cursor ? SDL_ENABLE : SDL_DISABLE);
  Dialogs().SplashInWindow = s.main;
  const Uint32 start = SDL_GetTicks();
  std::optional<DialogTexture> texture;
  CBitmap32 frame = source.still;
  double frameAt = 0, videoStart = 0;
  bool frameChanged = true;
  if (source.video && !source.video->NextFrame(frame, frameAt)) frame = CBitmap32::SolidColor(1, 1, 0);
  RunDialogWindow(
      style,
      [&]() -> bool {
        const double now = SDL_GetTicks() - start;
        if (source.video && now - videoStart >= frameAt) {
          CBitmap32 next;
          double at = 0;
          if (source.video->NextFrame(next, at)) {
            frame = std::move(next);
            frameAt = at;
            frameChanged = true;
          } else if (source.loop && source.video->Rewind() && source.video->NextFrame(next, at)) {
            videoStart = now;
            frame = std::move(next);
            frameAt = at;
            frameChanged = true;
          } else {
            return true;  // the video has ended
          }
        }
        if (frameChanged) {
          texture.reset();
          texture.emplace(frame);
          frameChanged = false;
        }
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(0, 0), size, ColorOf(s.color));
        if (source.scrolls) {
          ImGui::SetCursorPos(ImVec2(0, 0));
          ImGui::BeginChild("##text", size, false, ImGuiWindowFlags_HorizontalScrollbar);
          ImGui::Image(texture->id(), ImVec2(static_cast<float>(frame.Width()), static_cast<float>(frame.Height())));
          ImGui::EndChild();
        } else {
          const ImVec2 a(static_cast<float>(place.x), static_cast<float>(place.y));
          ImGui::GetWindowDrawList()->AddImage(
              texture->id(), a, ImVec2(a.x + static_cast<float>(place.width), a.y + static_cast<float>(place.height)));
        }
        if (delayMs > 0 && now >= delayMs) return true;
        if (s.stopKey && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return true;
        if (s.stopMouse && (ImGui::IsMouseClicked(0) || ImGui::IsMouseClicked(1) || ImGui::IsMouseClicked(2)))
          return true;
        return false;
      },
      [&] { texture.reset(); });
  SDL_ShowCursor(SDL_ENABLE);
  Dialogs().SplashInWindow = false;
}

}  // namespace

SplashRect PlaceSplashContent(double scale, int contentWidth, int contentHeight, int panelWidth, int panelHeight) {
  if (contentWidth <= 0 || contentHeight <= 0) return SplashRect{panelWidth / 2, panelHeight / 2, 0, 0};
  const double s = scale > 0 ? scale
                             : std::min(static_cast<double>(panelHeight) / contentHeight,
                                        static_cast<double>(panelWidth) / contentWidth);
  SplashRect r;
  r.width = static_cast<int>(std::nearbyint(contentWidth * s));
  r.height = static_cast<int>(std::nearbyint(contentHeight * s));
  r.x = (panelWidth - r.width) / 2;
  r.y = (panelHeight - r.height) / 2;
  return r;
}

void ShowSplashImage(const std::string& file, int32_t delayMs) {
  if (!FileExists(file)) {
    ReportRunError("Image file not found.", false);
    return;
  }
  if (DialogsHaveWindows()) {
    const auto picture = ReadPictureFile(file);
    if (!picture) {
      ReportRunError("Image file not found.", false);
      return;
    }
    SplashSource source;
    source.still = CBitmap32::FromPicture(*picture, true, false, false);
    RunSplash(source, source.still.Width(), source.still.Height(), delayMs);
  } else {
    HeadlessDisplay("splash_show_image", file);
  }
  ClearInput();
}

void ShowSplashText(const std::string& file, int32_t delayMs) {
  if (!FileExists(file)) {
    ReportRunError("Text file not found.", false);
    return;
  }
  if (DialogsHaveWindows()) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const SplashSettings& s = Dialogs().Splash;
    const DialogWindowStyle host = HostStyle(s);
    SplashSource source;
    source.scrolls = true;
    source.still = RenderRichText(ReadRichText(text.str()), std::max(1, host.width - 16), 0xFFFFFF);
    RunSplash(source, source.still.Width(), source.still.Height(), delayMs);
  } else {
    HeadlessDisplay("splash_show_text", file);
  }
  ClearInput();
}

void ShowSplashVideo(const std::string& file, bool loop) {
  if (!FileExists(file) || file.size() >= 127) {
    ReportRunError("Video file not found (or name too long).", false);
    return;
  }
  if (DialogsHaveWindows()) {
    VideoDecoder video;
    if (!video.Open(file)) {
      ReportRunError("Video file not found (or name too long).", false);
      return;
    }
    SplashSource source;
    source.video = &video;
    source.loop = loop;
    RunSplash(source, video.Width(), video.Height(), 0);
  } else {
    HeadlessDisplay("splash_show_video", file);
  }
  ClearInput();
}

}  // namespace hearth
