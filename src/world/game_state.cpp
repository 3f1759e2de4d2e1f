/*
 * Sets the pending room request to kRequestEndAfterError, which ends the game.
 */
#include "world/game_state.h"

namespace hearth {

void EndGameAfterError() { Game().NewRoomRequest = kRequestEndAfterError; }

}  // namespace hearth
