#pragma once
// The composition root: the one place that puts the runner together. It registers the
// built-in functions and variables in table order and installs every hook through
// which a lower layer reaches a higher one. Hooks of subsystems that are not built yet
// stay empty and are listed by name; every other hook is checked at start-up.

#include <string>
#include <vector>

namespace hearth {

// Each runs once; later calls do nothing.
void RegisterAllFunctions();
void RegisterBuiltinVariables();
void InstallHooks();

// All of the above: what start-up, eval mode, the game builder and the tests call.
void AssembleRunner();

// Hooks that a built subsystem owns but that are empty; none once the runner is
// assembled.
std::vector<std::string> MissingHooks();
// Hooks of subsystems that are not built yet, which must still be empty: a filled one
// means the subsystem arrived and belongs among the checked hooks.
std::vector<std::string> AbsentHooks();
std::vector<std::string> FilledAbsentHooks();

}  // namespace hearth
