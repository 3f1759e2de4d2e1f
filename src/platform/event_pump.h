#pragma once
// Processing pending window messages: every SDL event goes to the listeners that
// want it (the window's own handlers, input, the main loop). Long waits call this so
// the window stays alive between steps.

#include <SDL.h>

namespace hearth {

using EventListener = void (*)(const SDL_Event& event);

// Listeners are called in the order they were added; adding one twice has no effect.
void AddEventListener(EventListener listener);
void RemoveEventListener(EventListener listener);
void ProcessWindowMessages();

// A window of the runner's own beside the game (the debug window) claims the events
// meant for it, so that they reach it alone and not the game's input. The claimer
// returns true for an event it has handled.
using EventClaimer = bool (*)(const SDL_Event& event);
void SetEventClaimer(EventClaimer claimer);

}  // namespace hearth
