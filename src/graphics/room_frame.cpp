/*
 * Stores the room-drawing callback in a process-wide static pointer, while the view index and the
 * automatic-drawing flag live in a per-runtime RoomFrameState reached through RuntimePart.
 */
#include "graphics/room_frame.h"

#include "base/game_runtime.h"

namespace hearth {

namespace {

RoomFrameDrawer& Drawer() {
  static RoomFrameDrawer drawer = nullptr;
  return drawer;
}

}  // namespace

void SetRoomFrameDrawer(RoomFrameDrawer drawer) { Drawer() = drawer; }
RoomFrameDrawer GetRoomFrameDrawer() { return Drawer(); }

void DrawRoomFrameIfAny() {
  if (Drawer()) Drawer()();
}

namespace {
struct RoomFrameState {
  int viewCurrent = 0;
  // Automatic drawing starts on.
  bool automaticDraw = true;
};
}  // namespace

int& ViewCurrent() { return RuntimePart<RoomFrameState>().viewCurrent; }

bool& AutomaticDraw() { return RuntimePart<RoomFrameState>().automaticDraw; }

}  // namespace hearth
