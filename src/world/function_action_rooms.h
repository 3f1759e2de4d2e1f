#pragma once
// The actions that play and stop sounds, change rooms and set alarms, time lines and
// pauses.

namespace hearth {

void RegisterActionRoomFunctions();

}  // namespace hearth
