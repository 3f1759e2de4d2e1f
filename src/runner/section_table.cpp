/*
 * Lists the readers for the main data block's sections, in the order the sections appear in the
 * file. LoadSections walks this table and reports each row's percent and message before calling
 * its reader. Percents run from 0 to 49, and the preparing steps continue from 50.
 */
#include "code/scripts.h"
#include "extensions/extension_packages.h"
#include "resources/background.h"
#include "resources/font.h"
#include "resources/path.h"
#include "resources/sprite_list.h"
#include "base/game_information.h"
#include "runner/included_files.h"
#include "base/runner_state.h"
#include "runner/section_table.h"
#include "world/object.h"
#include "world/room.h"
#include "world/time_line.h"
#include "sound/sound.h"

namespace hearth {

namespace {

// Sections whose contents this runner does not read yet: accepted only when empty,
// so that a game that uses them fails to load instead of running wrongly.
template <int32_t Version>
bool ReadEmptyCountedSection(CStream& s) {
  // The && stops after a version mismatch, so the count is read only when the version matches.
  return s.ReadInteger() == Version && s.ReadInteger() == 0;
}

// This adapts ReadGameInformation to the section reader signature by supplying the runner's own
// record.
bool ReadGameInformationSection(CStream& s) { return ReadGameInformation(s, Runner().GameInformation); }

}  // namespace

// The file stores sections in exactly this order, so moving a row makes every following reader
// read another section's bytes.
const std::array<SectionEntry, 14>& SectionTable() {
  // The table is built once on first use and then shared by every load.
  static const std::array<SectionEntry, 14> table = {{
      {0, "Loading extension packages", &LoadExtensionPackages},
      {5, "Loading sounds", &LoadSounds},
      {10, "Loading sprites", &LoadSprites},
      {23, "Loading backgrounds", &LoadBackgrounds},
      {30, "Loading paths", &LoadPaths},
      {32, "Loading scripts", &LoadScripts},
      {34, "Loading fonts", &LoadFonts},
      {36, "Loading time lines", &ReadTimeLinesSection},
      {38, "Loading objects", &ReadObjectsSection},
      {40, "Loading rooms", &ReadRoomsSection},
      {43, "Loading included files", &LoadIncludedFiles},
      {45, "Loading help", &ReadGameInformationSection},
      {47, "Loading library init code", &ReadLibraryInitCode},
      {49, "Loading room order", &ReadRoomOrder},
  }};
  return table;
}

}  // namespace hearth
