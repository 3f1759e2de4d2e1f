/*
 * Turns a picture file, a text file or a video into a SplashSource and shows it through RunSplash.
 * RunSplash sizes the host window from the global splash settings, places the content, and builds
 * a frame callback that advances the video, refreshes the texture, draws and decides when to stop.
 * A splash over the game window, or with interrupt set, runs modally through RunDialogWindow. Any
 * other splash goes to a side window and RunSplash returns at once. The frame's data sits in a
 * shared_ptr captured by both callbacks, so it lives as long as the side window. Without dialog
 * windows each entry point only calls HeadlessDisplay. Input is cleared after showing, but not
 * after an error is reported.
 */
#include "dialogs/splash.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "code/error_report.h"
#include "dialogs/dialog_output.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_texture.h"
#include "dialogs/dialog_window.h"
#include "dialogs/rich_text_render.h"
#include "dialogs/side_window.h"
#include "dialogs/video_decoder.h"
#include "graphics/window.h"
#include "resources/picture_file.h"
#include "world/input.h"

namespace hearth {

namespace {

// Turns 0xBBGGRR into ImGui's packed colour with full alpha.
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
    // The starting rectangle that SDL_GetDisplayBounds fills for display 0. The video subsystem is
    // initialised first so the display can be queried.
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
  std::unique_ptr<VideoDecoder> video;
  bool loop = false;
  bool scrolls = false;  // a text page larger than the window scrolls instead of scaling
};

// Text pages keep their rendered size at the origin and scroll. Pictures and video are placed by
// PlaceSplashContent in the host window's size.
void RunSplash(SplashSource&& source, int contentWidth, int contentHeight, int32_t delayMs) {
  const SplashSettings& s = Dialogs().Splash;
  DialogWindowStyle style = HostStyle(s);
  SplashRect place =
      source.scrolls ? SplashRect{0, 0, contentWidth, contentHeight}
                     : PlaceSplashContent(s.scale, contentWidth, contentHeight, style.width, style.height);
  // Pictures and videos only: a text page keeps the set size and scrolls.
  if (!source.scrolls && s.adapt && !s.main && !s.fullScreen) {
    // With adapt on, a splash window takes the placed content's size: scale 2 on a 100x50 picture
    // gives a 200x100 window with the content at 0,0.
    style.width = std::max(1, place.width);
    style.height = std::max(1, place.height);
    place.x = place.y = 0;
  }
  // Owned by the frame: a splash beside the game outlives this call.
  struct Showing {
    SplashSource source;
    SplashRect place;
    int32_t delayMs = 0;
    SplashSettings settings;
    Uint32 start = 0;
    std::optional<DialogTexture> texture;
    CBitmap32 frame;
    double frameAt = 0, videoStart = 0;
    bool frameChanged = true;
  };
  auto state = std::make_shared<Showing>();
  state->source = std::move(source);
  state->place = place;
  state->delayMs = delayMs;
  // The settings are copied, so splash option calls made while a splash beside the game is still
  // showing do not change it.
  state->settings = s;
  state->start = SDL_GetTicks();
  state->frame = state->source.still;
  // The first video frame is decoded now so the first draw has a picture. A video that yields none
  // shows one black pixel stretched over the placement.
  if (state->source.video && !state->source.video->NextFrame(state->frame, state->frameAt)) {
    state->frame = CBitmap32::SolidColor(1, 1, 0);
  }
  auto frame = [state]() -> bool {
    Showing& w = *state;
    const SplashSettings& s = w.settings;
    const double now = SDL_GetTicks() - w.start;
    // frameAt is the current frame's time in milliseconds from the video's start. Once the elapsed
    // time since videoStart reaches it, one new frame is decoded per draw, so slow drawing makes
    // the video lag rather than skip.
    if (w.source.video && now - w.videoStart >= w.frameAt) {
      CBitmap32 next;
      double at = 0;
      if (w.source.video->NextFrame(next, at)) {
        w.frame = std::move(next);
        w.frameAt = at;
        w.frameChanged = true;
      } else if (w.source.loop && w.source.video->Rewind() && w.source.video->NextFrame(next, at)) {
        // On a loop the clock restarts at this draw, so the timestamps of the new pass count from
        // here.
        w.videoStart = now;
        w.frame = std::move(next);
        w.frameAt = at;
        w.frameChanged = true;
      } else {
        return true;  // the video has ended
      }
    }
    if (w.frameChanged) {
      // The old texture is released before one is made from the new frame; unchanged frames reuse
      // the texture.
      w.texture.reset();
      w.texture.emplace(w.frame);
      w.frameChanged = false;
    }
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The whole display is filled with the splash colour first, so the areas around scaled content
    // show it.
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(0, 0), size, ColorOf(s.color));
    if (w.source.scrolls) {
      ImGui::SetCursorPos(ImVec2(0, 0));
      ImGui::BeginChild("##text", size, false, ImGuiWindowFlags_HorizontalScrollbar);
      ImGui::Image(w.texture->id(), ImVec2(static_cast<float>(w.frame.Width()), static_cast<float>(w.frame.Height())));
      ImGui::EndChild();
    } else {
      const ImVec2 a(static_cast<float>(w.place.x), static_cast<float>(w.place.y));
      ImGui::GetWindowDrawList()->AddImage(
          w.texture->id(), a, ImVec2(a.x + static_cast<float>(w.place.width), a.y + static_cast<float>(w.place.height)));
    }
    // The delay counts from the splash's start. A delay of 0 or less never ends it, and video
    // always passes 0, so a video ends by its end, a key or a click.
    if (w.delayMs > 0 && now >= w.delayMs) return true;
    // With repeat off, a held Escape ends the splash only on its first press.
    if (s.stopKey && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return true;
    if (s.stopMouse && (ImGui::IsMouseClicked(0) || ImGui::IsMouseClicked(1) || ImGui::IsMouseClicked(2))) return true;
    return false;
  };
  // Only the texture is dropped here; the rest of the state lives until both callbacks are
  // destroyed.
  auto beforeClose = [state] { state->texture.reset(); };
  if (!s.main && !s.interrupt) {
    // The game goes on beside the splash window.
    OpenSideWindow(SideWindowKind::Splash, style, frame, beforeClose);
    return;
  }
  // The cursor choice and SplashInWindow apply only to the modal run and are restored when it
  // returns.
  SDL_ShowCursor(s.cursor ? SDL_ENABLE : SDL_DISABLE);
  Dialogs().SplashInWindow = s.main;
  RunDialogWindow(style, frame, beforeClose);
  SDL_ShowCursor(SDL_ENABLE);
  Dialogs().SplashInWindow = false;
}

}  // namespace

