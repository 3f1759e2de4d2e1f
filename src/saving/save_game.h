#pragma once
// Saving the running game to a file and loading it back: the room the game is in, the
// game-wide values, the global variables and every run-time room with its instances and
// tiles. A load reads and checks the whole file before it changes anything, so a file
// that is cut short or damaged leaves the game exactly as it was; a save replaces the
// file in one step, so a crash never leaves half a save behind.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/stream.h"

namespace hearth {

struct CRoom;

// Everything a save file holds, read and checked but not yet applied.
struct SavedGame {
  int32_t room = -1;
  int32_t transition = 0;
  int32_t score = 0;
  int32_t lives = -1;
  double health = 100;
  int32_t cursor = -1;
  int32_t steps = 0;
  bool automaticDraw = true;
  // The global scope record exactly as stored (checked; applied by the code layer's reader).
  std::vector<uint8_t> globals;
  std::vector<std::unique_ptr<CRoom>> rooms;
  int32_t lastInstanceId = 0;
  int32_t lastTileId = 0;

  SavedGame();
  ~SavedGame();
  SavedGame(SavedGame&&) noexcept;
  SavedGame& operator=(SavedGame&&) noexcept;
};

enum class SaveFileProblem { None, OtherVersion, OtherGame, Damaged };

// The whole file of the running game, as SaveGameState writes it.
CStream WriteSavedGame();
// Reads a save file of the game with this id into `out`; on any problem `out` is
// unusable and nothing else has changed.
SaveFileProblem ReadSavedGame(const std::vector<uint8_t>& bytes, int32_t gameId, SavedGame& out);
// Replaces the running game's state with the saved one (no events run).
void ApplySavedGame(SavedGame&& saved);

// The save and load of the game functions, F5 and F6. Both report their failures as
// non-fatal errors and return whether they did their work.
bool SaveGameState(const std::string& name);
bool LoadGameState(const std::string& name);

}  // namespace hearth
