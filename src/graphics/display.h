#pragma once
// The desktop display: its size, depth and refresh rate, mode changes, and the
// cursor in screen coordinates.
//
// A desktop under X11 or Wayland does not let a windowed program change its mode, so
// a mode change here picks one of the modes the display offers and makes it the mode
// the game sees. The screen really switches to it only while the window is full
// screen (SDL switches back when the window leaves full screen or the program ends);
// "restoring" forgets the chosen mode.

namespace hearth {

int DisplayWidth();
int DisplayHeight();
int DisplayColorDepth();
int DisplayFrequency();
// Items ≤ 0 stay as they are. True when the display offers such a mode.
bool SetDisplayMode(int width, int height, int frequency, int depth);
bool TestDisplayMode(int width, int height, int frequency, int depth);
void RestoreDisplayMode();
// True, with the mode, when a chosen mode differs from the desktop's.
bool DisplayModeChanged(int& width, int& height, int& frequency);
void GetCursorScreenPos(int& x, int& y);
void SetCursorScreenPos(int x, int y);

}  // namespace hearth
