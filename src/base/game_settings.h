#pragma once
// The settings record: how the window and display are set up, which built-in keys
// work, how errors are reported, the loading window, and the game's constants.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"

namespace hearth {

inline constexpr int32_t kSettingsVersion = 702;

struct GameSettingsRecord {
  bool FullScreen = false;
  bool Interpolate = false;
  bool NoBorder = false;
  bool DisplayCursor = true;
  int32_t Scaling = 100;
  bool Sizeable = false;
  bool StayOnTop = false;
  int32_t WindowColor = 0xFFFFFF;
  bool SetResolution = false;
  int32_t ColorDepth = 0;
  int32_t Resolution = 0;
  int32_t Frequency = 0;
  bool NoButtons = false;
  bool VSync = false;
  bool KeyF4FullScreen = true;
  bool KeyF1Information = true;
  bool KeyEscEnds = true;
  bool KeyF5F6SaveLoad = true;
  bool KeyF9Screenshot = true;
  bool CloseAsEsc = true;
  int32_t Priority = 0;
  bool FreezeWhenInactive = false;
  bool ShowProgressBar = true;
  std::optional<RawBitmap> ProgressBarBack;
  std::optional<RawBitmap> ProgressBarFront;
  std::optional<RawBitmap> LoadingImage;
  bool LoadingTransparent = false;
  int32_t LoadingAlpha = 255;
  bool ScaleProgressBar = true;
  bool DisplayErrors = true;
  bool WriteErrors = false;
  bool AbortOnError = false;
  bool UninitializedIsZero = false;
  std::vector<std::string> ConstantNames;
  std::vector<std::string> ConstantValues;
};

// Resets to the defaults, then reads; false (nothing more read) on another version.
bool ReadGameSettings(CStream& stream, GameSettingsRecord& settings);
void WriteGameSettings(CStream& stream, const GameSettingsRecord& settings);

}  // namespace hearth
