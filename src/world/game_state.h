#pragma once
// The running game's process-wide state: the pending room change and the values the
// main loop keeps between steps.

#include <cstdint>
#include <string>

namespace hearth {

inline constexpr int32_t kNoRequest = -1;
inline constexpr int32_t kRequestEndGame = -100;
inline constexpr int32_t kRequestRestart = -200;
inline constexpr int32_t kRequestLoad = -300;
inline constexpr int32_t kRequestEndAfterError = -400;

struct GameState {
  int32_t NewRoomRequest = kNoRequest;
  bool GamePaused = false;
  int32_t Fps = 0;
  bool AutomaticDraw = true;
  int32_t TransitionKind = 0;
  int32_t StepCounter = 0;
  std::string pendingLoadName;
};

GameState& Game();
// While a room change is pending no event runs.
inline bool RoomChangePending() { return Game().NewRoomRequest != kNoRequest; }

}  // namespace hearth
