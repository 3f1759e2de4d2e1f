#include "platform/event_pump.h"

#include <algorithm>
#include <vector>

namespace hearth {

namespace {

std::vector<EventListener>& Listeners() {
  static std::vector<EventListener> listeners;
  return listeners;
}

EventClaimer& Claimer() {
  static EventClaimer claimer = nullptr;
  return claimer;
}

}  // namespace

void SetEventClaimer(EventClaimer claimer) { Claimer() = claimer; }

void AddEventListener(EventListener listener) {
  auto& l = Listeners();
  if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void RemoveEventListener(EventListener listener) {
  auto& l = Listeners();
  l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

void ProcessWindowMessages() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (Claimer() && Claimer()(event)) continue;
    // Index loop: a listener may add or remove listeners.
    auto& l = Listeners();
    for (size_t i = 0; i < l.size(); ++i) l[i](event);
  }
}

}  // namespace hearth
