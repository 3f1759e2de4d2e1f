#pragma once
// Extension packages in project folders: the "extension_packages" list of game.json
// and the package files under extensions/ (docs/project-format.md).

#include "base/stream.h"
#include "project_json.h"

namespace hearth::pack {

// The extension packages section from the manifest (empty when it lists none).
CStream PackExtensions(const Fields& manifest, const fs::path& dir);
// Writes the loaded game's packages into the manifest and their files under dir.
void UnpackExtensions(Json& manifest, const fs::path& dir);

}  // namespace hearth::pack
