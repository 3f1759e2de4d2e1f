#pragma once
// The game world's view of the drawing device: drawing the room, presenting the frame
// and beginning the next. Without a device (headless runs, tests) nothing is drawn.

namespace hearth {

// Whether the room is drawn at the end of every step ("set_automatic_draw").
bool AutomaticDrawOn();
// depthOrderKnown: the current room's active list is known to be in depth order.
void DrawRoomNow(bool depthOrderKnown = false);
void PresentDeviceFrame();
void BeginDeviceFrame();

}  // namespace hearth
