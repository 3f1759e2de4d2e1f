#pragma once
// The actions that create, change and destroy instances, and those that set how the
// instance they run for shows its sprite.

namespace hearth {

void RegisterActionInstanceFunctions();

}  // namespace hearth
