/*
 * Keeps two ordered registries of plain function pointers, claimers and listeners, and hands SDL
 * events to them. ProcessWindowMessages drains the SDL queue. Each event is offered to the
 * claimers first, and only an event that no claimer takes reaches the listeners.
 */
#include "platform/event_pump.h"

#include <algorithm>
#include <vector>

namespace hearth {

namespace {

std::vector<EventListener>& Listeners() {
  static std::vector<EventListener> listeners;
  return listeners;
}

std::vector<EventClaimer>& Claimers() {
  static std::vector<EventClaimer> claimers;
  return claimers;
}

bool Claimed(const SDL_Event& event) {
  // Index loop: a claimer may remove itself.
  auto& c = Claimers();
  for (size_t i = 0; i < c.size(); ++i) {
    if (c[i](event)) return true;
  }
  return false;
}

}  // namespace

void AddEventClaimer(EventClaimer claimer) {
  auto& c = Claimers();
  // Duplicates are refused, so a single Remove fully unregisters a claimer.
  if (std::find(c.begin(), c.end(), claimer) == c.end()) c.push_back(claimer);
}

void RemoveEventClaimer(EventClaimer claimer) {
  auto& c = Claimers();
  c.erase(std::remove(c.begin(), c.end(), claimer), c.end());
}

void AddEventListener(EventListener listener) {
  auto& l = Listeners();
  if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void RemoveEventListener(EventListener listener) {
  auto& l = Listeners();
  l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

void ProcessWindowMessages() {
  // Without the video subsystem there is no event queue to read, so the call returns at once.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A claimed event is never seen by any listener.
    if (Claimed(event)) continue;
    // Index loop: a listener may add or remove listeners.
    auto& l = Listeners();
    // The size is read again on each pass, so a listener added here is called for this same event.
    for (size_t i = 0; i < l.size(); ++i) l[i](event);
  }
}

}  // namespace hearth
