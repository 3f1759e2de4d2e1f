#pragma once

namespace hearth {

// "highscore_*" and "draw_highscore".
void RegisterHighScoreFunctions();

}  // namespace hearth
