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

}  // namespace hearth
