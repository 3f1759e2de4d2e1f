#pragma once
// Fonts of the dialog windows: a font name, size and style found through fontconfig
// and loaded into the window's ImGui font atlas.

#include <string>

namespace hearth {

// The file of the system font that best matches; empty when none is found.
std::string MatchFontFile(const std::string& name, bool bold, bool italic);
// Size in points to pixels at 96 dots per inch.
float FontPixels(int points);

}  // namespace hearth
