#pragma once
// What the window and drawing functions need from room drawing, which registers
// itself here: drawing one room frame, the view being drawn, automatic drawing.

namespace hearth {

using RoomFrameDrawer = void (*)();
void SetRoomFrameDrawer(RoomFrameDrawer drawer);
RoomFrameDrawer GetRoomFrameDrawer();
// Draws the current room when room drawing has registered; otherwise nothing.
void DrawRoomFrameIfAny();

// "view_current": the view being drawn, 0 outside drawing.
int& ViewCurrent();
// The automatic-drawing flag read by the main loop and room start.
bool& AutomaticDraw();

}  // namespace hearth
