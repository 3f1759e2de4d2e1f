#pragma once
// The game information record: the text shown by F1 and how its window looks.

#include <cstdint>
#include <string>

#include "base/stream.h"

namespace hearth {

inline constexpr int32_t kGameInformationVersion = 600;

struct GameInformationRecord {
  int32_t BackgroundColor = 0xFFFFE1;
  bool ShowInGameWindow = false;
  std::string Caption = "Game Information";
  int32_t Left = -1, Top = -1, Width = 600, Height = 400;
  bool ShowBorder = true;
  bool Sizeable = true;
  bool StayOnTop = false;
  bool StopGame = true;
  std::string Text;  // rich text
};

bool ReadGameInformation(CStream& stream, GameInformationRecord& info);
void WriteGameInformation(CStream& stream, const GameInformationRecord& info);

}  // namespace hearth
