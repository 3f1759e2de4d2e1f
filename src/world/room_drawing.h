#pragma once
// One frame of the current room: views that follow instances, then for each visible
// view (or once for the whole room) the background colour, the background layers,
// tiles, instances and particle systems interleaved by depth, the foreground layers
// and the cursor sprite; finally the window caption with score, lives and health.

#include <string>

#include "graphics/sprite_drawing.h"

namespace hearth {

struct CRoom;

// What room drawing needs from the particle systems, installed when they register:
// the highest depth of an automatically drawn system, the next one below a depth
// (both -1e9 when there is none), and drawing the systems at a depth.
struct ParticleLayers {
  double (*highestDepth)() = nullptr;
  double (*nextDepth)(double depth) = nullptr;
  void (*drawAt)(double depth) = nullptr;
};
void SetParticleLayers(const ParticleLayers& layers);
const ParticleLayers& GetParticleLayers();

void DrawRoomFrame();
// The same for a room whose active list is known to be in depth order already.
void DrawRoomFrameInDepthOrder();
// Moves the views that follow instances and gives the window the mouse mapping of
// the visible views.
void FollowViewsAndMouse(CRoom& room);
// Everything of one view; the rectangle is in room coordinates.
void DrawView(CRoom& room, double left, double top, double right, double bottom);
// The caption the room shows with score, lives and health as the game asked.
const std::string& RoomWindowCaption(const CRoom& room);

// The area the tiled drawing functions cover: the current room, or the device region
// when no room runs.
TileArea CurrentRoomArea();
// Sizes the drawing region (and with it the window and the device) for the current
// room: its visible view ports, or the whole room.
void FitRegionToCurrentRoom();

}  // namespace hearth
