#pragma once
// The game window on SDL2: creation, geometry, style, cursor, and the screen it is
// on. Without a display (headless runs, CI) SDL's offscreen driver stands in, so the
// same window and GL context exist and every drawing path runs.

#include <SDL.h>

#include <string>

namespace hearth {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Starts SDL's video once; picks the offscreen driver when there is no display.
bool InitVideo();
bool VideoIsOffscreen();

// The one game window: created hidden, GL-capable, on first use.
SDL_Window* GameSdlWindow();
void DestroyGameSdlWindow();

ScreenRect PlatformClientRect();
void PlatformSetClientRect(const ScreenRect& r);
// Window size minus client size (border and caption), 0 where the system does not say.
void PlatformFrameExtents(int& width, int& height);
void PlatformSetBorder(bool border);
// Full screen in a display mode of its own (on), or back to a window (off).
void PlatformSetExclusiveFullScreen(bool on, int width, int height, int frequency);
void PlatformSetResizable(bool resizable);
void PlatformSetMinimumClientSize(int w, int h);
void PlatformSetStayOnTop(bool onTop);
void PlatformSetVisible(bool visible);
bool PlatformVisible();
void PlatformSetCaption(const std::string& text);
// Cursor identifiers of the built-in cursor constants: 0 default, -1 none, -2 ... shapes.
void PlatformSetCursor(int cursor);

int PlatformScreenWidth();
int PlatformScreenHeight();
void PlatformCursorScreenPos(int& x, int& y);
void PlatformSetCursorScreenPos(int x, int y);

}  // namespace hearth
