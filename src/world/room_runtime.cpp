/*
 * Enters and leaves rooms at run time and records the room changes that game code asks for.
 * StartRoom takes the room's run-time copy from RoomStates, building it from the room definition
 * on a first visit. It makes that copy current, places the defined instances and joins the
 * persistent instances that EndRoom left in CarriedInstances. It then runs creation code and the
 * game start, room creation and room start events. EndRoom runs the end events, moves the live
 * persistent instances into CarriedInstances and frees the run-time copy unless the room is
 * persistent. Requests only set NewRoomRequest and TransitionKind for the main loop to act on.
 */
#include "world/room_runtime.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/game_runtime.h"
#include "code/code.h"
#include "code/conversions.h"
#include "code/error_report.h"
#include "code/interpreter.h"
#include "graphics/window.h"
#include "world/action_list.h"
#include "world/event_dispatch.h"
#include "world/event_names.h"
#include "world/frame_output.h"
#include "world/game_state.h"
#include "world/input.h"
#include "world/instance.h"
#include "world/instance_ops.h"
#include "world/object.h"
#include "world/room_drawing.h"
#include "world/world_hooks.h"

namespace hearth {

namespace {

// Numbers of the other events that rooms and the game raise.
constexpr int32_t kGameStart = 2, kGameEnd = 3, kRoomStart = 4, kRoomEnd = 5;

// Hooks that were never installed are null and are skipped.
void Call(void (*hook)()) {
  if (hook) hook();
}

// Sets the current room and its instance list together, so the two never name different rooms;
// index -1 with null clears both.
void MakeCurrent(int32_t index, CRoom* room) {
  SetCurrentRoom(room, index);
  SetRoomInstances(room ? &room->instances : nullptr);
}

// The instances a room definition places become instances of the run-time copy,
// keeping their stored ids.
void PlaceDefinedInstances(CRoom& room) {
  // Runs only on a first visit. Clearing the list afterwards keeps the run-time copy from placing
  // these instances a second time; the definition keeps its own list.
  for (const RRoomInstance& placed : room.placedInstances) {
    CInstance* inst = AddInstanceWithId(placed.id, placed.object, placed.x, placed.y);
    inst->creationCode = placed.creationCode;
  }
  room.placedInstances.clear();
}

// A carried instance first marks destroyed any instance of this room with the same id, active or
// deactivated. This covers a revisited persistent room, which still holds the instances that
// EndRoom marked destroyed. The carried state then moves onto a newly added instance of its
// object, and the copy is freed.
void JoinCarriedInstances(InstanceLists& lists) {
  for (std::unique_ptr<CInstance>& carried : RoomRuntime().CarriedInstances) {
    for (CInstance* inst : lists.All()) {
      if (inst->id == carried->id) MarkDestroyed(*inst);
    }
    for (CInstance* inst : lists.Deactivated()) {
      if (inst->id == carried->id) MarkDestroyed(*inst);
    }
    CInstance* joined = AddInstance(carried->object_index, carried->x, carried->y);
    CopyInstanceState(*joined, *carried);
    carried.reset();
  }
}

// The instance's own creation code runs before its create event, with the instance as both self
// and other. A compile failure is reported as non-fatal, and the create event still runs.
void RunInstanceCreation(CInstance* inst) {
  if (!inst->creationCode.empty()) {
    CCode code(inst->creationCode, false);
    if (code.Compile()) {
      RValue result;
      ExecuteCodeReported(inst, inst, &code, result);
    } else {
      ReportError("COMPILATION ERROR in initialization code for instance\r" + ErrorText(), false);
    }
  }
  PerformInstanceEvent(inst, inst, ev_create, 0);
}

// The new position of a view edge that keeps p inside its borders (see FollowViews).
int32_t Follow(int32_t view, int32_t size, int32_t border, int32_t p) {
  if (2 * border < size) {
    if (p - border < view) return p - border;
    if (p + border > view + size) return p + border - size;
    return view;
  }
  return p - size / 2;
}

// A negative speed means no limit. Otherwise the edge moves at most speed towards the target: from
// 0 towards 50 at speed 8 it gives 8. The difference is taken in 64 bits so extreme values cannot
// overflow.
int32_t LimitSpeed(int32_t from, int32_t to, int32_t speed) {
  if (speed < 0 || std::abs(static_cast<int64_t>(to) - from) <= speed) return to;
  return to > from ? from + speed : from - speed;
}

CInstance* FollowedInstance(CRoom& room, int32_t target) {
  // Targets above 99999 are taken as instance ids and smaller ones as object indices. For an
  // object, the first live instance in its list is followed.
  if (target > 99999) {
    for (CInstance* inst : room.instances.All()) {
      if (inst->id == target && !inst->destroyed) return inst;
    }
    return nullptr;
  }
  if (!ObjectExists(target)) return nullptr;
  for (CInstance* inst : room.instances.OfObject(target)) {
    if (!inst->destroyed) return inst;
  }
  return nullptr;
}

}  // namespace

RoomRuntimeState& RoomRuntime() {
  return RuntimePart<RoomRuntimeState>();
}

void CopyRoom(CRoom& target, const CRoom& source) {
  if (&target == &source) return;
  // Member-wise assignment resets and copies every field; the instance lists copy
  // their instances deeply and rebuild the per-object lists.
  target = source;
}

// The current room is cleared first, so nothing points into the slots freed next.
void FreeRuntimeRooms() {
  RoomRuntimeState& rt = RoomRuntime();
  MakeCurrent(-1, nullptr);
  rt.RoomStates.clear();
}

void StartRoom(int32_t index, bool gameStart) {
  RoomRuntimeState& rt = RoomRuntime();
  // Clears the request that led here, so any request made by the events below stands for the next
  // change.
  Game().NewRoomRequest = kNoRequest;
  ClearInput();
  Call(Hooks().clearEffects);

  // A negative index enters room 0, and the slot vector grows to hold any larger index.
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) >= rt.RoomStates.size()) rt.RoomStates.resize(static_cast<size_t>(index) + 1);
  std::unique_ptr<CRoom>& slot = rt.RoomStates[static_cast<size_t>(index)];
  // A filled slot is a persistent room entered before. Its instances keep their state, and neither
  // their creation code nor the room creation code runs again.
  const bool revisit = slot != nullptr;
  if (!revisit) {
    slot = std::make_unique<CRoom>();
    // An index with no room definition leaves the new copy empty.
    if (const CRoom* definition = Rooms().rooms.Get(index)) CopyRoom(*slot, *definition);
  }
  CRoom& room = *slot;
  MakeCurrent(index, &room);
  if (!revisit) PlaceDefinedInstances(room);

  FitRegionToCurrentRoom();
  if (gameStart) SetWindowVisible(true);

  const size_t ownCount = room.instances.All().size();
  JoinCarriedInstances(room.instances);

  if (!revisit) {
    // Instances created by these events join the end of the list; only the room's own
    // instances get their creation code here.
    for (size_t i = 0; i < ownCount && i < room.instances.All().size(); ++i) {
      CInstance* inst = room.instances.All()[i];
      if (!inst->destroyed) RunInstanceCreation(inst);
    }
  }
  // JoinCarriedInstances freed each carried copy; clearing drops the empty pointers.
  rt.CarriedInstances.clear();

  if (gameStart) PerformEventForAll(ev_other, kGameStart);
  if (!revisit && !room.creationCode.empty()) {
    RunCodeWithTemporaryInstance(room.creationCode, "COMPILATION ERROR in room script", false);
  }
  PerformEventForAll(ev_other, kRoomStart);

  // The first frame is drawn only when no event asked for another room and automatic drawing is
  // on. It is shown through the transition hook when one is installed, and TransitionKind then
  // returns to 0.
  if (!RoomChangePending() && AutomaticDrawOn()) {
    DrawRoomNow();
    if (Hooks().playTransition) {
      Hooks().playTransition(Game().TransitionKind);
    } else {
      PresentDeviceFrame();
    }
    BeginDeviceFrame();
    Game().TransitionKind = 0;
  }
}

