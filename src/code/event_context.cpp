/*
 * Keeps the event name hooks in one static that the game world fills.
 */
#include "code/event_context.h"

#include "base/game_runtime.h"

namespace hearth {

EventNameHooks& EventNames() {
  static EventNameHooks hooks;
  return hooks;
}

}  // namespace hearth
