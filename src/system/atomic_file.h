#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new
// contents, never a mixture: write a temporary file beside it, flush it to disk,
// then rename it over the original.

#include <string>
#include <string_view>

namespace hearth {

// The prefix of the temporary files; readers of a folder skip names that start with
// the file's name followed by it.
inline constexpr std::string_view kAtomicTempSuffix = ".tmp-";

// Returns false (and leaves the original untouched) when any step fails. A new file
// gets the default permissions; an existing one keeps its own. durable waits until
// the new contents are on the disk before they replace the old (milliseconds per
// write); without it a power cut shortly after may still lose the change, but a crash
// of the runner never mixes old and new.
bool WriteFileAtomically(const std::string& path, std::string_view contents, bool durable = true);

}  // namespace hearth
