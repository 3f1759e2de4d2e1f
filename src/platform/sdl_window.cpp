/*
 * Runs the single game window on SDL2. One WindowPlatform, made on first use through P(), holds
 * the state all the functions share: whether video is up, whether the offscreen driver was chosen,
 * the window itself and the cursor set for it. InitVideo starts video once, and GameSdlWindow
 * creates the window on first call. The Platform setters act on that window and do nothing until
 * it exists. The cursor-position functions keep a stored position that stands in for the real
 * cursor when there is no real display.
 */
#include "platform/sdl_window.h"

#include <cstdlib>
#include <cstring>

#include "base/runner_state.h"

namespace hearth {

namespace {

struct WindowPlatform {
  bool videoUp = false;
  bool offscreen = false;
  // Owned here and destroyed only by DestroyGameSdlWindow.
  SDL_Window* window = nullptr;
  // The system cursor set last; it is freed when replaced or when the window is destroyed.
  SDL_Cursor* cursor = nullptr;
  // The offscreen driver has no real cursor; keep its position here.
  int fakeCursorX = 0, fakeCursorY = 0;
};

WindowPlatform& P() {
  static WindowPlatform p;
  return p;
}

}  // namespace

bool InitVideo() {
  WindowPlatform& p = P();
  if (p.videoUp) return true;
  // HasDisplay deciding there is none selects the offscreen driver before the first attempt.
  if (!HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // A display that will not open is treated as none.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // If the second attempt fails, videoUp stays false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // Read from the driver actually running, so this is also true when the fallback above chose
  // offscreen.
  p.offscreen = driver && std::strcmp(driver, "offscreen") == 0;
  p.videoUp = true;
  return true;
}

bool VideoIsOffscreen() { return P().offscreen; }

SDL_Window* GameSdlWindow() {
  WindowPlatform& p = P();
  if (p.window) return p.window;
  if (!InitVideo()) return nullptr;
  // Set before the window is created so that the context later made for it is 3.3 core,
  // double-buffered and without a depth buffer.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // The window starts hidden and is shown through PlatformSetVisible. If creation fails, p.window
  // stays null and the next call tries again.
  p.window = SDL_CreateWindow("", 100, 100, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  return p.window;
}

void DestroyGameSdlWindow() {
  WindowPlatform& p = P();
  // The cursor is freed before the window goes, and both are reset to null so GameSdlWindow can
  // make a new window later.
  if (p.cursor) SDL_FreeCursor(p.cursor);
  p.cursor = nullptr;
  if (p.window) SDL_DestroyWindow(p.window);
  p.window = nullptr;
}

ScreenRect PlatformClientRect() {
  ScreenRect r;
  SDL_Window* w = P().window;
  // Without a window the result is an all-zero rect.
  if (!w) return r;
  SDL_GetWindowPosition(w, &r.x, &r.y);
  SDL_GetWindowSize(w, &r.w, &r.h);
  return r;
}

void PlatformSetClientRect(const ScreenRect& r) {
  SDL_Window* w = P().window;
  if (!w) return;
  // A zero or negative size becomes 1; the size is set before the position.
  SDL_SetWindowSize(w, r.w > 0 ? r.w : 1, r.h > 0 ? r.h : 1);
  SDL_SetWindowPosition(w, r.x, r.y);
}

void PlatformFrameExtents(int& width, int& height) {
  width = height = 0;
  SDL_Window* w = P().window;
  int top = 0, left = 0, bottom = 0, right = 0;
  // For example, borders of top 30, left 4, bottom 4 and right 4 give a width of 8 and a height of
  // 34. When SDL cannot report the borders, both stay 0.
  if (w && SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0) {
    width = left + right;
    height = top + bottom;
  }
}

void PlatformSetBorder(bool border) {
  if (SDL_Window* w = P().window) SDL_SetWindowBordered(w, border ? SDL_TRUE : SDL_FALSE);
}

void PlatformSetExclusiveFullScreen(bool on, int width, int height, int frequency) {
  SDL_Window* w = P().window;
  if (!w) return;
  // The mask test also holds for desktop full screen, whose flag contains this bit.
  const bool now = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) == SDL_WINDOW_FULLSCREEN;
  if (!on) {
    if (now) SDL_SetWindowFullscreen(w, 0);
    return;
  }
  SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, frequency, nullptr}, got{};
  // Uses the closest mode that display 0 offers. When no mode is close enough, the window keeps
  // its current one. The mode is set before the switch so that the switch uses it.
  if (SDL_GetClosestDisplayMode(0, &want, &got)) SDL_SetWindowDisplayMode(w, &got);
  if (!now) SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
}

void PlatformSetResizable(bool resizable) {
  if (SDL_Window* w = P().window) SDL_SetWindowResizable(w, resizable ? SDL_TRUE : SDL_FALSE);
}

void PlatformSetMinimumClientSize(int width, int height) {
  if (SDL_Window* w = P().window) SDL_SetWindowMinimumSize(w, width > 0 ? width : 1, height > 0 ? height : 1);
}

void PlatformSetStayOnTop(bool onTop) {
  if (SDL_Window* w = P().window) SDL_SetWindowAlwaysOnTop(w, onTop ? SDL_TRUE : SDL_FALSE);
}

void PlatformSetVisible(bool visible) {
  if (SDL_Window* w = P().window) visible ? SDL_ShowWindow(w) : SDL_HideWindow(w);
}

bool PlatformVisible() {
  SDL_Window* w = P().window;
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0;
}

void PlatformSetCaption(const std::string& text) {
  if (SDL_Window* w = P().window) SDL_SetWindowTitle(w, text.c_str());
}

void PlatformSetCursor(int cursor) {
  WindowPlatform& p = P();
  if (!p.videoUp) return;
  // -1 hides the cursor. Any other value shows it, and values not listed below, including 0, fall
  // back to the arrow.
  if (cursor == -1) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_ShowCursor(SDL_ENABLE);
  SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
  switch (cursor) {
    case -3: shape = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case -4: shape = SDL_SYSTEM_CURSOR_IBEAM; break;
    case -6: shape = SDL_SYSTEM_CURSOR_SIZENESW; break;
    case -7: shape = SDL_SYSTEM_CURSOR_SIZENS; break;
    case -8: shape = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case -9: shape = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case -11: shape = SDL_SYSTEM_CURSOR_WAIT; break;
    case -12: shape = SDL_SYSTEM_CURSOR_HAND; break;
    case -13: case -18: shape = SDL_SYSTEM_CURSOR_NO; break;
    case -14: shape = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case -15: shape = SDL_SYSTEM_CURSOR_SIZENS; break;
    case -17: case -19: shape = SDL_SYSTEM_CURSOR_WAITARROW; break;
    case -21: shape = SDL_SYSTEM_CURSOR_HAND; break;
    case -22: shape = SDL_SYSTEM_CURSOR_SIZEALL; break;
    default: break;
  }
  SDL_Cursor* next = SDL_CreateSystemCursor(shape);
  if (!next) return;
  // The new cursor is set before the old one is freed, so the cursor in use is never freed. If
  // creation fails, the old cursor stays.
  SDL_SetCursor(next);
  if (p.cursor) SDL_FreeCursor(p.cursor);
  p.cursor = next;
}

int PlatformScreenWidth() {
  SDL_DisplayMode m;
  // This call may start video. When video or the mode query fails, the size falls back to 1024 by
  // 768; only display 0 is asked.
  if (InitVideo() && SDL_GetCurrentDisplayMode(0, &m) == 0) return m.w;
  return 1024;
}

int PlatformScreenHeight() {
  SDL_DisplayMode m;
  if (InitVideo() && SDL_GetCurrentDisplayMode(0, &m) == 0) return m.h;
  return 768;
}

void PlatformCursorScreenPos(int& x, int& y) {
  WindowPlatform& p = P();
  // Without real video, the position is the one last given to PlatformSetCursorScreenPos, which
  // starts at 0, 0.
  if (p.offscreen || !p.videoUp) {
    x = p.fakeCursorX;
    y = p.fakeCursorY;
    return;
  }
  SDL_GetGlobalMouseState(&x, &y);
}

void PlatformSetCursorScreenPos(int x, int y) {
  WindowPlatform& p = P();
  // Stored on every call, so it holds the latest position even when the real cursor moves too.
  p.fakeCursorX = x;
  p.fakeCursorY = y;
  if (p.offscreen || !p.videoUp) return;
  // If the global warp fails, the cursor is warped within the window instead, using client
  // coordinates. For example, screen x 500 with the window at x 100 becomes 400.
  if (SDL_WarpMouseGlobal(x, y) != 0 && p.window) {
    const ScreenRect r = PlatformClientRect();
    SDL_WarpMouseInWindow(p.window, x - r.x, y - r.y);
  }
}

}  // namespace hearth
