#pragma once
// The preparing phase between loading and running, and the orderly end.

namespace hearth {

bool PrepareGame();
void ShutdownGame();
void SetProcessPriority();

}  // namespace hearth
