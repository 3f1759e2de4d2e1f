#pragma once
// The built-in functions that read and change the current room's tiles.

namespace hearth {

void RegisterTileFunctions();

}  // namespace hearth
