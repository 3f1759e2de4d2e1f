#pragma once
// The game's paths as game code sees and edits them while it runs.

namespace hearth {

void RegisterPathResourceFunctions();

}  // namespace hearth
