/*
 * Turns the running game into one save stream and back. WriteSavedGame writes the game-wide
 * values, the global variables, one presence flag per run-time room slot followed by that room's
 * record, and the two id counters. ReadSavedGame reads the same fields in the same order into a
 * SavedGame and turns any stream or record error into Damaged. ApplySavedGame then moves the
 * checked result into the running game. SaveGameState and LoadGameState wrap this with file
 * handling, report each failure through ReportRunError and return false, and a load applies only
 * after ReadSavedGame has returned None.
 */
#include "saving/save_game.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "base/runner_state.h"
#include "code/error_report.h"
#include "code/variable_list.h"
#include "code/variables.h"
#include "graphics/room_frame.h"
#include "saving/save_records.h"
#include "system/atomic_file.h"
#include "system/game_path.h"
#include "world/current_room.h"
#include "world/game_state.h"
#include "world/instance_lists.h"
#include "world/room.h"
#include "world/room_drawing.h"
#include "world/room_runtime.h"

namespace hearth {

// Defined here rather than in the header because CRoom is complete only after world/room.h, and
// destroying or move-assigning a vector of unique_ptr<CRoom> needs the full type.
SavedGame::SavedGame() = default;
SavedGame::~SavedGame() = default;
SavedGame::SavedGame(SavedGame&&) noexcept = default;
SavedGame& SavedGame::operator=(SavedGame&&) noexcept = default;

namespace {

// The global scope record: checked here, applied later by the code layer's own reader.
std::vector<uint8_t> ReadGlobalsRecord(CStream& s) {
  // The start is kept so the whole record, from its version to the last mark, can be returned as
  // raw bytes once it has been checked.
  const int64_t start = s.Position();
  if (s.ReadInteger() != kGlobalScopeVersion) throw SaveFileDamaged("global scope version");
  // The parsed list is thrown away; only the check matters here, and LoadGlobalVariables reads the
  // same bytes again in ApplySavedGame.
  CVariableList scratch;
  ReadCheckedVariables(s, scratch);
  // The globalvar marks: thousands of booleans, checked in one pass over their bytes.
  const int64_t marks = ReadCount(s);
  // Remaining is tested before the loop so the pointer walk below stays inside the buffer. Each
  // mark takes 4 bytes, so 3000 marks need 12000. The count is widened to 64 bits, so 4 * marks
  // cannot overflow.
  if (s.Remaining() < 4 * marks) throw SaveFileDamaged("global marks cut short");
  const uint8_t* mark = s.Data() + s.Position();
  for (int64_t i = 0; i < marks; ++i, mark += 4) {
    // A valid mark has 0 or 1 in its first byte and zero in the other three; anything else is
    // damage.
    if (mark[0] > 1 || mark[1] != 0 || mark[2] != 0 || mark[3] != 0) throw SaveFileDamaged("global mark");
  }
  // The marks were checked through a pointer, not read, so the position is moved past them by
  // hand.
  s.SetPosition(s.Position() + 4 * marks);
  const uint8_t* data = s.Data();
  return {data + start, data + s.Position()};
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The value is empty when the file cannot be opened or a read error sets badbit; an empty file
  // gives an empty vector.
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

// The field order must match ReadSavedGame exactly. An empty room slot costs only its false flag.
CStream WriteSavedGame() {
  const GameState& game = Game();
  CStream s;
  s.WriteInteger(kSaveVersion);
  s.WriteInteger(Runner().GameId);
  s.WriteInteger(CurrentRoomIndex());
  s.WriteInteger(game.TransitionKind);
  s.WriteInteger(game.Score);
  s.WriteInteger(game.Lives);
  s.WriteReal(game.Health);
  s.WriteInteger(game.CursorSprite);
  s.WriteInteger(game.StepCounter);
  s.WriteBoolean(AutomaticDraw());
  SaveGlobalVariables(s);
  const auto& slots = RoomRuntime().RoomStates;
  s.WriteInteger(static_cast<int32_t>(slots.size()));
  for (const auto& room : slots) {
    s.WriteBoolean(room != nullptr);
    if (room) WriteRoomState(s, *room);
  }
  s.WriteInteger(Rooms().LastInstanceId);
  s.WriteInteger(Rooms().LastTileId);
  return s;
}

SaveFileProblem ReadSavedGame(const std::vector<uint8_t>& bytes, int32_t gameId, SavedGame& out) {
  CStream s(bytes);
  try {
    // Version and game id come first and return their own problems, so a file from another version
    // or another game is not reported as damage.
    if (s.ReadInteger() != kSaveVersion) return SaveFileProblem::OtherVersion;
    if (s.ReadInteger() != gameId) return SaveFileProblem::OtherGame;
    out.room = s.ReadInteger();
    out.transition = s.ReadInteger();
    out.score = s.ReadInteger();
    out.lives = s.ReadInteger();
    out.health = s.ReadReal();
    out.cursor = s.ReadInteger();
    out.steps = s.ReadInteger();
    out.automaticDraw = ReadStrictBoolean(s);
    out.globals = ReadGlobalsRecord(s);
    // The list is cleared so rooms from an earlier use of `out` do not stay in front of the new
    // ones.
    out.rooms.clear();
    for (int32_t n = ReadCount(s); n > 0; --n) {
      // Rooms are appended one at a time, so a damaged slot count ends at the stream's end instead
      // of in one large reservation.
      out.rooms.push_back(ReadStrictBoolean(s) ? ReadRoomState(s) : nullptr);
    }
    out.lastInstanceId = s.ReadInteger();
    out.lastTileId = s.ReadInteger();
  } catch (const StreamError&) {
    return SaveFileProblem::Damaged;
  } catch (const SaveFileDamaged&) {
    return SaveFileProblem::Damaged;
  }
  // A save is taken while the game is in a room, and nothing follows the last field.
  const bool roomHeld = out.room >= 0 && static_cast<size_t>(out.room) < out.rooms.size() &&
                        out.rooms[static_cast<size_t>(out.room)] != nullptr;
  // Leftover bytes after the last field also count as damage.
  if (!roomHeld || s.Remaining() != 0) return SaveFileProblem::Damaged;
  return SaveFileProblem::None;
}

// The caller must pass a SavedGame for which ReadSavedGame returned None; the room index is used
// without a further check.
void ApplySavedGame(SavedGame&& saved) {
  GameState& game = Game();
  game.TransitionKind = saved.transition;
  game.Score = saved.score;
  game.Lives = saved.lives;
  game.Health = saved.health;
  game.CursorSprite = saved.cursor;
  game.StepCounter = saved.steps;
  AutomaticDraw() = saved.automaticDraw;
  CStream globals(std::move(saved.globals));
  LoadGlobalVariables(globals);
  // Nothing may point into the old rooms once they are freed.
  SetCurrentRoom(nullptr, -1);
  SetRoomInstances(nullptr);
  RoomRuntime().RoomStates = std::move(saved.rooms);
  CRoom* room = RoomRuntime().RoomStates[static_cast<size_t>(saved.room)].get();
  SetCurrentRoom(room, saved.room);
  SetRoomInstances(&room->instances);
  Rooms().LastInstanceId = saved.lastInstanceId;
  Rooms().LastTileId = saved.lastTileId;
  // This is called last, once the new current room and its instance list are in place.
  FitRegionToCurrentRoom();
}

bool SaveGameState(const std::string& name) {
  // In secure mode, a name that contains a path separator is refused before anything is built or
  // written.
  if (Runner().SecureMode && HasPathSeparator(name)) {
    ReportRunError("In secure mode you cannot save game to file " + name, false);
    return false;
  }
  // The whole save is built in memory first, so the file is only touched once there is a complete
  // stream to write.
  const CStream file = WriteSavedGame();
  const std::vector<uint8_t>& bytes = file.Bytes();
  const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!WriteFileAtomically(GamePath(name), contents)) {
    ReportRunError("Failed to save game to file " + name, false);
    return false;
  }
  return true;
}

bool LoadGameState(const std::string& name) {
  const std::filesystem::path path = GamePath(name);
  std::error_code error;
  // A missing file returns false silently. A path that exists but is not a regular file, such as a
  // folder, is reported.
  if (!std::filesystem::is_regular_file(path, error)) {
    if (!std::filesystem::exists(path, error)) return false;  // no save yet: nothing happens
    ReportRunError("Failed to load game from file " + name, false);
    return false;
  }
  const auto bytes = ReadWholeFile(path);
  // A file that cannot be read, or one shorter than 4 bytes, is reported before any parsing.
  if (!bytes || bytes->size() < 4) {
    ReportRunError("Failed to load game from file " + name, false);
    return false;
  }
  SavedGame saved;
  // Each problem has its own message; the running game changes only in the None case.
  switch (ReadSavedGame(*bytes, Runner().GameId, saved)) {
    case SaveFileProblem::OtherVersion:
      ReportRunError("Cannot load game saved with other version.", false);
      return false;
    case SaveFileProblem::OtherGame:
      ReportRunError("This is a save file for a different game!", false);
      return false;
    case SaveFileProblem::Damaged:
      ReportRunError("Failed to load game from file " + name + " (the file is damaged or incomplete)", false);
      return false;
    case SaveFileProblem::None:
      break;
  }
  ApplySavedGame(std::move(saved));
  return true;
}

}  // namespace hearth
