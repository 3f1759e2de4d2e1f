#pragma once
// Project folders: a person-editable form of a game (a JSON manifest, one code file
// per script and per event, images as PNG, rooms as JSON) and its conversions to and
// from game files. docs/project-format.md describes the format.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game_writer.h"

namespace hearth::pack {

struct PackOptions {
  // Fixes the filler and scramble seed so that the same project gives the same bytes.
  std::optional<uint32_t> seed;
  // Compile every piece of code with the runner's compiler while packing.
  bool checkCode = true;
};

// Reads a project folder into the contents of a game file. Throws ProjectError naming
// the file (and, for code, the line) of the first problem.
GameFileContents ReadProject(const std::filesystem::path& dir, const PackOptions& options);

// Writes a project folder from a loaded game (the runner's tables after loading).
void WriteProjectFromLoadedGame(const std::filesystem::path& dir);

// PNG images of the project.
RawBitmap ReadPng(const std::filesystem::path& file);
void WritePng(const std::filesystem::path& file, const RawBitmap& bitmap);

}  // namespace hearth::pack
