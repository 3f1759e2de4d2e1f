#include "world/frame_output.h"

#include "graphics/device.h"
#include "graphics/room_frame.h"
#include "base/runner_state.h"
#include "world/room_drawing.h"

namespace hearth {

bool AutomaticDrawOn() { return AutomaticDraw(); }

void DrawRoomNow(bool depthOrderKnown) {
  if (!DeviceExists()) return;
  if (depthOrderKnown) {
    DrawRoomFrameInDepthOrder();
  } else {
    DrawRoomFrame();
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
