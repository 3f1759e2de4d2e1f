#pragma once
// The game's objects as game code sees and changes them while it runs: their
// properties, parents and events.

namespace hearth {

void RegisterObjectResourceFunctions();

}  // namespace hearth
