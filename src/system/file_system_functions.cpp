// Files and folders by name, the directory search, file name parts, the command line
// and the environment.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "code/builtin.h"
#include "base/runner_state.h"
#include "system/file_names.h"
#include "system/function_args.h"
#include "system/game_path.h"
#include "system/system_state.h"

namespace hearth {

namespace {

// Attribute bits games test.
constexpr int kReadOnly = 1, kHidden = 2, kSystem = 4, kVolume = 8, kDirectory = 16, kArchive = 32;

// Maps stat data onto the attribute bits. A folder gets kDirectory and anything else kArchive, and
// a missing owner-write bit adds kReadOnly. A dot-name other than "." and ".." is kHidden. kSystem
// and kVolume are never set here.
int AttributesOf(std::string_view name, const struct stat& st) {
  int attributes = 0;
  if (S_ISDIR(st.st_mode)) {
    attributes |= kDirectory;
  } else {
    attributes |= kArchive;
  }
  if (!(st.st_mode & S_IWUSR)) attributes |= kReadOnly;
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= kHidden;
  return attributes;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Secure() { return Runner().SecureMode; }

void FileDelete(std::string_view name) {
  // Only names without a path separator pass in secure mode. The unlink result is not checked, so
  // deleting a missing file reports nothing.
  if (Secure() && HasPathSeparator(name)) {
    return FileError("In Secure mode you cannot delete file " + std::string(name));
  }
  unlink(GamePath(name).c_str());
}

// Renaming never replaces an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE makes the kernel refuse an existing target in one step.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only an unsupported flag (EINVAL or ENOSYS) falls back to check-then-rename. Any other error,
  // including an existing target, fails.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return false;  // file systems without the flag
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void FileRename(std::string_view fromName, std::string_view toName) {
  const std::string from(fromName), to(toName);
  if (Secure() && (HasPathSeparator(from) || HasPathSeparator(to))) {
    return FileError("In Secure mode you cannot rename file " + from + " into " + to);
  }
  const std::string source = GamePath(from);
  std::string target = GamePath(to);
  // Both names resolve to the same path. The target's last part is replaced by to's last part
  // exactly as written.
  if (target == source) {
    // Only the letter case changes: the new name is taken as written.
    const size_t cut = target.rfind('/');
    // e.g. if GamePath(to) is "/g/data/Save.txt" and to is "data\SAVE.TXT", target becomes
    // "/g/data/SAVE.TXT".
    const size_t given = to.find_last_of("\\/");
    target = target.substr(0, cut == std::string::npos ? 0 : cut + 1) +
             to.substr(given == std::string::npos ? 0 : given + 1);
    // If the text is unchanged after the swap there is nothing to rename.
    if (target != source) std::rename(source.c_str(), target.c_str());
    return;
  }
  RenameNoReplace(source, target);
}

void FileCopy(std::string_view fromName, std::string_view toName) {
  const std::string from(fromName), to(toName);
  if (Secure() && (HasPathSeparator(from) || HasPathSeparator(to))) {
    return FileError("In Secure mode you cannot copy file " + from + " to " + to);
  }
  std::error_code ec;
  // An existing target is overwritten. Errors land in ec and are not reported to the game.
  std::filesystem::copy_file(GamePath(from), GamePath(to), std::filesystem::copy_options::overwrite_existing, ec);
}

void DirectoryCreate(std::string_view name) {
  if (Secure() && HasPathSeparator(name)) {
    return FileError("In Secure mode you cannot create directory " + std::string(name));
  }
  std::error_code ec;
  // Missing parent folders are created too; failures are ignored.
  std::filesystem::create_directories(GamePath(name), ec);
}

// ---- directory search ----

// Case-insensitive order, as the file systems games were written for list folders.
bool NameOrder(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
  });
}

// The first name found ("" when none).
std::string FileFindFirst(std::string_view patternName, int64_t attributes) {
  FileSearch& search = System().Search;
  // Starting a search discards the previous one.
  search = FileSearch{};
  const std::string pattern(patternName);
  const int wanted = static_cast<int>(attributes);
  const size_t cut = pattern.find_last_of("\\/");
  // A pattern without a folder searches the current directory.
  const std::string folder = cut == std::string::npos ? "." : GamePath(pattern.substr(0, cut + 1));
  const std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  // Ordinary files are always found; folders, hidden, system and volume entries only
  // when asked for.
  const int excluded = ~wanted & (kHidden | kSystem | kVolume | kDirectory);

  // An empty folder string falls back to the root directory.
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return {};
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!MatchFilePattern(mask, name)) continue;
    struct stat st;
    const std::string path = folder + "/" + std::string(name);
    // Entries that cannot be stat'ed, e.g. removed since they were listed, are skipped.
    if (stat(path.c_str(), &st) != 0) continue;
    // With attributes 16 only kHidden, kSystem and kVolume stay excluded. Folders are then listed,
    // including "." and ".." when the mask matches them, since neither counts as hidden.
    if (AttributesOf(name, st) & excluded) continue;
    search.matches.emplace_back(name);
  }
  closedir(dir);
  // All matches are collected and sorted up front, so file_find_next only steps through this list.
  std::sort(search.matches.begin(), search.matches.end(), NameOrder);
  search.active = true;
  // Returns the first match and moves next to 1.
  return search.matches.empty() ? std::string() : search.matches[search.next++];
}

