#include "world/game_state.h"


namespace hearth {

void EndGameAfterError() { Game().NewRoomRequest = kRequestEndAfterError; }

GameState& Game() {
  static GameState state;
  return state;
}

}  // namespace hearth
