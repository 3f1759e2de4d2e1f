#pragma once
// Section versions of the main data block, the form of a section reader, and the two
// sections the runner shell keeps itself (library init code and room order).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/stream.h"

namespace hearth {

using SectionReader = bool (*)(CStream&);

struct SectionEntry {
  int percent;
  const char* message;
  SectionReader reader;
};

// Section versions of the container.
inline constexpr int32_t kExtensionsSectionVersion = 700;
inline constexpr int32_t kSoundsSectionVersion = 400;
inline constexpr int32_t kSpritesSectionVersion = 400;
inline constexpr int32_t kBackgroundsSectionVersion = 400;
inline constexpr int32_t kPathsSectionVersion = 420;
inline constexpr int32_t kScriptsSectionVersion = 400;
inline constexpr int32_t kFontsSectionVersion = 540;
inline constexpr int32_t kTimeLinesSectionVersion = 500;
inline constexpr int32_t kObjectsSectionVersion = 400;
inline constexpr int32_t kRoomsSectionVersion = 420;
inline constexpr int32_t kIncludedFilesSectionVersion = 620;
inline constexpr int32_t kLibraryInitSectionVersion = 500;
inline constexpr int32_t kRoomOrderSectionVersion = 700;

// Readers kept by the runner shell itself.
bool ReadLibraryInitCode(CStream& s);
bool ReadRoomOrder(CStream& s);
std::vector<std::string>& LibraryInitCode();

// Writers for the sections the runner shell owns, and for the empty form of every
// section (used until a game supplies its own).
void WriteEmptyResourceSection(CStream& s, int32_t version);
void WriteLibraryInitCode(CStream& s, const std::vector<std::string>& code);
void WriteRoomOrder(CStream& s, const std::vector<int32_t>& order);

}  // namespace hearth