std::string FileFindNext() {
  FileSearch& search = System().Search;
  // After file_find_close, or once the list is used up, returns an empty string.
  return search.active && search.next < search.matches.size() ? search.matches[search.next++] : std::string();
}

// 1 when the file has any of the attributes, 0 when not, -1 when there is no such file.
double FileAttributes(std::string_view name, int64_t attributes) {
  const std::string path = GamePath(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  // Hidden is judged from the last part of the resolved path. Any shared bit gives 1, so asking
  // for 48 (folder or archive) is 1 for every existing entry.
  return (AttributesOf(FileNameName(path), st) & static_cast<int>(attributes)) != 0 ? 1 : 0;
}

// ---- command line and environment ----

std::string ProgramPath() {
  // A program path given in the options comes first; otherwise the executable's path is read from
  // /proc. readlink does not terminate the text, hence the explicit length.
  const std::string& path = Runner().options.programPath;
  if (!path.empty()) return path;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  return n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
}

// 0 the program itself, 1 ... the game's arguments; "" past them.
std::string ParameterString(int64_t n) {
  const auto& arguments = Runner().options.gameArguments;
  if (n == 0) return ProgramPath();
  // With two arguments, 1 and 2 return them, while 3 or -1 give "".
  if (n >= 1 && static_cast<size_t>(n) <= arguments.size()) return arguments[static_cast<size_t>(n - 1)];
  return {};
}

}  // namespace

void RegisterFileSystemFunctions() {
  RegisterFunctions("files", {
      Builtin("file_exists", [](std::string_view name) { return IsFile(GamePath(name)); }),
      Builtin<&FileDelete>("file_delete"),
      Builtin<&FileRename>("file_rename"),
      Builtin<&FileCopy>("file_copy"),
      Builtin("directory_exists", [](std::string_view name) { return IsDirectory(GamePath(name)); }),
      Builtin<&DirectoryCreate>("directory_create"),
      Builtin<&FileFindFirst>("file_find_first"),
      Builtin<&FileFindNext>("file_find_next"),
      Builtin("file_find_close", [] { System().Search = FileSearch{}; }),
      Builtin<&FileAttributes>("file_attributes"),
      Builtin<&FileNameName>("filename_name"),
      Builtin<&FileNamePath>("filename_path"),
      Builtin<&FileNameDir>("filename_dir"),
      Builtin<&FileNameDrive>("filename_drive"),
      Builtin<&FileNameExt>("filename_ext"),
      Builtin<&FileNameChangeExt>("filename_change_ext"),
      Builtin("parameter_count", [] { return static_cast<double>(Runner().options.gameArguments.size()); }),
      Builtin<&ParameterString>("parameter_string"),
      Builtin("environment_get_variable",
              [](std::string_view name) {
                // An unset variable and an empty one both give "".
                const char* value = std::getenv(std::string(name).c_str());
                return std::string(value ? value : "");
              }),
  });
}

}  // namespace hearth
