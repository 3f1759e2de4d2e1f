#include "runner/loading_window.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "runner/game_loader.h"
#include "runner/runner_state.h"

namespace hearth {

namespace {

struct LoadingWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* image = nullptr;
  SDL_Texture* barBack = nullptr;
  SDL_Texture* barFront = nullptr;
  int frontWidth = 0, frontHeight = 0;
  bool showBar = false;
  bool scaleBar = true;
  int clientWidth = 332, clientHeight = 92;
  SDL_Rect empty{24, 72, 289, 16};
  SDL_Rect full{24, 72, 105, 16};
};

LoadingWindow& Window() {
  static LoadingWindow w;
  return w;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const RawBitmap& bmp) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bmp.width,
                                     bmp.height);
  if (t) SDL_UpdateTexture(t, nullptr, bmp.pixels.data(), bmp.width * 4);
  return t;
}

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
        SDL_Rect src{0, 0, std::min(w.full.w, w.frontWidth), std::min(w.full.h, w.frontHeight)};
        SDL_Rect dst{w.full.x, w.full.y, src.w, src.h};
        SDL_RenderCopy(w.renderer, w.barFront, &src, &dst);
      }
    }
  }
  SDL_RenderPresent(w.renderer);
}

void OnProgress(int percent, std::string_view /*message*/) {
  LoadingWindow& w = Window();
  w.full.w = static_cast<int>(std::lround(percent * w.empty.w / 100.0));
  Paint();
  SDL_PumpEvents();
}

}  // namespace

void ShowLoadingWindow(bool debug) {
  (void)debug;
  RunnerState& runner = Runner();
  GameSettingsRecord& g = runner.GameSettings;
  if (!HasDisplay()) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  LoadingWindow& w = Window();
  if (g.LoadingImage) {
    w.clientWidth = g.LoadingImage->width;
    w.clientHeight = g.LoadingImage->height;
  }
  w.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, w.clientWidth),
                              std::max(1, w.clientHeight), SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!w.window) return;
  w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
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
  if (g.LoadingAlpha < 255) SDL_SetWindowOpacity(w.window, std::max(0, g.LoadingAlpha) / 255.0f);
  // The bar sits 32 pixels above the bottom, as wide as the client less its margins.
  w.empty.y = w.full.y = w.clientHeight - 32;
  w.empty.w = w.clientWidth - 2 * w.empty.x;
  // The window took the bitmaps over.
  g.ProgressBarBack.reset();
  g.ProgressBarFront.reset();
  g.LoadingImage.reset();
  SetProgressListener(&OnProgress);
  OnProgress(0, "Loading");
  SDL_ShowWindow(w.window);
  Paint();
}

void CloseLoadingWindow() {
  LoadingWindow& w = Window();
  SetProgressListener(nullptr);
  for (SDL_Texture* t : {w.image, w.barBack, w.barFront}) {
    if (t) SDL_DestroyTexture(t);
  }
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  w = LoadingWindow{};
}

}  // namespace hearth
