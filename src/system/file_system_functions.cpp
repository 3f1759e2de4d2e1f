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

#include "code/function_registry.h"
#include "base/runner_state.h"
#include "system/file_names.h"
#include "system/function_args.h"
#include "system/game_path.h"
#include "system/system_state.h"

namespace hearth {

namespace {

// Attribute bits games test.
constexpr int kReadOnly = 1, kHidden = 2, kSystem = 4, kVolume = 8, kDirectory = 16, kArchive = 32;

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

void FileExists(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = IsFile(GamePath(TextArg(args[0]))) ? 1.0 : 0.0;
}

void FileDelete(CInstance*, CInstance*, int, RValue* args, RValue&) {
  const std::string name = TextArg(args[0]);
  if (Secure() && HasPathSeparator(name)) return FileError("In Secure mode you cannot delete file " + name);
  unlink(GamePath(name).c_str());
}

// Renaming never replaces an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return false;  // file systems without the flag
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void FileRename(CInstance*, CInstance*, int, RValue* args, RValue&) {
  const std::string from = TextArg(args[0]), to = TextArg(args[1]);
  if (Secure() && (HasPathSeparator(from) || HasPathSeparator(to))) {
    return FileError("In Secure mode you cannot rename file " + from + " into " + to);
  }
  const std::string source = GamePath(from);
  std::string target = GamePath(to);
  if (target == source) {
    // Only the letter case changes: the new name is taken as written.
    const size_t cut = target.rfind('/');
    const size_t given = to.find_last_of("\\/");
    target = target.substr(0, cut == std::string::npos ? 0 : cut + 1) +
             to.substr(given == std::string::npos ? 0 : given + 1);
    if (target != source) std::rename(source.c_str(), target.c_str());
    return;
  }
  RenameNoReplace(source, target);
}

void FileCopy(CInstance*, CInstance*, int, RValue* args, RValue&) {
  const std::string from = TextArg(args[0]), to = TextArg(args[1]);
  if (Secure() && (HasPathSeparator(from) || HasPathSeparator(to))) {
    return FileError("In Secure mode you cannot copy file " + from + " to " + to);
  }
  std::error_code ec;
  std::filesystem::copy_file(GamePath(from), GamePath(to), std::filesystem::copy_options::overwrite_existing, ec);
}

void DirectoryExists(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = IsDirectory(GamePath(TextArg(args[0]))) ? 1.0 : 0.0;
}

void DirectoryCreate(CInstance*, CInstance*, int, RValue* args, RValue&) {
  const std::string name = TextArg(args[0]);
  if (Secure() && HasPathSeparator(name)) return FileError("In Secure mode you cannot create directory " + name);
  std::error_code ec;
  std::filesystem::create_directories(GamePath(name), ec);
}

// ---- directory search ----

// Case-insensitive order, as the file systems games were written for list folders.
bool NameOrder(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
  });
}

void FileFindFirst(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  FileSearch& search = System().Search;
  search = FileSearch{};
  result = RValue("");
  const std::string pattern = TextArg(args[0]);
  const int wanted = static_cast<int>(IntegerArg(args[1]));
  const size_t cut = pattern.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? "." : GamePath(pattern.substr(0, cut + 1));
  const std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  // Ordinary files are always found; folders, hidden, system and volume entries only
  // when asked for.
  const int excluded = ~wanted & (kHidden | kSystem | kVolume | kDirectory);

  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!MatchFilePattern(mask, name)) continue;
    struct stat st;
    const std::string path = folder + "/" + std::string(name);
    if (stat(path.c_str(), &st) != 0) continue;
    if (AttributesOf(name, st) & excluded) continue;
    search.matches.emplace_back(name);
  }
  closedir(dir);
  std::sort(search.matches.begin(), search.matches.end(), NameOrder);
  search.active = true;
  if (!search.matches.empty()) result = RValue(search.matches[search.next++]);
}

void FileFindNext(CInstance*, CInstance*, int, RValue*, RValue& result) {
  FileSearch& search = System().Search;
  result = RValue("");
  if (search.active && search.next < search.matches.size()) result = RValue(search.matches[search.next++]);
}

void FileFindClose(CInstance*, CInstance*, int, RValue*, RValue&) { System().Search = FileSearch{}; }

void FileAttributes(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  const std::string path = GamePath(TextArg(args[0]));
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    result = -1.0;
    return;
  }
  const std::string name = FileNameName(path);
  result = (AttributesOf(name, st) & static_cast<int>(IntegerArg(args[1]))) != 0 ? 1.0 : 0.0;
}

// ---- names ----

template <std::string (*Part)(std::string_view)>
void FileNamePart(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = RValue(Part(args[0].string.view()));
}

void FilenameChangeExt(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = RValue(FileNameChangeExt(args[0].string.view(), args[1].string.view()));
}

// ---- command line and environment ----

std::string ProgramPath() {
  const std::string& path = Runner().options.programPath;
  if (!path.empty()) return path;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  return n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
}

void ParameterCount(CInstance*, CInstance*, int, RValue*, RValue& result) {
  result = static_cast<double>(Runner().options.gameArguments.size());
}

void ParameterString(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  const auto& arguments = Runner().options.gameArguments;
  const int64_t n = IntegerArg(args[0]);
  if (n == 0) {
    result = RValue(ProgramPath());
  } else if (n >= 1 && static_cast<size_t>(n) <= arguments.size()) {
    result = RValue(arguments[static_cast<size_t>(n - 1)]);
  } else {
    result = RValue("");
  }
}

void EnvironmentGetVariable(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  const char* value = std::getenv(TextArg(args[0]).c_str());
  result = RValue(value ? value : "");
}

}  // namespace

void RegisterFileSystemFunctions() {
  RegisterFunction("file_exists", &FileExists, 1);
  RegisterFunction("file_delete", &FileDelete, 1);
  RegisterFunction("file_rename", &FileRename, 2);
  RegisterFunction("file_copy", &FileCopy, 2);
  RegisterFunction("directory_exists", &DirectoryExists, 1);
  RegisterFunction("directory_create", &DirectoryCreate, 1);
  RegisterFunction("file_find_first", &FileFindFirst, 2);
  RegisterFunction("file_find_next", &FileFindNext, 0);
  RegisterFunction("file_find_close", &FileFindClose, 0);
  RegisterFunction("file_attributes", &FileAttributes, 2);
  RegisterFunction("filename_name", &FileNamePart<&FileNameName>, 1);
  RegisterFunction("filename_path", &FileNamePart<&FileNamePath>, 1);
  RegisterFunction("filename_dir", &FileNamePart<&FileNameDir>, 1);
  RegisterFunction("filename_drive", &FileNamePart<&FileNameDrive>, 1);
  RegisterFunction("filename_ext", &FileNamePart<&FileNameExt>, 1);
  RegisterFunction("filename_change_ext", &FilenameChangeExt, 2);
  RegisterFunction("parameter_count", &ParameterCount, 0);
  RegisterFunction("parameter_string", &ParameterString, 1);
  RegisterFunction("environment_get_variable", &EnvironmentGetVariable, 1);
}

}  // namespace hearth
