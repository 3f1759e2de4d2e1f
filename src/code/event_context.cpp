#include "code/event_context.h"

namespace hearth {

EventContext& CurrentEventContext() {
  static EventContext context;
  return context;
}

EventNameHooks& EventNames() {
  static EventNameHooks hooks;
  return hooks;
}

}  // namespace hearth
