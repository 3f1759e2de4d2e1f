/*
 * Reads and writes the two sections the runner shell keeps itself: the library init code strings
 * and the room order. Each section is a version integer, then a count, then that many entries.
 * Readers clear their target before checking the version, so a refused or interrupted read leaves
 * it empty or partly filled.
 */
#include "base/sections.h"

#include "base/game_runtime.h"
#include "base/runner_state.h"

namespace hearth {

namespace {
struct LibraryInitCodeState {
  std::vector<std::string> code;
};
}  // namespace

std::vector<std::string>& LibraryInitCode() { return RuntimePart<LibraryInitCodeState>().code; }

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
  // Room order must have at least one room, while library init code accepts a count of zero.
  if (count <= 0) return false;
  for (int32_t i = 0; i < count; ++i) order.push_back(s.ReadInteger());
  return true;
}

// The empty form of any section is its version followed by a count of 0.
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
