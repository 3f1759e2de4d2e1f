#include "world/game_state.h"

#include "code/error_report.h"

namespace hearth {

namespace {
void EndAfterError() { Game().NewRoomRequest = kRequestEndAfterError; }

// Fatal errors end the game through the room change request.
[[maybe_unused]] const bool kHooked = [] {
  GetErrorHooks().endGame = &EndAfterError;
  return true;
}();
}  // namespace

GameState& Game() {
  static GameState state;
  return state;
}

}  // namespace hearth
