/*
 * Reaches the dialogs' state as one part of the current game runtime.
 */
#include "dialogs/dialog_state.h"

#include "base/game_runtime.h"

namespace hearth {

DialogState& Dialogs() {
  return RuntimePart<DialogState>();
}

}  // namespace hearth