// Fit mode uses the smaller ratio so all the content shows: 400x300 in 800x800 gives min(800/300,
// 800/400) = 2, so 800x600 at (0, 100). An explicit scale can make the content larger than the
// panel, giving a negative x or y. Empty content gives a zero-size rectangle at the panel's
// centre.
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
    const int w = source.still.Width(), h = source.still.Height();
    RunSplash(std::move(source), w, h, delayMs);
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
    // The text is drawn on white, 16 pixels narrower than the host window (at least 1 pixel), and
    // then shown at its own size.
    source.still = RenderRichText(ReadRichText(text.str()), std::max(1, host.width - 16), 0xFFFFFF);
    const int w = source.still.Width(), h = source.still.Height();
    RunSplash(std::move(source), w, h, delayMs);
  } else {
    HeadlessDisplay("splash_show_text", file);
  }
  ClearInput();
}

void ShowSplashVideo(const std::string& file, bool loop) {
  // Names of 127 characters or more get the same error as a missing file.
  if (!FileExists(file) || file.size() >= 127) {
    ReportRunError("Video file not found (or name too long).", false);
    return;
  }
  if (DialogsHaveWindows()) {
    auto video = std::make_unique<VideoDecoder>();
    if (!video->Open(file)) {
      ReportRunError("Video file not found (or name too long).", false);
      return;
    }
    const int w = video->Width(), h = video->Height();
    SplashSource source;
    source.video = std::move(video);
    source.loop = loop;
    RunSplash(std::move(source), w, h, 0);
  } else {
    HeadlessDisplay("splash_show_video", file);
  }
  ClearInput();
}

}  // namespace hearth
