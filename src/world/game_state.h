#pragma once
// The running game's process-wide state: the pending room change and the values the
// main loop keeps between steps.

#include <array>
#include <cstdint>
#include <string>

#include "base/game_runtime.h"

namespace hearth {

inline constexpr int32_t kNoRequest = -1;
inline constexpr int32_t kRequestEndGame = -100;
inline constexpr int32_t kRequestRestart = -200;
inline constexpr int32_t kRequestLoad = -300;
inline constexpr int32_t kRequestEndAfterError = -400;

inline constexpr int kActionParticleSlots = 16;

constexpr std::array<int32_t, kActionParticleSlots> NoParticleSlots() {
  std::array<int32_t, kActionParticleSlots> slots{};
  slots.fill(-1);
  return slots;
}

struct GameState {
  int32_t NewRoomRequest = kNoRequest;
  bool GamePaused = false;
  int32_t Fps = 0;
  int32_t TransitionKind = 0;
  int32_t StepCounter = 0;
  std::string pendingLoadName;

  // Game-wide values games read and write as variables.
  int32_t Score = 0;
  int32_t Lives = -1;
  double Health = 100;
  int32_t CursorSprite = -1;
  int32_t TransitionSteps = 80;  // at least 1
  bool ShowScore = true;
  bool ShowLives = false;
  bool ShowHealth = false;
  // Set once the game asks for the score in the caption: it then shows even while 0.
  bool ScoreCaptionSet = false;
  std::string CaptionScore = "Score: ";
  std::string CaptionLives = "Lives: ";
  std::string CaptionHealth = "Health: ";

  // The particle system, types and emitters that the particle actions share, by the
  // action's type or emitter number; -1 while not made. They last for the whole run,
  // as the particle tables do.
  int32_t ActionParticleSystem = -1;
  std::array<int32_t, kActionParticleSlots> ActionParticleTypes = NoParticleSlots();
  std::array<int32_t, kActionParticleSlots> ActionEmitters = NoParticleSlots();
};

// Inline: the room change check runs for every instance an event reaches.
inline GameState& Game() { return RuntimePart<GameState>(); }
// While a room change is pending no event runs.
inline bool RoomChangePending() { return Game().NewRoomRequest != kNoRequest; }

// A fatal error ends the game through the room change request.
void EndGameAfterError();

}  // namespace hearth
