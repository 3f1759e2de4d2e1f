#pragma once
// Program start and end: the whole life of the runner process.

#include <cstdint>
#include <string>
#include <vector>

namespace hearth {

// Runs the program for the given arguments (without the program name) and returns
// the process exit status.
int RunProgram(const std::string& executablePath, const std::vector<std::string>& args);

// Packs a project folder into a game file in memory; false with a message on failure.
// The runner executable installs the game builder's packer here.
using ProjectPacker = bool (*)(const std::string& dir, std::vector<uint8_t>& game, std::string& error);
void SetProjectPacker(ProjectPacker packer);

// Starts the game once it is loaded and prepared; returns false on failure.
bool StartLoadedGame();

}  // namespace hearth
