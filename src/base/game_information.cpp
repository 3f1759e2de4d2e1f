/*
 * Reads and writes the game information record as one fixed sequence of fields behind a version
 * number. The reader consumes fields in exactly the order the writer emits them, so adding or
 * moving a field means changing both functions together.
 */
#include "base/game_information.h"

namespace hearth {

bool ReadGameInformation(CStream& s, GameInformationRecord& g) {
  // On a wrong version only that integer has been consumed and the record is left untouched,
  // without a reset.
  if (s.ReadInteger() != kGameInformationVersion) return false;
  g.BackgroundColor = s.ReadInteger();
  g.ShowInGameWindow = s.ReadBoolean();
  g.Caption = s.ReadString();
  g.Left = s.ReadInteger();
  g.Top = s.ReadInteger();
  g.Width = s.ReadInteger();
  g.Height = s.ReadInteger();
  g.ShowBorder = s.ReadBoolean();
  g.Sizeable = s.ReadBoolean();
  g.StayOnTop = s.ReadBoolean();
  g.StopGame = s.ReadBoolean();
  // The rich text is stored as a compressed block; its decompressed bytes are copied as they are
  // into the string.
  CStream text = s.ReadCompressedBlock();
  g.Text.assign(reinterpret_cast<const char*>(text.Data()), text.Bytes().size());
  return true;
}

void WriteGameInformation(CStream& s, const GameInformationRecord& g) {
  s.WriteInteger(kGameInformationVersion);
  s.WriteInteger(g.BackgroundColor);
  s.WriteBoolean(g.ShowInGameWindow);
  s.WriteString(g.Caption);
  s.WriteInteger(g.Left);
  s.WriteInteger(g.Top);
  s.WriteInteger(g.Width);
  s.WriteInteger(g.Height);
  s.WriteBoolean(g.ShowBorder);
  s.WriteBoolean(g.Sizeable);
  s.WriteBoolean(g.StayOnTop);
  s.WriteBoolean(g.StopGame);
  s.WriteCompressedBytes(g.Text.data(), g.Text.size());
}

}  // namespace hearth
