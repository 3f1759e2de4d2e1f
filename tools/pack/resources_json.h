#pragma once
// Scripts, sprites, backgrounds, paths and fonts in project files. Images are PNG files
// kept exactly as the game stores them (alpha included), so unpacking and packing
// again changes nothing.

#include "project_json.h"
#include "base/stream.h"

namespace hearth::pack {

// Each writes the section bytes for the names in table (empty names: empty slots).
CStream PackScripts(const fs::path& root, const NameTable& names);
CStream PackSprites(const fs::path& root, const NameTable& names);
CStream PackBackgrounds(const fs::path& root, const NameTable& names);
CStream PackPaths(const fs::path& root, const NameTable& names);
CStream PackFonts(const fs::path& root, const NameTable& names);

// Writes the loaded game's resources of each kind into the project folder.
void UnpackScripts(const fs::path& root);
void UnpackSprites(const fs::path& root);
void UnpackBackgrounds(const fs::path& root);
void UnpackPaths(const fs::path& root);
void UnpackFonts(const fs::path& root);

}  // namespace hearth::pack
