#pragma once
// The game's time lines as game code sees and changes them while it runs.

namespace hearth {

void RegisterTimeLineResourceFunctions();

}  // namespace hearth
