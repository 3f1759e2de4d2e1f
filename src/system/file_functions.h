#pragma once
// The built-in functions for files, directories, the command line and environment,
// INI files, the registry and programs.

namespace hearth {

void RegisterFileFunctions();

}  // namespace hearth
