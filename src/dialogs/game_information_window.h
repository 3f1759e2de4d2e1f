#pragma once
// The game information: its rich text shown in a window (F1 and "show_info").

#include <string>

namespace hearth {

// Shows the game information as its record says; headless it prints one line.
void ShowGameInformation();
// Replaces the text by a file's contents (rich or plain text); false when it cannot be read.
bool LoadGameInformationText(const std::string& file);
// True while the game information or a splash covers the game window.
bool GameCoveredByDisplay();

}  // namespace hearth
