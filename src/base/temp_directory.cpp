#include "base/temp_directory.h"

#include <chrono>
#include <cstdlib>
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

void RemoveTempDirectory() {
  if (TempPath().empty()) return;
  // remove_all never follows symbolic links, so nothing outside the directory goes.
  std::error_code ec;
  fs::remove_all(TempPath(), ec);
}

}  // namespace hearth
