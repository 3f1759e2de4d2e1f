#include "base/temp_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "base/messages.h"

namespace fs = std::filesystem;

namespace hearth {

namespace {

// Never destroyed: the exit handlers and signal handlers that remove the directory
// may run after static destructors.
std::string& TempPath() {
  static std::string* path = new std::string;
  return *path;
}

// The same path for the signal handler, which may neither allocate nor lock: a
// signal can arrive while the interrupted code holds the allocator's lock.
char signalSafePath[4096];

void KeepSignalSafePath(const std::string& path) {
  const size_t n = std::min(path.size(), sizeof signalSafePath - 1);
  std::memcpy(signalSafePath, path.data(), n);
  signalSafePath[n] = 0;
}

// Empties the directory open as `dir` with system calls only. Entries are unlinked
// where they stand, so a symbolic link goes and never what it points to.
void EmptyDirectoryAt(int dir, int depth) {
  char buffer[2048];
  for (bool removed = true; removed;) {
    removed = false;
    lseek(dir, 0, SEEK_SET);
    for (;;) {
      const long n = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (unlinkat(dir, name, 0) == 0) {
          removed = true;
          continue;
        }
        if ((errno != EISDIR && errno != EPERM) || depth >= 32) continue;
        const int sub = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        EmptyDirectoryAt(sub, depth + 1);
        close(sub);
        if (unlinkat(dir, name, AT_REMOVEDIR) == 0) removed = true;
      }
    }
  }
}

std::mt19937& TempRandom() {
  static std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return random;
}

int RandomName() { return std::uniform_int_distribution<int>(0, 99999)(TempRandom()); }

bool TryCreateUnder(const fs::path& base) {
  std::error_code ec;
  fs::path candidate;
  int attempts = 0;
  do {
    candidate = base / ("vl_ttt_" + std::to_string(RandomName()));
  } while (fs::exists(candidate, ec) && ++attempts < 100000);
  TempPath() = candidate.string();
  KeepSignalSafePath(TempPath());
  fs::create_directories(candidate, ec);
  return fs::is_directory(candidate, ec);
}

}  // namespace

const std::string& TempDirectory() { return TempPath(); }

bool CreateTempDirectory() {
  std::vector<fs::path> bases;
  for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      bases.emplace_back(std::string(value).substr(0, 256));
      break;
    }
  }
  bases.emplace_back("/tmp");
  std::error_code ec;
  bases.push_back(fs::current_path(ec));
  for (const fs::path& base : bases) {
    if (!base.empty() && TryCreateUnder(base)) return true;
  }
  ShowMessage("Failed to create temp dir. This can cause serious problems with sounds, etc.");
  return false;
}

std::string MakeTempFileName(std::string_view extension) {
  std::error_code ec;
  for (;;) {
    fs::path candidate = fs::path(TempPath()) / ("a" + std::to_string(RandomName()) + std::string(extension));
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
}

void RemoveTempDirectoryFromSignal() {
  if (signalSafePath[0] == 0) return;
  const int dir = open(signalSafePath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  EmptyDirectoryAt(dir, 0);
  close(dir);
  rmdir(signalSafePath);
}

void RemoveTempDirectory() {
  if (TempPath().empty()) return;
  // remove_all never follows symbolic links, so nothing outside the directory goes.
  std::error_code ec;
  fs::remove_all(TempPath(), ec);
}

}  // namespace hearth
