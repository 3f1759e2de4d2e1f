#pragma once
// The game's room definitions as game code sees and changes them while it runs; a
// room sees a change when its run-time copy is next made from its definition.

namespace hearth {

void RegisterRoomResourceFunctions();

}  // namespace hearth
