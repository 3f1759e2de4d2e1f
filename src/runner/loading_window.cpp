/*
 * Shows a borderless window with the game's loading image, a progress bar and, in debug mode, a
 * label carrying the progress message, while the game file is read and prepared. ShowLoadingWindow
 * builds it from the game settings, sizes the bar from the client size, and registers OnProgress
 * as the progress listener. Each progress report then sets the filled width, redraws the label,
 * repaints and pumps events. All state sits in one static LoadingWindow. CloseLoadingWindow
 * unregisters the listener, frees every SDL object, resets that state to defaults, and restores
 * any GL context that was current.
 */
#include "runner/loading_window.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>
#include <string>

#include "resources/font.h"
#include "runner/game_loader.h"
#include "base/runner_state.h"

namespace hearth {

namespace {

// The rectangle empty is the whole bar area, and full is its filled part. Only full.w changes with
// progress; both are repositioned when the window opens.
struct LoadingWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* image = nullptr;
  SDL_Texture* barBack = nullptr;
  SDL_Texture* barFront = nullptr;
  int frontWidth = 0, frontHeight = 0;
  bool showBar = false;
  bool scaleBar = true;
  // This is the client size used when the game has no loading image.
  int clientWidth = 332, clientHeight = 92;
  SDL_Rect empty{24, 72, 289, 16};
  // The initial filled width is overwritten by the first progress report.
  SDL_Rect full{24, 72, 105, 16};
  // The label shows the progress messages in debug mode.
  bool showLabel = false;
  SDL_Rect label{32, 72, 273, 17};
  std::unique_ptr<CFont> labelFont;
  SDL_Texture* labelText = nullptr;
};

LoadingWindow& Window() {
  static LoadingWindow w;
  return w;
}

// The pitch is width × 4 because ARGB8888 uses 4 bytes per pixel. A null texture is returned when
// creation fails, and callers skip drawing it.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const RawBitmap& bmp) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bmp.width,
                                     bmp.height);
  if (t) SDL_UpdateTexture(t, nullptr, bmp.pixels.data(), bmp.width * 4);
  return t;
}

// Draws the message in black into a transparent texture of the label's size,
// vertically centred.
void RenderLabel(std::string_view message) {
  LoadingWindow& w = Window();
  // The old texture is freed first, so each message replaces the previous one instead of leaking
  // it.
  if (w.labelText) SDL_DestroyTexture(w.labelText);
  w.labelText = nullptr;
  if (!w.renderer || !w.labelFont) return;
  const CFont& font = *w.labelFont;
  std::vector<uint32_t> pixels(static_cast<size_t>(w.label.w) * w.label.h, 0);
  // For the 17-pixel label and an 11-pixel font line, top = 3.
  const int top = (w.label.h - font.LineHeight()) / 2;
  int pen = 0;
  // Bytes are unsigned, so characters above 127 look up glyphs instead of negative indices.
  for (unsigned char c : message) {
    if (font.HasGlyph(c)) {
      const Glyph& g = font.GlyphOf(c);
      for (int gy = 0; gy < g.height; ++gy) {
        for (int gx = 0; gx < g.width; ++gx) {
          const int px = pen + g.offset + gx, py = top + gy;
          // Pixels falling outside the label are dropped, so long messages are cut at its right
          // edge.
          if (px < 0 || py < 0 || px >= w.label.w || py >= w.label.h) continue;
          const uint8_t a = font.GlyphAlpha()[static_cast<size_t>(g.y + gy) * font.SheetWidth() + g.x + gx];
          // Only the alpha channel is set, with colour bits at 0. The text is therefore black, and
          // overlapping glyphs overwrite each other rather than blend.
          pixels[static_cast<size_t>(py) * w.label.w + px] = uint32_t(a) << 24;
        }
      }
    }
    // The pen advances even for characters without a glyph, so gaps keep their width.
    pen += font.GlyphAdvance(c);
  }
  w.labelText = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w.label.w,
                                  w.label.h);
  if (!w.labelText) return;
  SDL_SetTextureBlendMode(w.labelText, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(w.labelText, nullptr, pixels.data(), w.label.w * 4);
}

// Each frame draws in this order: background colour, image stretched to the window, bar back,
// filled front, then label.
void Paint() {
  LoadingWindow& w = Window();
  if (!w.renderer) return;
  SDL_SetRenderDrawColor(w.renderer, 240, 240, 240, 255);  // button face
  SDL_RenderClear(w.renderer);
  if (w.image) SDL_RenderCopy(w.renderer, w.image, nullptr, nullptr);
  if (w.showBar) {
    if (w.barBack) SDL_RenderCopy(w.renderer, w.barBack, nullptr, &w.empty);
    if (w.barFront && w.full.w > 0) {
      if (w.scaleBar) {
        SDL_RenderCopy(w.renderer, w.barFront, nullptr, &w.full);
      } else {
        // Without scaling, the front image is cropped to the filled width instead of stretched. It
        // never shows more than its own size.
        SDL_Rect src{0, 0, std::min(w.full.w, w.frontWidth), std::min(w.full.h, w.frontHeight)};
        SDL_Rect dst{w.full.x, w.full.y, src.w, src.h};
        SDL_RenderCopy(w.renderer, w.barFront, &src, &dst);
      }
    }
  }
  if (w.showLabel && w.labelText) SDL_RenderCopy(w.renderer, w.labelText, nullptr, &w.label);
  SDL_RenderPresent(w.renderer);
}

