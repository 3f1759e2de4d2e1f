/*
 * Builds a game file in the order its reader takes it: header fields, settings, the named library
 * compressed, then the main data block compressed. The main block is random filler around a
 * scramble seed, the game id and GUID, and the fourteen sections, each given or in its empty form,
 * then scrambled with that seed. MakeStandaloneGame appends a finished container to an executable
 * with a trailer that locates it.
 */
#include "game_writer.h"

#include <random>

#include "runner/game_loader.h"
#include "base/scramble.h"
#include "base/sections.h"

namespace hearth {

// Most sections are just an empty resource list of their version; Rooms adds the two counters that
// follow the list.
CStream EmptySection(Section which) {
  CStream s;
  switch (which) {
    case Section::Extensions: WriteEmptyResourceSection(s, kExtensionsSectionVersion); break;
    case Section::Sounds: WriteEmptyResourceSection(s, kSoundsSectionVersion); break;
    case Section::Sprites: WriteEmptyResourceSection(s, kSpritesSectionVersion); break;
    case Section::Backgrounds: WriteEmptyResourceSection(s, kBackgroundsSectionVersion); break;
    case Section::Paths: WriteEmptyResourceSection(s, kPathsSectionVersion); break;
    case Section::Scripts: WriteEmptyResourceSection(s, kScriptsSectionVersion); break;
    case Section::Fonts: WriteEmptyResourceSection(s, kFontsSectionVersion); break;
    case Section::TimeLines: WriteEmptyResourceSection(s, kTimeLinesSectionVersion); break;
    case Section::Objects: WriteEmptyResourceSection(s, kObjectsSectionVersion); break;
    case Section::Rooms:
      WriteEmptyResourceSection(s, kRoomsSectionVersion);
      s.WriteInteger(100000);    // last instance id
      s.WriteInteger(10000000);  // last tile id
      break;
    case Section::IncludedFiles: WriteEmptyResourceSection(s, kIncludedFilesSectionVersion); break;
    case Section::GameInformation: WriteGameInformation(s, GameInformationRecord{}); break;
    case Section::LibraryInit: WriteLibraryInitCode(s, {}); break;
    case Section::RoomOrder: WriteRoomOrder(s, {0}); break;
  }
  return s;
}

namespace {

CStream WriteMainData(const GameFileContents& game) {
  // The three draws for fill1, fill2 and seed happen before the overrides apply, so fixing a count
  // does not change the seed drawn for a given writerSeed.
  std::mt19937 random(game.writerSeed);
  int32_t fill1 = static_cast<int32_t>(random() % 20);
  int32_t fill2 = static_cast<int32_t>(random() % 20);
  if (game.fillCount1 >= 0) fill1 = game.fillCount1;
  if (game.fillCount2 >= 0) fill2 = game.fillCount2;
  // The seed lies in 0 to 999999.
  const int32_t seed = static_cast<int32_t>(random() % 1000000);
  CStream s;
  s.WriteInteger(fill1);
  s.WriteInteger(fill2);
  for (int32_t i = 0; i < fill1; ++i) s.WriteInteger(static_cast<int32_t>(random()));
  s.WriteInteger(seed);
  for (int32_t i = 0; i < fill2; ++i) s.WriteInteger(static_cast<int32_t>(random()));
  // The position after the filler, taken before the reserved integer; the scramble offset below is
  // counted from it.
  const int64_t p = s.Position();
  s.WriteInteger(0);  // reserved
  s.WriteInteger(game.gameId);
  s.WriteBytes(game.gameGuid.data(), game.gameGuid.size());
  for (int i = 0; i < kSectionCount; ++i) {
    // A section not given is written in its empty form; a given one is written as stored.
    const CStream section = game.sections[i] ? *game.sections[i] : EmptySection(static_cast<Section>(i));
    s.WriteBytes(section.Data(), section.Bytes().size());
  }
  ScrambleBytesPositional(s, seed, p + 1, 0);
  return s;
}

}  // namespace

// Field order: magic, version, debug flag, settings, library name, compressed library, compressed
// main block.
CStream WriteGameFile(const GameFileContents& game) {
  CStream s;
  s.WriteInteger(kGameMagic);
  s.WriteInteger(kGameVersion);
  s.WriteBoolean(game.debug);
  WriteGameSettings(s, game.settings);
  s.WriteString(game.libraryName);
  s.WriteCompressedBytes(game.library.data(), game.library.size());
  s.WriteCompressedBlock(WriteMainData(game));
  return s;
}

// Layout: executable, container, the container's start offset as 8 bytes lowest first, then the
// 8-byte trailer magic. A 4096-byte executable gives offset bytes 00 10 00 00 00 00 00 00.
std::vector<uint8_t> MakeStandaloneGame(const std::vector<uint8_t>& executable, const CStream& container) {
  std::vector<uint8_t> out = executable;
  const uint64_t offset = executable.size();
  out.insert(out.end(), container.Bytes().begin(), container.Bytes().end());
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(offset >> (8 * i)));
  out.insert(out.end(), kTrailerMagic, kTrailerMagic + 8);
  return out;
}

}  // namespace hearth
