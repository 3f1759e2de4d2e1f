#pragma once
// The dialogs' state of the running game: the message window's options, the high
// score window's options and the splash options. They persist for the rest of the run
// (a game restart keeps them); a new game runtime starts them afresh.

#include <cstdint>
#include <string>

#include "resources/bitmap32.h"

namespace hearth {

struct DialogFont {
  std::string name;
  int32_t size = 0;   // points
  int32_t color = 0;  // 0xBBGGRR
  int32_t style = 0;  // 0 normal, 1 bold, 2 italic, 3 bold italic
};

struct MessageOptions {
  int32_t x = -1, y = -1;          // -1: centred on the screen
  int32_t width = 0, height = 0;   // below 1: automatic
  bool showCaption = false;
  std::string caption;
  int32_t alpha = 255;
  DialogFont textFont{"Sans", 9, 0xFFFFFF, 0};
  DialogFont buttonFont{"Sans", 9, 0xFFFFFF, 1};
  DialogFont inputFont{"Sans", 9, 0xFFFFFF, 0};
  int32_t mouseColor = 0x00FFFF;
  int32_t inputColor = 3947580;
  // Custom pictures; empty means the runner's own design.
  CBitmap32 background;
  bool backgroundTransparent = false;
  CBitmap32 buttons[3];  // normal, mouse over, pressed
  bool buttonsMasked = false;
};

struct HighScoreSettings {
  int32_t background = -1;
  int32_t windowColor = 0xF0FBFF;
  int32_t newEntryColor = 0x0000FF;
  int32_t otherColor = 0x000000;
  std::string fontName = "Times New Roman";
  int32_t fontSize = 12;
  int32_t fontStyle = 0;
  bool border = true;
  std::string caption = "Top Ten Players";
  std::string nobodyText = "<nobody>";
  std::string escapeText = "press <Escape> to close";
};

struct SplashSettings {
  std::string caption;
  bool fullScreen = false;
  int32_t width = 640, height = 480;
  bool adapt = true;
  bool border = true;
  bool top = true;
  int32_t color = 0;
  bool main = true;
  double scale = -1;
  bool cursor = true;
  bool interrupt = true;
  bool stopKey = true;
  bool stopMouse = true;
};

struct DialogState {
  MessageOptions Message;
  HighScoreSettings HighScore;
  SplashSettings Splash;
  bool SplashInWindow = false;
  bool InformationInWindow = false;
};

DialogState& Dialogs();

}  // namespace hearth
