#pragma once
// The runner's private temporary directory: the support library, included files,
// sound files and extension files live here while the game runs.

#include <string>
#include <string_view>

namespace hearth {

// The full path chosen at start-up (also when it could not be created).
const std::string& TempDirectory();
// Creates the directory under $TMPDIR, $TEMP, $TMP, /tmp, or the working directory,
// in that order; shows the failure message and goes on when none works.
bool CreateTempDirectory();
// A full path inside the directory that does not exist yet: "a" + number + extension.
std::string MakeTempFileName(std::string_view extension);
// Removes the directory and all it holds; never touches anything outside it.
void RemoveTempDirectory();
// The same from a signal handler: system calls only, no allocation.
void RemoveTempDirectoryFromSignal();

}  // namespace hearth
