/*
 * Gives the shared input variables, kept as one part of the game runtime.
 */
#include "world/input_state.h"

#include "base/game_runtime.h"

namespace hearth {

InputState& Input() {
  return RuntimePart<InputState>();
}

}  // namespace hearth
