// Room changes, the end and restart of the game and saving and loading it, as game code
// asks for them.
#include "code/builtin.h"
#include "world/game_state.h"
#include "world/room_runtime.h"
#include "world/world_hooks.h"

namespace hearth {

void RegisterRoomFunctions() {
  RegisterFunctions("rooms", {
      Builtin("room_goto", [](int32_t room) { RequestRoom(room, Game().TransitionKind); }),
      Builtin("room_goto_previous", [] { RequestPreviousRoom(); }),
      Builtin("room_goto_next", [] { RequestNextRoom(); }),
      Builtin("room_previous", [](int32_t room) { return RoomPrevious(room); }),
      Builtin("room_next", [](int32_t room) { return RoomNext(room); }),
      Builtin("room_restart", [] { RequestRoomRestart(); }),
      Builtin("game_end", [] { Game().NewRoomRequest = kRequestEndGame; }),
      Builtin("game_restart", [] { Game().NewRoomRequest = kRequestRestart; }),
      // The rest of the step still runs on the old state; the main loop loads after it.
      Builtin("game_load",
              [](std::string_view name) {
                Game().pendingLoadName = std::string(name);
                Game().NewRoomRequest = kRequestLoad;
              }),
      Builtin("game_save",
              [](std::string_view name) {
                if (Hooks().saveGame) Hooks().saveGame(std::string(name));
              }),
  });
}

}  // namespace hearth
