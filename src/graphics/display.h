#pragma once
// The desktop display: its size, depth and refresh rate, mode changes, and the
// cursor in screen coordinates.
//
// A desktop under X11 or Wayland does not let a windowed program change its mode, so
// a mode change here picks one of the modes the display offers and makes it the mode
// the game sees (sizes, full-screen window); the real desktop is never touched, and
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
void GetCursorScreenPos(int& x, int& y);
void SetCursorScreenPos(int x, int y);

}  // namespace hearth
