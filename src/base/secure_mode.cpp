/*
 * Finds the preferences file and reads the secure-mode flag from its key=value lines.
 */
#include "base/secure_mode.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace hearth {

// Uses XDG_CONFIG_HOME when it is set and non-empty, otherwise HOME/.config, and ./.config when
// HOME is unset too.
std::filesystem::path PreferencesFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : ".") / ".config";
  }
  return base / "hearth" / "preferences";
}

namespace {
// Values read as booleans: non-zero is true.
bool AsBoolean(const std::string& text) {
  try {
    // stol reads leading digits, so "1x" counts as true, while text that starts with no number
    // counts as false.
    return std::stol(text) != 0;
  } catch (...) {
    return false;
  }
}
}  // namespace

bool ReadSecureMode(const std::filesystem::path& preferences) {
  std::ifstream in(preferences);
  if (!in) return false;
  std::optional<bool> warning, running;
  std::string line;
  while (std::getline(in, line)) {
    // Drops a trailing carriage return so files with CRLF line endings still match the keys.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // A key that appears again overrides its earlier line.
    if (key == "Warning") warning = AsBoolean(value);
    if (key == "KeltoRunning") running = AsBoolean(value);
  }
  bool secure = warning.value_or(false);
  // For example, Warning=1 with KeltoRunning=0 gives false, and Warning=1 alone gives true.
  if (running.has_value()) secure = secure && *running;
  return secure;
}

}  // namespace hearth
