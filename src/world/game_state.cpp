#include "world/game_state.h"

#include "base/game_runtime.h"

namespace hearth {

void EndGameAfterError() { Game().NewRoomRequest = kRequestEndAfterError; }

GameState& Game() {
  return RuntimePart<GameState>();
}

}  // namespace hearth
