#include "code/event_context.h"

#include "base/game_runtime.h"

namespace hearth {

EventContext& CurrentEventContext() {
  return RuntimePart<EventContext>();
}

EventNameHooks& EventNames() {
  static EventNameHooks hooks;
  return hooks;
}

}  // namespace hearth
