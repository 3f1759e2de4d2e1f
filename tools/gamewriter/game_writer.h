#pragma once
// Writes game files: the container, header, settings record and the scrambled main
// data block with its fourteen sections. Each section's bytes come from the writer
// that sits beside its reader; sections not given are written in their empty form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/game_information.h"
#include "base/game_settings.h"
#include "base/stream.h"

namespace hearth {

enum class Section : int {
  Extensions = 0,
  Sounds,
  Sprites,
  Backgrounds,
  Paths,
  Scripts,
  Fonts,
  TimeLines,
  Objects,
  Rooms,
  IncludedFiles,
  GameInformation,
  LibraryInit,
  RoomOrder,
};
inline constexpr int kSectionCount = 14;

struct GameFileContents {
  bool debug = false;
  GameSettingsRecord settings;
  std::string libraryName = "D3DX8.dll";
  std::vector<uint8_t> library = {0};
  int32_t gameId = 1;
  std::array<uint8_t, 16> gameGuid{};
  // Seeds the filler counts, the filler and the scramble seed; the same value gives
  // the same bytes.
  uint32_t writerSeed = 1;
  // Filler counts before and after the scramble seed; negative: chosen from writerSeed.
  int32_t fillCount1 = -1;
  int32_t fillCount2 = -1;
  std::array<std::optional<CStream>, kSectionCount> sections;

  void SetSection(Section which, CStream bytes) { sections[static_cast<int>(which)] = std::move(bytes); }
};

// The empty form of a section: version and a count of 0 (rooms add their two
// integers, game information its default record, the room order one room, 0).
CStream EmptySection(Section which);

// The container from its first byte.
CStream WriteGameFile(const GameFileContents& game);
// A standalone game: the runner executable, the container, then the trailer.
std::vector<uint8_t> MakeStandaloneGame(const std::vector<uint8_t>& executable, const CStream& container);

}  // namespace hearth
