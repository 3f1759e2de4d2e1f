#pragma once
// Running the game: starting it in the first room, stepping the world at the speed of
// the current room, carrying out room changes, restarts, loads and the end of the game
// between steps, and counting the steps of every second.

#include <cstdint>
#include <string>

namespace hearth {

// Starts the game when it is not running, then runs the loop until the game ends or
// is paused; ends the game when the loop left it stopped.
void RunGame();
void StartGame();
void EndGame();
void MainLoop();
// One step with every phase in order.
void StepGame();
// One step as the loop does it, for the debug window's "step".
void SingleStep();
// Carries out the pending request; false when it ended the game.
bool HandleRequest();
void HandleFunctionKeys();

// The file F5 and F6 save to and load from: "_save" + the game id + ".sav".
std::string QuickSaveFile();

// Microseconds the loop aims at per step for a room speed (below 1 counts as 1).
int64_t StepPeriod(int32_t roomSpeed);

// Waits n microseconds, processing window messages meanwhile (none in headless runs,
// which have no window).
void WaitWithWindowAlive(int64_t n);

}  // namespace hearth