void OnProgress(int percent, std::string_view message) {
  LoadingWindow& w = Window();
  // With the default 332-pixel client, the bar is 284 wide, so 50 percent gives full.w = 142.
  w.full.w = static_cast<int>(std::lround(percent * w.empty.w / 100.0));
  if (w.showLabel) RenderLabel(message);
  Paint();
  // Pumping events on every report keeps the window responsive during long sections.
  SDL_PumpEvents();
}

}  // namespace

void ShowLoadingWindow(bool debug) {
  RunnerState& runner = Runner();
  GameSettingsRecord& g = runner.GameSettings;
  // Without a display, or if video cannot start, no window is made. Progress then goes nowhere,
  // because no listener is set.
  if (!HasDisplay()) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  LoadingWindow& w = Window();
  // A loading image sets the window to its exact size, and the bar positions below are derived
  // from that size.
  if (g.LoadingImage) {
    w.clientWidth = g.LoadingImage->width;
    w.clientHeight = g.LoadingImage->height;
  }
  // The window is created hidden and shown only after the first frame is ready. The max(1, ...)
  // keeps a zero-sized image from giving a zero-sized window.
  w.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, w.clientWidth),
                              std::max(1, w.clientHeight), SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!w.window) return;
  // Software drawing: a GL renderer would make its own context current and take it
  // away again when the window closes, under the game's drawing device.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (w.renderer) {
    if (g.LoadingImage) w.image = MakeTexture(w.renderer, *g.LoadingImage);
    w.showBar = g.ShowProgressBar;
    w.scaleBar = g.ScaleProgressBar;
    if (g.ShowProgressBar && g.ProgressBarBack) w.barBack = MakeTexture(w.renderer, *g.ProgressBarBack);
    if (g.ShowProgressBar && g.ProgressBarFront) {
      w.barFront = MakeTexture(w.renderer, *g.ProgressBarFront);
      w.frontWidth = g.ProgressBarFront->width;
      w.frontHeight = g.ProgressBarFront->height;
    }
  }
  // LoadingAlpha 128 gives an opacity of about 0.50. Negative values clamp to 0.
  if (g.LoadingAlpha < 255) SDL_SetWindowOpacity(w.window, std::max(0, g.LoadingAlpha) / 255.0f);
  // The label needs both debug mode and a progress bar.
  w.showLabel = debug && g.ShowProgressBar;
  if (w.showLabel) {
    w.labelFont = std::make_unique<CFont>();
    // 11 pixels high at the usual 96 dots per inch.
    if (!w.labelFont->CreateSystemFont("MS Sans Serif", 8, false, false, 32, 127)) w.labelFont.reset();
  }
  // The bar and the label sit 32 pixels above the bottom; the bar is as wide as the
  // client less its margins.
  w.empty.y = w.full.y = w.label.y = w.clientHeight - 32;
  w.empty.w = w.clientWidth - 2 * w.empty.x;
  // The window took the bitmaps over.
  g.ProgressBarBack.reset();
  g.ProgressBarFront.reset();
  g.LoadingImage.reset();
  // From here on, every ReportProgress call repaints this window.
  SetProgressListener(&OnProgress);
  // The first frame is drawn at 0 percent before the window becomes visible.
  OnProgress(0, "Loading");
  SDL_ShowWindow(w.window);
  Paint();
}

void CloseLoadingWindow() {
  LoadingWindow& w = Window();
  // Closing a window can take the current GL context away with it; the game's drawing
  // device, made while this window was open, keeps its context.
  SDL_Window* glWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext glContext = SDL_GL_GetCurrentContext();
  SetProgressListener(nullptr);
  // Every texture is freed before the renderer that created it.
  for (SDL_Texture* t : {w.image, w.barBack, w.barFront, w.labelText}) {
    if (t) SDL_DestroyTexture(t);
  }
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  // Resetting to defaults lets a later ShowLoadingWindow start from the default size and
  // rectangles.
  w = LoadingWindow{};
  // The saved context is restored only when it belonged to a window other than this one, which is
  // now gone.
  if (glWindow && glContext && glWindow != Window().window) SDL_GL_MakeCurrent(glWindow, glContext);
}

}  // namespace hearth
