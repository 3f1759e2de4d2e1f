#pragma once
// The game's scripts as game code sees them: names, texts and calls by index.

namespace hearth {

void RegisterScriptResourceFunctions();

}  // namespace hearth
