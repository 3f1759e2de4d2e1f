#include "world/frame_output.h"

#include "graphics/device.h"
#include "graphics/room_frame.h"
#include "runner/runner_state.h"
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

// A headless run draws (screenshots read the frame) but shows nothing.
void PresentDeviceFrame() {
  if (DeviceExists() && !Runner().options.headless) PresentFrame();
}

void BeginDeviceFrame() {
  if (DeviceExists()) BeginFrame();
}

}  // namespace hearth
