#pragma once
// Process-wide state of the runner shell: what the game file and the command line
// say, gathered in one place.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/game_information.h"
#include "base/game_settings.h"

namespace hearth {

// What the command line asks of this run.
struct RunOptions {
  bool headless = false;     // no window; messages go to standard error
  int64_t frames = -1;       // end the game after this many steps (-1: no limit)
  bool noPace = false;       // run steps back to back
  bool debug = false;        // debug mode whatever the game file says
  bool hasSeed = false;
  int64_t seed = 0;          // random seed at every game start
  std::vector<std::string> gameArguments;  // what the game sees as its command line
  std::string programPath;                 // what the game sees as its own path
  std::string audioOut;                    // WAV file that receives the mixed sound in game time
};

struct RunnerState {
  bool DebugFlag = false;
  int32_t GameId = 0;
  std::array<uint8_t, 16> GameGuid{};
  bool GameRunning = false;
  bool SecureMode = false;
  GameSettingsRecord GameSettings;
  GameInformationRecord GameInformation;
  std::vector<int32_t> RoomOrder;
  RunOptions options;
};

RunnerState& Runner();

// True when messages should go to a message box rather than standard error.
bool HasDisplay();

}  // namespace hearth
