#pragma once
// hearth --eval FILE [--scripts DIR]: the scripting language's own command line.

#include "runner/command_line.h"

namespace hearth {

int RunEvalMode(const CommandLine& commandLine);

}  // namespace hearth
