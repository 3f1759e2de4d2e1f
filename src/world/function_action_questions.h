#pragma once
// The actions that ask questions (free places, collisions, counts, dice, the mouse,
// alignment, variables, the player) and those that run scripts, inherited events and
// draw a variable's value.

namespace hearth {

void RegisterActionQuestionFunctions();

}  // namespace hearth
