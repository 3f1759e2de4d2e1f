// Reads each input as a saved game of a game with four objects (the game id is taken
// from the input so that the fuzzer gets past the header). A refused file must leave the
// running game as it was; an accepted one is applied, and the world it gives must save
// to a file that reads back and saves again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/runner_state.h"
#include "code/variables.h"
#include "runner/assemble.h"
#include "saving/save_game.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_runtime.h"

namespace {

using namespace hearth;

void Prepare() {
  AssembleRunner();
  for (int i = 0; i < 4; ++i) AddObject();
  GetObject(1)->parent = 0;
  // A small running world to compare with.
  FreeRuntimeRooms();
  RoomRuntime().RoomStates.resize(1);
  SavedGame start;
  start.room = 0;
  start.rooms.push_back(std::make_unique<CRoom>());
  start.globals = [] {
    CStream s;
    SaveGlobalVariables(s);
    return s.Bytes();
  }();
  start.lastInstanceId = 100000;
  start.lastTileId = 10000000;
  ApplySavedGame(std::move(start));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Prepare(), true);
  (void)ready;
  int32_t id = 0;
  if (size >= 8) std::memcpy(&id, data + 4, 4);
  Runner().GameId = id;
  const std::vector<uint8_t> before = WriteSavedGame().Bytes();
  SavedGame saved;
  if (ReadSavedGame(std::vector<uint8_t>(data, data + size), id, saved) != SaveFileProblem::None) {
    if (WriteSavedGame().Bytes() != before) std::abort();
    return 0;
  }
  ApplySavedGame(std::move(saved));
  for (CInstance* inst : RoomInstances().All()) inst->UpdateBoundingBox();
  const std::vector<uint8_t> written = WriteSavedGame().Bytes();
  SavedGame again;
  if (ReadSavedGame(written, id, again) != SaveFileProblem::None) std::abort();
  ApplySavedGame(std::move(again));
  if (WriteSavedGame().Bytes() != written) std::abort();
  return 0;
}
