/*
 * Looks up programs in the folders listed in $PATH, the way a shell does. PathCandidates splits
 * the variable on ':' and joins each non-empty folder with the program name; FindOnPath returns
 * the first candidate that IsExecutableFile accepts, or an empty path.
 */
#include "base/executable_search.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace hearth {

bool IsExecutableFile(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable path count as false instead of throwing.
  return std::filesystem::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0;
}

std::vector<std::filesystem::path> PathCandidates(std::string_view program) {
  std::vector<std::filesystem::path> candidates;
  const char* path = std::getenv("PATH");
  if (!path) return candidates;
  const std::string_view dirs = path;
  // Using <= lets the last entry, which has no ':' after it, be read; "/bin::/usr/bin" yields
  // /bin/prog and /usr/bin/prog, skipping the empty middle entry.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    if (end > start) candidates.push_back(std::filesystem::path(dirs.substr(start, end - start)) / program);
    start = end + 1;
  }
  return candidates;
}

std::filesystem::path FindOnPath(std::string_view program) {
  for (const auto& candidate : PathCandidates(program)) {
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

}  // namespace hearth
