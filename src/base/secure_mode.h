#pragma once
// Secure mode: whether the player asked to protect the machine from what games do.
// The two values live in the preferences file $XDG_CONFIG_HOME/hearth/preferences
// (default ~/.config/hearth/preferences) as lines "Warning=1" and "KeltoRunning=1".

#include <filesystem>

namespace hearth {

std::filesystem::path PreferencesFile();
// True exactly when "Warning" exists and is true and "KeltoRunning" is absent or true.
bool ReadSecureMode(const std::filesystem::path& preferences);

}  // namespace hearth
