#pragma once
// Sounds in project files: each sound's file (WAV, OGG, MP3, MID, ...) as it was made,
// beside a JSON file with its settings.

#include "base/stream.h"
#include "project_json.h"

namespace hearth::pack {

CStream PackSounds(const fs::path& root, const NameTable& names);
// Writes every sound of the loaded game under root/sounds.
void UnpackSounds(const fs::path& root);

}  // namespace hearth::pack
