#pragma once
// Setting up display, window and device before the game runs, and releasing them.

namespace hearth {

bool PrepareGraphics();
void ShutdownGraphics();

}  // namespace hearth
