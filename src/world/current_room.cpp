/*
 * Keeps the current room pointer and its index together in a runtime part; they stay null and -1
 * until SetCurrentRoom is called.
 */
#include "world/current_room.h"

#include "base/game_runtime.h"

namespace hearth {

namespace {

struct Current {
  CRoom* room = nullptr;
  int32_t index = -1;
};

Current& TheCurrent() {
  return RuntimePart<Current>();
}

}  // namespace

CRoom* CurrentRoom() { return TheCurrent().room; }
int32_t CurrentRoomIndex() { return TheCurrent().index; }

void SetCurrentRoom(CRoom* room, int32_t index) {
  TheCurrent().room = room;
  TheCurrent().index = index;
}

}  // namespace hearth
