/*
 * Reports the display mode the game sees. That is the mode chosen by SetDisplayMode when there is
 * one, and otherwise the desktop's mode read from SDL on each call, with 1024x768 at 60 Hz and 32
 * bits when video cannot start. FindMode fills unset items from that current mode and checks them
 * against display 0's desktop mode and listed modes; only a match is stored.
 */
#include "graphics/display.h"

#include <SDL.h>

#include <optional>

#include "platform/sdl_window.h"

namespace hearth {

namespace {

struct Mode {
  int width, height, frequency, depth;
};

std::optional<Mode>& ChosenMode() {
  static std::optional<Mode> mode;
  return mode;
}

// 32 for the 24-bit colour formats padded to four bytes, as the desktop reports them.
int DepthOf(Uint32 format) { return SDL_BYTESPERPIXEL(format) * 8; }

Mode DesktopMode() {
  SDL_DisplayMode m{};
  if (InitVideo() && SDL_GetCurrentDisplayMode(0, &m) == 0) return {m.w, m.h, m.refresh_rate, DepthOf(m.format)};
  return {1024, 768, 60, 32};
}

Mode CurrentMode() { return ChosenMode().value_or(DesktopMode()); }

// Example: SetDisplayMode(800, 600, 0, 0) with a current mode of 1024x768, 60 Hz, 32 bits wants
// 800x600 at 60 Hz and 32 bits, and any rate and depth match. The wanted values are returned, not
// the listed mode's, so a listed rate of 0 still yields 60.
std::optional<Mode> FindMode(int width, int height, int frequency, int depth) {
  const Mode current = CurrentMode();
  const Mode want{width > 0 ? width : current.width, height > 0 ? height : current.height,
                  frequency > 0 ? frequency : current.frequency, depth > 0 ? depth : current.depth};
  if (!InitVideo()) return std::nullopt;
  // The desktop's own mode always counts, even where the driver lists none.
  const int n = SDL_GetNumDisplayModes(0);
  // Index -1 stands for the desktop mode, checked before the listed ones.
  for (int i = -1; i < n; ++i) {
    SDL_DisplayMode m{};
    if ((i < 0 ? SDL_GetDesktopDisplayMode(0, &m) : SDL_GetDisplayMode(0, i, &m)) != 0) continue;
    // A driver that does not know the refresh rate reports 0: any rate matches it.
    const bool rateOk = frequency <= 0 || m.refresh_rate == 0 || m.refresh_rate == want.frequency;
    // A 16-bit request is also met by a 32-bit mode.
    if (m.w == want.width && m.h == want.height && rateOk && (depth <= 0 || DepthOf(m.format) == want.depth ||
                                                              (want.depth == 16 && DepthOf(m.format) == 32)))
      return want;
  }
  return std::nullopt;
}

}  // namespace

int DisplayWidth() { return CurrentMode().width; }
int DisplayHeight() { return CurrentMode().height; }
int DisplayColorDepth() { return CurrentMode().depth; }
int DisplayFrequency() { return CurrentMode().frequency; }

bool SetDisplayMode(int width, int height, int frequency, int depth) {
  const auto mode = FindMode(width, height, frequency, depth);
  if (!mode) return false;
  ChosenMode() = *mode;
  return true;
}

bool TestDisplayMode(int width, int height, int frequency, int depth) {
  return FindMode(width, height, frequency, depth).has_value();
}

void RestoreDisplayMode() { ChosenMode().reset(); }

bool DisplayModeChanged(int& width, int& height, int& frequency) {
  // Depth is not compared: a chosen mode that differs from the desktop only in depth reports no
  // change.
  if (!ChosenMode()) return false;
  const Mode desk = DesktopMode(), m = *ChosenMode();
  if (m.width == desk.width && m.height == desk.height && m.frequency == desk.frequency) return false;
  width = m.width;
  height = m.height;
  frequency = m.frequency;
  return true;
}

void GetCursorScreenPos(int& x, int& y) { PlatformCursorScreenPos(x, y); }
void SetCursorScreenPos(int x, int y) { PlatformSetCursorScreenPos(x, y); }

}  // namespace hearth
