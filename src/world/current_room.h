#pragma once
// The run-time room the game is in. Until rooms are entered at run time there is none:
// the room variables then read as 0 and their writes change nothing.

#include <cstdint>

namespace hearth {

struct CRoom;

CRoom* CurrentRoom();
int32_t CurrentRoomIndex();
void SetCurrentRoom(CRoom* room, int32_t index);

}  // namespace hearth
