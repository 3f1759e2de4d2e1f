#pragma once
// The debug window on screen: an SDL window of its own beside the game, drawn with
// Dear ImGui from the debug session's state, and one window for each information
// window shown. Every button calls a command of world/debug_commands.h.

namespace hearth {

// Runs the game in debug mode: the window is opened (not headless), the game runs, and
// while it is paused the windows stay alive and the game window keeps its picture.
// Returns once the game has ended.
void RunDebugGame();

}  // namespace hearth
