#include "graphics/room_frame.h"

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

int& ViewCurrent() {
  static int view = 0;
  return view;
}

bool& AutomaticDraw() {
  static bool on = true;
  return on;
}

}  // namespace hearth
