#pragma once
// Paths named by games. Games written for Windows separate folders with "\" as well
// as "/", and often spell a name in another letter case than the file on disk; every
// place where a game names a file goes through GamePath.

#include <string>
#include <string_view>

namespace hearth {

// The local path for a name given by a game: both separators become "/", and each
// part that does not exist with exactly that case is replaced by the first entry of
// its folder that matches it regardless of case. Parts that match nothing are kept
// as given, so the result also names files that are about to be created.
std::string GamePath(std::string_view name);

// True when the name holds a folder separator ("\" or "/"); secure mode refuses
// such names for everything that writes.
bool HasPathSeparator(std::string_view name);

// Case-insensitive comparison of 8-bit names (ASCII letters only, as file systems
// of the platform games were written for compare them).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace hearth
