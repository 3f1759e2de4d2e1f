#pragma once
// Process-wide state of the file functions: the handle tables, the directory search,
// the registry root of the "_ext" functions and the open INI file. Nothing here is
// reset when the game restarts; files stay open until the game closes them.

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "system/ini_file.h"
#include "system/registry_store.h"

namespace hearth {

inline constexpr int kMaxOpenFiles = 32;

struct BinaryFileSlot {
  std::FILE* file = nullptr;
  bool writing = false;  // the last transfer was a write (stdio needs a seek between directions)
  bool open() const { return file != nullptr; }
};

enum class TextFileState { Closed = 0, Reading = 1, Writing = 2 };

struct TextFileSlot {
  std::FILE* file = nullptr;
  TextFileState state = TextFileState::Closed;
};

struct FileSearch {
  bool active = false;
  std::vector<std::string> matches;  // names in the order they are handed out
  size_t next = 0;
};

struct SystemState {
  std::array<BinaryFileSlot, kMaxOpenFiles + 1> BinaryFiles;  // 1 ... 32
  std::array<TextFileSlot, kMaxOpenFiles + 1> TextFiles;      // 1 ... 32; 0 the single file
  FileSearch Search;
  RegistryHive RegistryRoot = RegistryHive::CurrentUser;
  std::unique_ptr<IniFile> Ini;
};

SystemState& System();

// Closes every file, the search and the INI file (tests start from a clean state).
void CloseAllGameFiles();

}  // namespace hearth
