#pragma once
// Program start and end: the whole life of the runner process.

#include <string>
#include <vector>

namespace hearth {

// Runs the program for the given arguments (without the program name) and returns
// the process exit status.
int RunProgram(const std::string& executablePath, const std::vector<std::string>& args);

// Starts the game once it is loaded and prepared; returns false on failure.
bool StartLoadedGame();

}  // namespace hearth
