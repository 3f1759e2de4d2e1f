#pragma once
// Rooms while the game runs: the run-time copy of every room entered, the current
// room, entering and leaving rooms with the persistent instances carried between
// them, room change requests, background scrolling and views that follow instances.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/current_room.h"
#include "world/room.h"

namespace hearth {

class CInstance;

// A game start (restart included) begins with no run-time rooms and nothing carried.
struct RoomRuntimeState {
  static constexpr bool kRenewedAtGameStart = true;
  // One slot per room index; a slot holds the run-time copy of a room while the game
  // is in it, and afterwards only for persistent rooms.
  std::vector<std::unique_ptr<CRoom>> RoomStates;
  // Copies of persistent instances on their way to the next room.
  std::vector<std::unique_ptr<CInstance>> CarriedInstances;
};
RoomRuntimeState& RoomRuntime();

// Resets the target to defaults and copies everything of the source, its instances
// deeply (ids stay the same) and its tiles.
void CopyRoom(CRoom& target, const CRoom& source);

void StartRoom(int32_t index, bool gameStart);
void EndRoom(bool gameEnd);
void GotoRoom(int32_t index);
// Frees every run-time room (game end and restart) and forgets the current room.
void FreeRuntimeRooms();

// Room change requests; each only records what the main loop does after the step.
// Reports the fatal error for a room that does not exist.
void RequestRoom(int32_t room, int32_t transition);
void RequestPreviousRoom();
void RequestNextRoom();
void RequestRoomRestart();
// The neighbours in the room order of an existing room, -1 at the ends.
int32_t RoomPrevious(int32_t room);
int32_t RoomNext(int32_t room);

// Every background layer moves by its speed (once per step).
void ScrollBackgrounds(CRoom& room);
// Moves the views that follow an instance so that it stays inside their borders
// (called whenever the room is drawn).
void FollowViews(CRoom& room);

// The room table.
bool RoomExists(int32_t index);
// A new empty room named "__newroom" + its index.
int32_t AddRoom();
// A "__newroom" copy of the room, or -1 when it does not exist.
int32_t DuplicateRoom(int32_t index);
// Copies the source room into the target, creating it when absent; false when either
// index is invalid.
bool AssignRoom(int32_t target, int32_t source);

void RegisterRoomFunctions();

}  // namespace hearth
