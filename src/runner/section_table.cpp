#include "code/scripts.h"
#include "resources/background.h"
#include "resources/font.h"
#include "resources/path.h"
#include "resources/sprite_list.h"
#include "runner/game_information.h"
#include "runner/included_files.h"
#include "runner/runner_state.h"
#include "runner/sections.h"
#include "world/object.h"
#include "world/room.h"
#include "world/time_line.h"

namespace hearth {

namespace {

// Sections whose contents this runner does not read yet: accepted only when empty,
// so that a game that uses them fails to load instead of running wrongly.
template <int32_t Version>
bool ReadEmptyCountedSection(CStream& s) {
  return s.ReadInteger() == Version && s.ReadInteger() == 0;
}

bool ReadGameInformationSection(CStream& s) { return ReadGameInformation(s, Runner().GameInformation); }

}  // namespace

const std::array<SectionEntry, 14>& SectionTable() {
  static const std::array<SectionEntry, 14> table = {{
      {0, "Loading extension packages", &ReadEmptyCountedSection<kExtensionsSectionVersion>},
      {5, "Loading sounds", &ReadEmptyCountedSection<kSoundsSectionVersion>},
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

std::vector<std::string>& LibraryInitCode() {
  static std::vector<std::string> code;
  return code;
}

bool ReadLibraryInitCode(CStream& s) {
  LibraryInitCode().clear();
  if (s.ReadInteger() != kLibraryInitSectionVersion) return false;
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) LibraryInitCode().push_back(s.ReadString());
  return true;
}

bool ReadRoomOrder(CStream& s) {
  auto& order = Runner().RoomOrder;
  order.clear();
  if (s.ReadInteger() != kRoomOrderSectionVersion) return false;
  const int32_t count = s.ReadInteger();
  if (count <= 0) return false;
  for (int32_t i = 0; i < count; ++i) order.push_back(s.ReadInteger());
  return true;
}

void WriteEmptyResourceSection(CStream& s, int32_t version) {
  s.WriteInteger(version);
  s.WriteInteger(0);
}

void WriteLibraryInitCode(CStream& s, const std::vector<std::string>& code) {
  s.WriteInteger(kLibraryInitSectionVersion);
  s.WriteInteger(static_cast<int32_t>(code.size()));
  for (const auto& text : code) s.WriteString(text);
}

void WriteRoomOrder(CStream& s, const std::vector<int32_t>& order) {
  s.WriteInteger(kRoomOrderSectionVersion);
  s.WriteInteger(static_cast<int32_t>(order.size()));
  for (int32_t room : order) s.WriteInteger(room);
}

}  // namespace hearth