void EndRoom(bool gameEnd) {
  RoomRuntimeState& rt = RoomRuntime();
  CRoom* room = CurrentRoom();
  if (!room) return;
  // The transition is prepared before the end events run or destroyed instances are removed.
  if (Hooks().prepareTransition) Hooks().prepareTransition(Game().TransitionKind);
  room->instances.RemoveDestroyed();

  // Requests made by the room end and game end events are lost; a room change asked
  // for by a room end event does not keep the game end events from running.
  const int32_t pending = Game().NewRoomRequest;
  Game().NewRoomRequest = kNoRequest;
  PerformEventForAll(ev_other, kRoomEnd);
  if (gameEnd) {
    Game().NewRoomRequest = kNoRequest;
    PerformEventForAll(ev_other, kGameEnd);
  }
  // Restoring the saved request lets the main loop carry out the change that ended this room.
  Game().NewRoomRequest = pending;

  rt.CarriedInstances.clear();
  // Each live persistent instance leaves as a copy holding its id, object, position and state. The
  // instance itself is marked destroyed, so a persistent room keeps no second live version of it.
  for (CInstance* inst : room->instances.All()) {
    if (inst->destroyed || !inst->persistent) continue;
    auto copy = std::make_unique<CInstance>(inst->id, inst->object_index);
    copy->x = inst->x;
    copy->y = inst->y;
    CopyInstanceState(*copy, *inst);
    rt.CarriedInstances.push_back(std::move(copy));
    MarkDestroyed(*inst);
  }

  // A persistent room keeps its copy, with the carried instances marked destroyed
  // until its next removal point.
  const int32_t index = CurrentRoomIndex();
  MakeCurrent(-1, nullptr);
  // Freeing the slot of a non-persistent room makes its next visit start again from the
  // definition.
  if (!room->room_persistent && index >= 0 && static_cast<size_t>(index) < rt.RoomStates.size()) {
    rt.RoomStates[static_cast<size_t>(index)].reset();
  }
}

