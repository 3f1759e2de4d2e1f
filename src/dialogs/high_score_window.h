#pragma once
// The high score window: the table in its own window, where a player who has just
// earned a place types a name. Headless, the name is the input script's answer.

#include <cstdint>

namespace hearth {

// Inserts an empty entry when the score earns a place, shows the table, and stores
// the typed name at that place afterwards.
void ShowHighScoreTable(int32_t score);

}  // namespace hearth
