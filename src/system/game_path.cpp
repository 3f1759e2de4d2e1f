/*
 * Maps a name given by a game to a path on disk. Backslashes become slashes, and when the whole
 * path does not exist it is rebuilt part by part. Each missing part is replaced by a
 * case-insensitive match from its folder's listing.
 */
#include "system/game_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>

namespace hearth {

namespace {

// lstat is used, so a dangling symbolic link still counts as existing and is never swapped for
// another entry.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of folder that matches part regardless of case, or part itself.
std::string FindEntry(const std::string& folder, std::string_view part) {
  // An empty folder means the working directory; a folder that cannot be listed leaves the part as
  // given.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::string(part);
  std::string found(part);
  while (const dirent* entry = readdir(dir)) {
    if (SameNameIgnoringCase(entry->d_name, part)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool HasPathSeparator(std::string_view name) { return name.find_first_of("\\/") != std::string_view::npos; }

std::string GamePath(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // Most names are spelled right: one lookup settles them.
  if (path.empty() || Exists(path)) return path;

  std::string resolved;
  size_t start = 0;
  if (path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  bool missing = false;  // once a folder is missing, nothing below it can be found
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + start, end - start);
    // Empty parts (from "//" or a trailing "/"), "." and ".." are copied without any lookup.
    if (part.empty() || part == "." || part == "..") {
      resolved.append(part);
    } else {
      std::string candidate = resolved + std::string(part);
      // E.g. "Data\Save.TXT" with "data/save.txt" on disk: "Data" is missing and the listing of
      // "." gives "data"; then "data/Save.TXT" is missing and the listing of "data/" gives
      // "save.txt".
      if (!missing && !Exists(candidate)) {
        std::string entry = FindEntry(resolved, part);
        candidate = resolved + entry;
        // FindEntry hands the part back unchanged exactly when nothing matched or the folder could
        // not be listed.
        missing = entry == part;
      }
      resolved = std::move(candidate);
    }
    if (end < path.size()) resolved.push_back('/');
    start = end + 1;
  }
  return resolved;
}

}  // namespace hearth