void GotoRoom(int32_t index) {
  // Between these two calls, the persistent instances wait in CarriedInstances.
  EndRoom(false);
  StartRoom(index, false);
}

bool RoomExists(int32_t index) { return Rooms().rooms.Exists(index); }

void RequestRoom(int32_t room, int32_t transition) {
  // The request is recorded before the check. An unknown room reports a fatal run error and turns
  // the request into ending the game after an error.
  Game().NewRoomRequest = room;
  Game().TransitionKind = transition;
  if (!RoomExists(room)) {
    ReportRunError("Unexisting room number: " + std::to_string(room), true);
    Game().NewRoomRequest = kRequestEndAfterError;
  }
}

void RequestPreviousRoom() {
  // Stepping back from the first room is an error rather than a no-op; the same holds for stepping
  // forward from the last room in RequestNextRoom.
  if (CurrentRoomIndex() == FirstRoom()) {
    ReportRunError("Moving to previous room before the first room.", true);
    Game().NewRoomRequest = kRequestEndAfterError;
    return;
  }
  RequestRoom(PreviousRoomInOrder(CurrentRoomIndex()), Game().TransitionKind);
}

void RequestNextRoom() {
  if (CurrentRoomIndex() == LastRoom()) {
    ReportRunError("Moving to next room after the last room.", true);
    Game().NewRoomRequest = kRequestEndAfterError;
    return;
  }
  RequestRoom(NextRoomInOrder(CurrentRoomIndex()), Game().TransitionKind);
}

void RequestRoomRestart() { RequestRoom(CurrentRoomIndex(), Game().TransitionKind); }

int32_t RoomPrevious(int32_t room) {
  if (!RoomExists(room) || room == FirstRoom()) return -1;
  return PreviousRoomInOrder(room);
}

int32_t RoomNext(int32_t room) {
  if (!RoomExists(room) || room == LastRoom()) return -1;
  return NextRoomInOrder(room);
}

// The positions accumulate without wrapping.
void ScrollBackgrounds(CRoom& room) {
  for (CBack& layer : room.backgrounds) {
    layer.background_x += layer.background_hspeed;
    layer.background_y += layer.background_vspeed;
  }
}

void FollowViews(CRoom& room) {
  // Only visible views with a follow target move. The edge is clamped into the room before the
  // speed limit applies, and the right clamp runs last. With a room 300 wide and a view 400 wide,
  // x goes to 0 and then to -100.
  if (!room.view_enabled) return;
  for (CView& v : room.views) {
    if (!v.view_visible || v.view_object < 0) continue;
    const CInstance* inst = FollowedInstance(room, v.view_object);
    if (!inst) continue;
    int32_t x = Follow(v.view_xview, v.view_wview, v.view_hborder, RoundToInt32(inst->x));
    int32_t y = Follow(v.view_yview, v.view_hview, v.view_vborder, RoundToInt32(inst->y));
    x = std::max(x, 0);
    if (x + v.view_wview > room.room_width) x = room.room_width - v.view_wview;
    y = std::max(y, 0);
    if (y + v.view_hview > room.room_height) y = room.room_height - v.view_hview;
    v.view_xview = LimitSpeed(v.view_xview, x, v.view_hspeed);
    v.view_yview = LimitSpeed(v.view_yview, y, v.view_vspeed);
  }
}

int32_t AddRoom() {
  // The name uses the index the new room gets, which is the table's count before adding.
  const int32_t index = Rooms().rooms.Count();
  return Rooms().rooms.Add("__newroom" + std::to_string(index), std::make_unique<CRoom>());
}

int32_t DuplicateRoom(int32_t index) {
  const CRoom* source = Rooms().rooms.Get(index);
  if (!source) return -1;
  auto copy = std::make_unique<CRoom>();
  CopyRoom(*copy, *source);
  const int32_t added = Rooms().rooms.Count();
  return Rooms().rooms.Add("__newroom" + std::to_string(added), std::move(copy));
}

bool AssignRoom(int32_t target, int32_t source) {
  ResourceList<CRoom>& rooms = Rooms().rooms;
  // The target may be an empty slot of the table, which gets a new room and name, but the source
  // must exist. Only the definition changes; a run-time copy already in RoomStates keeps its
  // state.
  if (target < 0 || target >= rooms.Count() || !rooms.Exists(source)) return false;
  if (target == source) return true;
  auto& slot = rooms.SlotAt(target);
  if (!slot.item) {
    slot.item = std::make_unique<CRoom>();
    slot.name = "__newroom" + std::to_string(target);
  }
  CopyRoom(*slot.item, *rooms.Get(source));
  return true;
}

}  // namespace hearth
