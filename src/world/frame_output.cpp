#include "world/frame_output.h"

#include "graphics/device.h"
#include "graphics/room_frame.h"
#include "world/world_hooks.h"

namespace hearth {

bool AutomaticDrawOn() { return AutomaticDraw(); }

void DrawRoomNow() {
  if (Hooks().drawRoom) {
    Hooks().drawRoom();
  } else if (DeviceExists()) {
    DrawRoomFrameIfAny();
  }
}

void PresentDeviceFrame() {
  if (DeviceExists()) PresentFrame();
}

void BeginDeviceFrame() {
  if (DeviceExists()) BeginFrame();
}

}  // namespace hearth
