/*
 * Declares readers that fill settings, constants and game information from the manifest's Fields,
 * and writers that put them back, with image and text files placed relative to root.
 */
#pragma once
// Settings, constants and game information in the manifest.

#include "project_json.h"
#include "base/game_information.h"
#include "base/game_settings.h"

namespace hearth::pack {

GameSettingsRecord ReadSettings(const Fields& manifest, const fs::path& root);
void WriteSettings(Json& manifest, const fs::path& root, const GameSettingsRecord& settings);
GameInformationRecord ReadInformation(const Fields& manifest, const fs::path& root);
void WriteInformation(Json& manifest, const fs::path& root, const GameInformationRecord& info);

}  // namespace hearth::pack
