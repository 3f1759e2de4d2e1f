#pragma once
// Loading a game file: the container header, the settings, the support library, the
// main data block and its sections in their fixed order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/stream.h"

namespace hearth {

// Container magic and version.
inline constexpr int32_t kGameMagic = 19442768;       // 0x0128AC50
inline constexpr int32_t kGameVersion = 15561099;     // 0x00ED718B
inline constexpr char kTrailerMagic[9] = "HRTHGAME";  // last 8 bytes of a standalone game
inline constexpr size_t kTrailerSize = 16;

// Where the container starts: the trailer's offset when the file ends with one
// (the trailer is then cut off the stream), else 0. -1 when the trailer points
// beyond the file.
int64_t LocateGameData(CStream& file);

// Reads a whole game file and loads it; shows its own message on failure.
bool LoadGameFile(const std::string& path);
// Everything after the file is in memory (also used for in-memory games).
bool LoadGameFromStream(CStream& file);
bool LoadGameData(CStream& stream);
bool LoadSections(CStream& stream);

// Progress of the loading phase (the loading window listens when one is shown).
void ReportProgress(int percent, std::string_view message);
void SetProgressListener(std::function<void(int, std::string_view)> listener);

}  // namespace hearth
