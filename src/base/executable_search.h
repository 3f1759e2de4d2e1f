#pragma once
// Finding programs the way a shell does: in the folders of $PATH, in order.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

// A regular file this process may run.
bool IsExecutableFile(const std::filesystem::path& file);
// `program` in each folder of $PATH, in order (empty entries are skipped).
std::vector<std::filesystem::path> PathCandidates(std::string_view program);
// The first of those that can run, or an empty path.
std::filesystem::path FindOnPath(std::string_view program);

}  // namespace hearth
