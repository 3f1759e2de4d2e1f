#pragma once
// The actions of the game as a whole: messages and game information, ending,
// restarting, saving and loading, replacing resources from files, the cursor, full
// screen and snapshots (web pages are opened by the system's action).

namespace hearth {

void RegisterActionGameFunctions();

}  // namespace hearth
