/*
 * Keeps registry-style values for all games in one text file: keys named by a root and a backslash
 * path, each holding named string or real values. Paths and names match regardless of ASCII case,
 * and the first spelling seen is kept. Read calls Refresh, which parses the file again only when
 * its inode, size or modification time changed. Write takes an exclusive lock on a sibling ".lock"
 * file, refreshes, changes one value, writes the whole store again through Format and records the
 * file it wrote.
 */
#include "system/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/runner_state.h"
#include "system/atomic_file.h"

namespace hearth {

namespace {

const char* RootName(RegistryHive root) {
  switch (root) {
    case RegistryHive::LocalMachine: return "LocalMachine";
    case RegistryHive::ClassesRoot: return "ClassesRoot";
    case RegistryHive::Users: return "Users";
    case RegistryHive::CurrentUser: break;
  }
  return "CurrentUser";
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Root name and key path with single "\" between parts.
std::string FullKeyPath(RegistryHive root, std::string_view key) {
  // E.g. CurrentUser with "\Software\\Game\" gives "CurrentUser\Software\Game": empty parts from
  // leading, doubled or trailing backslashes are dropped.
  std::string path = RootName(root);
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) {
      path += '\\';
      path.append(key.substr(start, end - start));
    }
    start = end + 1;
  }
  return path;
}

// Control characters, DEL, "%" and each reserved character become "%XX" in upper-case hex, as does
// a leading "[", ";" or space with escapeFirst. E.g. the name "[x=1" is written "%5Bx%3D1", so it
// cannot be read back as a header or split at its "=".
std::string Escape(std::string_view text, std::string_view reserved, bool escapeFirst) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool first = i == 0 && escapeFirst && (c == '[' || c == ';' || c == ' ');
    if (c < 0x20 || c == 0x7F || c == '%' || reserved.find(static_cast<char>(c)) != std::string_view::npos || first) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// Only a "%" followed by two hex digits is decoded; any other "%" is kept as it stands.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string FormatReal(double value) {
  char buffer[40];
  // 17 significant digits let strtod in Parse read back exactly the same double.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// Holds an exclusive lock on the store's lock file for as long as it lives.
class StoreLock {
 public:
  explicit StoreLock(const std::string& file) {
    // The lock file sits beside the store and is created on first use; flock waits until no other
    // process holds the lock.
    fd_ = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

RegistryStore::RegistryStore(std::string file) : file_(std::move(file)) {}

bool RegistryStore::Refresh() {
  struct stat st;
  // With no file the store is empty; the result says whether anything held before was dropped.
  if (stat(file_.c_str(), &st) != 0) {
    const bool changed = known_ || !keys_.empty();
    keys_.clear();
    known_ = false;
    return changed;
  }
  if (known_ && st.st_ino == inode_ && st.st_size == size_ && st.st_mtim.tv_sec == modifiedSeconds_ &&
      st.st_mtim.tv_nsec == modifiedNanoseconds_) {
    return false;
  }
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  Parse(buffer.str());
  known_ = true;
  inode_ = st.st_ino;
  size_ = st.st_size;
  modifiedSeconds_ = st.st_mtim.tv_sec;
  modifiedNanoseconds_ = st.st_mtim.tv_nsec;
  return true;
}

void RegistryStore::Parse(std::string_view text) {
  keys_.clear();
  Key* current = nullptr;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Only a trailing "\r" is cut, and blank lines and ";" comments are skipped; nothing is
    // trimmed, so a leading space belongs to the name.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // The last "]" closes the path; a header without one makes the lines after it be ignored
      // until the next header.
      const size_t close = line.rfind(']');
      if (close == std::string_view::npos) {
        current = nullptr;
        continue;
      }
      std::string path = Unescape(line.substr(1, close - 1));
      // Headers that differ only in case share one Key and keep the first spelling; for a repeated
      // name the later value replaces the earlier one.
      Key& key = keys_[Lower(path)];
      if (key.path.empty()) key.path = std::move(path);
      current = &key;
      continue;
    }
    const size_t eq = line.find('=');
    if (!current || eq == std::string_view::npos) continue;
    std::string name = Unescape(line.substr(0, eq));
    const std::string_view data = line.substr(eq + 1);
    RegistryValue value;
    if (data.starts_with("string:")) {
      value.text = Unescape(data.substr(7));
    } else if (data.starts_with("real:")) {
      value.kind = RegistryValue::Kind::Real;
      value.real = std::strtod(std::string(data.substr(5)).c_str(), nullptr);
    } else {
      // Such lines are not kept in keys_, so Format does not write them back.
      continue;  // a kind this runner does not know: leave it unread
    }
    Entry& entry = current->values[Lower(name)];
    if (entry.name.empty()) entry.name = std::move(name);
    entry.value = std::move(value);
  }
}

std::string RegistryStore::Format() const {
  std::string text = "; Values kept by games run with hearth. One [root\\key] line per key, then name=kind:value.\n";
  for (const auto& [id, key] : keys_) {
    // E.g. a real 12.5 named Score is written as "[CurrentUser\Software\Game]" followed by
    // "Score=real:12.5".
    text += "\n[" + Escape(key.path, "]", false) + "]\n";
    for (const auto& [lower, entry] : key.values) {
      text += Escape(entry.name, "=", true);
      if (entry.value.kind == RegistryValue::Kind::Real) {
        text += "=real:" + FormatReal(entry.value.real) + "\n";
      } else {
        text += "=string:" + Escape(entry.value.text, "", false) + "\n";
      }
    }
  }
  return text;
}

std::optional<RegistryValue> RegistryStore::Read(RegistryHive root, std::string_view key, std::string_view name) {
  Refresh();
  // Both the full path and the name are lowered, as Parse and Write do when they fill the maps.
  const auto k = keys_.find(Lower(FullKeyPath(root, key)));
  if (k == keys_.end()) return std::nullopt;
  const auto v = k->second.values.find(Lower(name));
  if (v == k->second.values.end()) return std::nullopt;
  return v->second.value;
}

bool RegistryStore::Write(RegistryHive root, std::string_view key, std::string_view name, const RegistryValue& value) {
  std::error_code ec;
  // A missing configuration folder is created; any error here is left for the write below to meet.
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  // The lock is taken before Refresh, so reading, changing and rewriting happen with no other lock
  // holder writing in between, and values other games added meanwhile are kept.
  StoreLock lock(file_);
  Refresh();  // what other games wrote since we last looked
  const std::string path = FullKeyPath(root, key);
  Key& k = keys_[Lower(path)];
  if (k.path.empty()) k.path = path;
  Entry& entry = k.values[Lower(name)];
  if (entry.name.empty()) entry.name = std::string(name);
  entry.value = value;
  if (!WriteFileAtomically(file_, Format())) {
    // Clearing known_ makes the next Refresh read the disk again, which drops the value that was
    // not written.
    known_ = false;  // reread the store as it is on disk next time
    return false;
  }
  struct stat st;
  // Recording the written file keeps the next Refresh from parsing this store's own output again.
  if (stat(file_.c_str(), &st) == 0) {
    known_ = true;
    inode_ = st.st_ino;
    size_ = st.st_size;
    modifiedSeconds_ = st.st_mtim.tv_sec;
    modifiedNanoseconds_ = st.st_mtim.tv_nsec;
  }
  return true;
}

RegistryStore& UserRegistry() {
  // The store follows $XDG_CONFIG_HOME, read when it is used, like the preferences.
  static std::unique_ptr<RegistryStore> store;
  // The path is worked out on every call; when it differs from the current store's file, a new
  // store replaces it. Without XDG_CONFIG_HOME or HOME the store lies under "./.config/hearth".
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : ".") / ".config";
  }
  const std::string file = (base / "hearth" / "registry").string();
  if (!store || store->file() != file) store = std::make_unique<RegistryStore>(file);
  return *store;
}

// The key ends in the game's id from the runner state, so each id gets a key of its own;
// FullKeyPath drops the leading backslash.
std::string GameRegistryKey() { return "\\Software\\Vorlane\\" + std::to_string(Runner().GameId); }

}  // namespace hearth
