#pragma once
// Splash screens: a picture, a text or a video shown over the game (in a borderless
// window over the game window) or in a splash window of its own, until a delay, a key,
// a click or the video's end. Headless, each prints one line and ends at once.

#include <cstdint>
#include <string>

namespace hearth {

struct SplashRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where content of w x h goes in a panel of the given size: scaled by the scale
// option, or to fit when it is 0 or less, and centred.
SplashRect PlaceSplashContent(double scale, int contentWidth, int contentHeight, int panelWidth, int panelHeight);

// Each reports its own run-time error when the file cannot be shown.
void ShowSplashImage(const std::string& file, int32_t delayMs);
void ShowSplashText(const std::string& file, int32_t delayMs);
void ShowSplashVideo(const std::string& file, bool loop);

}  // namespace hearth
