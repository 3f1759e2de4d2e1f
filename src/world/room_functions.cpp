// Room changes and the end and restart of the game, as game code asks for them.
#include <cmath>

#include "code/function_registry.h"
#include "world/game_state.h"
#include "world/room_runtime.h"

namespace hearth {

namespace {

int32_t Int(const RValue& v) { return static_cast<int32_t>(std::nearbyint(v.real)); }

void FnRoomGoto(CInstance*, CInstance*, int, RValue* args, RValue&) {
  RequestRoom(Int(args[0]), Game().TransitionKind);
}
void FnRoomGotoPrevious(CInstance*, CInstance*, int, RValue*, RValue&) { RequestPreviousRoom(); }
void FnRoomGotoNext(CInstance*, CInstance*, int, RValue*, RValue&) { RequestNextRoom(); }
void FnRoomRestart(CInstance*, CInstance*, int, RValue*, RValue&) { RequestRoomRestart(); }
void FnRoomPrevious(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result.SetReal(RoomPrevious(Int(args[0])));
}
void FnRoomNext(CInstance*, CInstance*, int, RValue* args, RValue& result) { result.SetReal(RoomNext(Int(args[0]))); }
void FnGameEnd(CInstance*, CInstance*, int, RValue*, RValue&) { Game().NewRoomRequest = kRequestEndGame; }
void FnGameRestart(CInstance*, CInstance*, int, RValue*, RValue&) { Game().NewRoomRequest = kRequestRestart; }

}  // namespace

void RegisterRoomFunctions() {
  RegisterFunction("room_goto", &FnRoomGoto, 1);
  RegisterFunction("room_goto_previous", &FnRoomGotoPrevious, 0);
  RegisterFunction("room_goto_next", &FnRoomGotoNext, 0);
  RegisterFunction("room_previous", &FnRoomPrevious, 1);
  RegisterFunction("room_next", &FnRoomNext, 1);
  RegisterFunction("room_restart", &FnRoomRestart, 0);
  RegisterFunction("game_end", &FnGameEnd, 0);
  RegisterFunction("game_restart", &FnGameRestart, 0);
}

}  // namespace hearth
