/*
 * Brings graphics up in a fixed order: the display mode from the game settings, then the game
 * window and its options, then the device, then the background, sprite and font textures, and
 * finally the first frame. ModeFromSettings turns the settings' numbered choices into pixel sizes,
 * bit depth and refresh rate.
 */
#include "graphics/prepare_graphics.h"

#include "graphics/device.h"
#include "graphics/display.h"
#include "graphics/window.h"
#include "resources/background.h"
#include "resources/font.h"
#include "resources/sprite_list.h"
#include "base/messages.h"
#include "base/runner_state.h"

namespace hearth {

namespace {

struct RequestedMode {
  // -1 marks a part the settings did not choose. change stays false unless the settings ask for a
  // resolution change.
  int depth = -1, width = -1, height = -1, frequency = -1;
  bool change = false;
};

RequestedMode ModeFromSettings(const GameSettingsRecord& g) {
  RequestedMode m;
  if (!g.SetResolution) return m;
  m.change = true;
  // Any other ColorDepth leaves depth at -1, which PrepareGraphics then checks against the current
  // display.
  if (g.ColorDepth == 1) m.depth = 16;
  if (g.ColorDepth == 2) m.depth = 32;
  static constexpr int kSizes[][2] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
  // The choices count from 1: Resolution 3 picks 800 x 600, and Frequency 2 picks 70. Values
  // outside the table leave the field at -1.
  if (g.Resolution >= 1 && g.Resolution <= 6) {
    m.width = kSizes[g.Resolution - 1][0];
    m.height = kSizes[g.Resolution - 1][1];
  }
  static constexpr int kRates[] = {60, 70, 85, 100, 120};
  if (g.Frequency >= 1 && g.Frequency <= 5) m.frequency = kRates[g.Frequency - 1];
  return m;
}

}  // namespace

bool PrepareGraphics() {
  const GameSettingsRecord& g = Runner().GameSettings;
  RequestedMode mode = ModeFromSettings(g);
  // The player is asked only when the settings picked no depth and the display is neither 16 nor
  // 32 bits. A refusal aborts start-up with false; acceptance forces 16 bits.
  if (mode.depth == -1 && DisplayColorDepth() != 16 && DisplayColorDepth() != 32) {
    if (!AskYesNo("This application requires 16-bit or 32-bit color mode. Should I switch to a valid color mode?"))
      return false;
    mode.depth = 16;
    mode.change = true;
  }
  if (mode.change) SetDisplayMode(mode.width, mode.height, mode.frequency, mode.depth);

  BindGameWindow();
  SetRegionSize(8, 8, true);
  // Scaling is a percentage, so 100 becomes a scale of 1.0.
  SetRegionScale(g.Scaling / 100.0, true);
  SetSizeable(g.Sizeable);
  SetStayOnTop(g.StayOnTop);
  SetWindowColor(g.WindowColor);
  SetShowBorder(!g.NoBorder);
  SetShowIcons(!g.NoButtons);
  SetFullScreen(g.FullScreen);

  // The device's region starts as the window's (8 x 8), so that a first room whose
  // fitted size is that too still draws into a region of the size the window shows.
  if (!OpenDevice(Window().RegionWidth, Window().RegionHeight, g.VSync)) return false;
  // Interpolation and the textures are set only after the device opened; a failed open returns
  // false before any of them.
  SetInterpolation(g.Interpolate);
  PrepareBackgroundTextures();
  PrepareSpriteTextures();
  PrepareFontTextures();
  BeginFrame();
  return true;
}

void ShutdownGraphics() {
  ReleaseDevice();
  RestoreDisplayMode();
}

}  // namespace hearth
