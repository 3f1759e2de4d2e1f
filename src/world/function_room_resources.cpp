/*
 * Registers the built-in functions that let running game code change room definitions: size,
 * caption, code, background colour and layers, views, placed instances and tiles. Most setters go
 * through SetRoom, which skips a missing room silently. SetBackground and SetView also ignore a
 * layer or view number that is out of range. Instance ids come from the counter
 * Rooms().LastInstanceId, which all rooms share. Only duplicating, assigning and adding a tile
 * with an unknown background are reported.
 */
#include "world/function_room_resources.h"

#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "resources/background.h"
#include "world/room.h"
#include "world/room_runtime.h"
#include "world/room_tiles.h"

namespace hearth {

namespace {

// The blend colour given to every tile this file adds.
constexpr int32_t kWhite = 0xFFFFFF;

// A change of a room that does not exist does nothing.
template <class Set>
void SetRoom(int32_t index, Set set) {
  if (CRoom* room = Rooms().rooms.Get(index)) set(*room);
}

void SetBackground(int32_t index, int32_t layer, bool visible, bool foreground, int32_t background, double x,
                   double y, bool htiled, bool vtiled, double hspeed, double vspeed, double alpha) {
  CRoom* room = Rooms().rooms.Get(index);
  // A layer outside 0 to kRoomBackgrounds-1, or a missing room, changes nothing and is not
  // reported.
  if (!room || layer < 0 || layer >= kRoomBackgrounds) return;
  CBack& b = room->backgrounds[static_cast<size_t>(layer)];
  b.background_visible = visible;
  b.background_foreground = foreground;
  b.background_index = background;
  b.background_x = x;
  b.background_y = y;
  b.background_htiled = htiled;
  b.background_vtiled = vtiled;
  b.background_hspeed = hspeed;
  b.background_vspeed = vspeed;
  b.background_alpha = alpha;
  // Both scales are reset to 1 on every call, so a scale set on the layer earlier is lost.
  b.background_xscale = 1;
  b.background_yscale = 1;
}

void SetView(int32_t index, int32_t view, bool visible, int32_t xview, int32_t yview, int32_t wview, int32_t hview,
             int32_t xport, int32_t yport, int32_t wport, int32_t hport, int32_t hborder, int32_t vborder,
             int32_t hspeed, int32_t vspeed, int32_t object) {
  CRoom* room = Rooms().rooms.Get(index);
  // A view outside 0 to kRoomViews-1, or a missing room, changes nothing and is not reported;
  // every other field is copied as given.
  if (!room || view < 0 || view >= kRoomViews) return;
  CView& v = room->views[static_cast<size_t>(view)];
  v.view_visible = visible;
  v.view_xview = xview;
  v.view_yview = yview;
  v.view_wview = wview;
  v.view_hview = hview;
  v.view_xport = xport;
  v.view_yport = yport;
  v.view_wport = wport;
  v.view_hport = hport;
  v.view_hborder = hborder;
  v.view_vborder = vborder;
  v.view_hspeed = hspeed;
  v.view_vspeed = vspeed;
  v.view_object = object;
}

int32_t Duplicate(int32_t index) {
  // A missing source is reported and gives 0.
  if (!RoomExists(index)) {
    ReportRunError("Trying to duplicate non-existing room.", false);
    return 0;
  }
  return DuplicateRoom(index);
}

void Assign(int32_t index, int32_t source) {
  // Any failure of AssignRoom gets this one message.
  if (!AssignRoom(index, source)) ReportRunError("Error assigning a room.", false);
}

// The instance keeps its place in the definition until the room's run-time copy is
// made; only then is it created and its create event run.
int32_t InstanceAdd(int32_t index, double x, double y, int32_t object) {
  CRoom* room = Rooms().rooms.Get(index);
  // A missing room gives -1 before the counter moves, so no id is used up.
  if (!room) return -1;
  // One counter serves every room. For example, with LastInstanceId at 100, two calls on different
  // rooms give 101 and 102.
  const int32_t id = ++Rooms().LastInstanceId;
  room->placedInstances.push_back(RRoomInstance{x, y, object, id, std::string()});
  return id;
}

void InstanceClear(int32_t index) {
  // Clears only the definition's placed instances; nothing else in the room is touched.
  SetRoom(index, [](CRoom& r) { r.placedInstances.clear(); });
}

// The tile's index in the definition's tile list, or -1 when nothing was added.
int32_t AddDefinitionTile(int32_t index, int32_t background, int32_t left, int32_t top, int32_t width,
                          int32_t height, double x, double y, double depth, double xscale, double yscale,
                          double alpha) {
  // The background is checked before the room. An unknown background is therefore reported even
  // when the room is missing, while a missing room alone gives -1 silently.
  if (!BackgroundExists(background)) {
    ReportRunError("Background does not exist.", false);
    return -1;
  }
  CRoom* room = Rooms().rooms.Get(index);
  if (!room) return -1;
  // Fields not named keep RTile's defaults; the tile is made visible with the white blend.
  const RTile t{.x = x, .y = y, .background = background, .left = left, .top = top, .width = width,
                .height = height, .depth = depth, .xscale = xscale, .yscale = yscale, .blend = kWhite,
                .alpha = alpha, .visible = true};
  return AddTile(*room, t);
}

int32_t TileAdd(int32_t index, int32_t background, int32_t left, int32_t top, int32_t width, int32_t height,
                double x, double y, double depth) {
  // Fixed scale of 1 by 1 and alpha of 1; a failure gives -1.
  return AddDefinitionTile(index, background, left, top, width, height, x, y, depth, 1, 1, 1);
}

// Unlike "room_tile_add", nothing added gives 0.
int32_t TileAddExt(int32_t index, int32_t background, int32_t left, int32_t top, int32_t width, int32_t height,
                   double x, double y, double depth, double xscale, double yscale, double alpha) {
  const int32_t added =
      AddDefinitionTile(index, background, left, top, width, height, x, y, depth, xscale, yscale, alpha);
  // A failure and a tile at index 0 both give 0, so an unknown background yields 0 here, not -1.
  return added < 0 ? 0 : added;
}

}  // namespace

void RegisterRoomResourceFunctions() {
  // room_name and room_get_name share one body. room_tile_clear goes through SetRoom, so a missing
  // room is skipped silently.
  RegisterFunctions("room resources", {
      Builtin("room_name", [](int32_t index) { return Rooms().rooms.Name(index); }),
      Builtin("room_exists", [](int32_t index) { return RoomExists(index); }),
      Builtin("room_get_name", [](int32_t index) { return Rooms().rooms.Name(index); }),
      Builtin("room_set_width",
              [](int32_t index, int32_t value) { SetRoom(index, [&](CRoom& r) { r.room_width = value; }); }),
      Builtin("room_set_height",
              [](int32_t index, int32_t value) { SetRoom(index, [&](CRoom& r) { r.room_height = value; }); }),
      Builtin("room_set_caption",
              [](int32_t index, std::string_view text) {
                SetRoom(index, [&](CRoom& r) { r.room_caption = std::string(text); });
              }),
      Builtin("room_set_persistent",
              [](int32_t index, bool flag) { SetRoom(index, [&](CRoom& r) { r.room_persistent = flag; }); }),
      Builtin("room_set_code",
              [](int32_t index, std::string_view text) {
                SetRoom(index, [&](CRoom& r) { r.creationCode = std::string(text); });
              }),
      Builtin("room_set_background_color",
              [](int32_t index, int32_t colour, bool show) {
                // The colour and the show flag are set together in one change.
                SetRoom(index, [&](CRoom& r) {
                  r.background_color = colour;
                  r.background_showcolor = show;
                });
              }),
      Builtin<&SetBackground>("room_set_background"),
      Builtin<&SetView>("room_set_view"),
      Builtin("room_set_view_enabled",
              [](int32_t index, bool flag) { SetRoom(index, [&](CRoom& r) { r.view_enabled = flag; }); }),
      Builtin("room_add", [] { return AddRoom(); }),
      Builtin<&Duplicate>("room_duplicate"),
      Builtin<&Assign>("room_assign"),
      Builtin<&InstanceAdd>("room_instance_add"),
      Builtin<&InstanceClear>("room_instance_clear"),
      Builtin<&TileAdd>("room_tile_add"),
      Builtin<&TileAddExt>("room_tile_add_ext"),
      Builtin("room_tile_clear", [](int32_t index) { SetRoom(index, [](CRoom& r) { ClearTiles(r); }); }),
  });
}

}  // namespace hearth
