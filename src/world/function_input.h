#pragma once
// The script functions that read and change keyboard, mouse and joystick state.

namespace hearth {

void RegisterInputFunctions();

}  // namespace hearth
