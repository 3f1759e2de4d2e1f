#pragma once

namespace hearth {

// The "mplay_" functions: connections, sessions, players, messages and shared data.
void RegisterMultiplayerFunctions();

}  // namespace hearth
