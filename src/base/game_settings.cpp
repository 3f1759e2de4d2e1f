/*
 * Reads and writes the settings record as a versioned, fixed-order sequence of fields.
 * ReadGameSettings resets the record to its defaults first, so a version mismatch leaves defaults
 * rather than the previous contents. The two progress bar bitmaps exist in the stream only when
 * ShowProgressBar is set, so the reader and the writer must test that same flag at the same point.
 * The game's constants are stored last, as a count followed by name and value pairs.
 */
#include "base/game_settings.h"

namespace hearth {

bool ReadGameSettings(CStream& s, GameSettingsRecord& g) {
  // Resetting first means a failed read leaves defaults, and the constant lists do not add to
  // earlier entries.
  g = GameSettingsRecord{};
  if (s.ReadInteger() != kSettingsVersion) return false;
  g.FullScreen = s.ReadBoolean();
  g.Interpolate = s.ReadBoolean();
  g.NoBorder = s.ReadBoolean();
  g.DisplayCursor = s.ReadBoolean();
  g.Scaling = s.ReadInteger();
  g.Sizeable = s.ReadBoolean();
  g.StayOnTop = s.ReadBoolean();
  g.WindowColor = s.ReadInteger();
  g.SetResolution = s.ReadBoolean();
  g.ColorDepth = s.ReadInteger();
  g.Resolution = s.ReadInteger();
  g.Frequency = s.ReadInteger();
  g.NoButtons = s.ReadBoolean();
  g.VSync = s.ReadBoolean();
  g.KeyF4FullScreen = s.ReadBoolean();
  g.KeyF1Information = s.ReadBoolean();
  g.KeyEscEnds = s.ReadBoolean();
  g.KeyF5F6SaveLoad = s.ReadBoolean();
  g.KeyF9Screenshot = s.ReadBoolean();
  g.CloseAsEsc = s.ReadBoolean();
  g.Priority = s.ReadInteger();
  g.FreezeWhenInactive = s.ReadBoolean();
  g.ShowProgressBar = s.ReadBoolean();
  if (g.ShowProgressBar) {
    // Absent from the file, not merely empty, when the bar is off.
    g.ProgressBarBack = s.ReadBitmap();
    g.ProgressBarFront = s.ReadBitmap();
  }
  // Unlike the progress bar images, the loading image is always present in the stream, and may be
  // empty.
  g.LoadingImage = s.ReadBitmap();
  g.LoadingTransparent = s.ReadBoolean();
  g.LoadingAlpha = s.ReadInteger();
  g.ScaleProgressBar = s.ReadBoolean();
  g.DisplayErrors = s.ReadBoolean();
  g.WriteErrors = s.ReadBoolean();
  g.AbortOnError = s.ReadBoolean();
  g.UninitializedIsZero = s.ReadBoolean();
  // A zero or negative count reads no constants.
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    g.ConstantNames.push_back(s.ReadString());
    g.ConstantValues.push_back(s.ReadString());
  }
  return true;
}

void WriteGameSettings(CStream& s, const GameSettingsRecord& g) {
  s.WriteInteger(kSettingsVersion);
  s.WriteBoolean(g.FullScreen);
  s.WriteBoolean(g.Interpolate);
  s.WriteBoolean(g.NoBorder);
  s.WriteBoolean(g.DisplayCursor);
  s.WriteInteger(g.Scaling);
  s.WriteBoolean(g.Sizeable);
  s.WriteBoolean(g.StayOnTop);
  s.WriteInteger(g.WindowColor);
  s.WriteBoolean(g.SetResolution);
  s.WriteInteger(g.ColorDepth);
  s.WriteInteger(g.Resolution);
  s.WriteInteger(g.Frequency);
  s.WriteBoolean(g.NoButtons);
  s.WriteBoolean(g.VSync);
  s.WriteBoolean(g.KeyF4FullScreen);
  s.WriteBoolean(g.KeyF1Information);
  s.WriteBoolean(g.KeyEscEnds);
  s.WriteBoolean(g.KeyF5F6SaveLoad);
  s.WriteBoolean(g.KeyF9Screenshot);
  s.WriteBoolean(g.CloseAsEsc);
  s.WriteInteger(g.Priority);
  s.WriteBoolean(g.FreezeWhenInactive);
  s.WriteBoolean(g.ShowProgressBar);
  if (g.ShowProgressBar) {
    // Each bitmap is passed as a pointer, with nullptr standing for an absent image.
    s.WriteBitmap(g.ProgressBarBack ? &*g.ProgressBarBack : nullptr);
    s.WriteBitmap(g.ProgressBarFront ? &*g.ProgressBarFront : nullptr);
  }
  s.WriteBitmap(g.LoadingImage ? &*g.LoadingImage : nullptr);
  s.WriteBoolean(g.LoadingTransparent);
  s.WriteInteger(g.LoadingAlpha);
  s.WriteBoolean(g.ScaleProgressBar);
  s.WriteBoolean(g.DisplayErrors);
  s.WriteBoolean(g.WriteErrors);
  s.WriteBoolean(g.AbortOnError);
  s.WriteBoolean(g.UninitializedIsZero);
  // Names and values are written in pairs; when one list is longer, its extra entries are dropped.
  const size_t count = std::min(g.ConstantNames.size(), g.ConstantValues.size());
  s.WriteInteger(static_cast<int32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    s.WriteString(g.ConstantNames[i]);
    s.WriteString(g.ConstantValues[i]);
  }
}

}  // namespace hearth
