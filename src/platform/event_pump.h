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

// Windows of the runner's own beside the game (the debug windows, dialogs that let the
// game go on) claim the events meant for them, so that they reach them alone and not the
// game's input. A claimer returns true for an event it has handled; claimers are asked
// in the order they were added.
using EventClaimer = bool (*)(const SDL_Event& event);
void AddEventClaimer(EventClaimer claimer);
void RemoveEventClaimer(EventClaimer claimer);

}  // namespace hearth
