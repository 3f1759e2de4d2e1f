/*
 * Registers the built-in functions that read and change the current room's tiles, which are named
 * by id. Getters and setters take a TileRef, whose Argument specialization finds the tile before
 * the body runs and reports an unknown id. Adding a tile or changing its background checks the
 * background first. Without a current room, the point and layer functions do nothing or give -1.
 * Lookups return the found tile's id, not its position in room->tiles.
 */
#include "world/function_tiles.h"

#include "code/builtin.h"
#include "code/error_report.h"
#include "resources/background.h"
#include "world/current_room.h"
#include "world/room_tiles.h"

namespace hearth {

namespace {

// A tile named by its id: one that is not in the current room is reported and the
// function does nothing (a getter then gives 0).
struct TileRef {
  // A reference into the current room's tile list, bound by Argument<TileRef>::Pass.
  RTile& tile;
};

}  // namespace

template <>
struct Argument<TileRef> {
  // The tile id takes one argument value.
  static constexpr int kValues = 1;
  using Held = RTile*;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    // Starts as null, so a missing room and an unknown id both end in the same report and a false
    // result.
    out = nullptr;
    if (CRoom* room = CurrentRoom()) {
      // The id is rounded by RoundToInt32 before the lookup, so 3.6 looks up tile 4.
      const int32_t index = FindTile(*room, RoundToInt32(c.args[i].real));
      // FindTile gives a position in room->tiles, not an id; the held pointer points at that
      // element.
      if (index >= 0) out = &room->tiles[static_cast<size_t>(index)];
    }
    if (!out) ReportRunError("Tile does not exist.", false);
    return out != nullptr;
  }
  static TileRef Pass(Held h) { return {*h}; }
};

namespace {

bool CheckBackground(int32_t background) {
  // Shared by tile_add and tile_set_background: an unknown background is reported and blocks the
  // change.
  if (BackgroundExists(background)) return true;
  ReportRunError("Background does not exist.", false);
  return false;
}

int32_t TileAdd(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, double x, double y,
                double depth) {
  CRoom* room = CurrentRoom();
  // The background is checked first, so it is reported even when there is no current room; no room
  // on its own gives -1 silently.
  if (!CheckBackground(background) || !room) return -1;
  const RTile t{.x = x, .y = y, .background = background, .left = left, .top = top, .width = width,
                .height = height, .depth = depth};
  const int32_t index = AddTile(*room, t);
  // AddTile gives a position; the tile's id is read from that element and returned.
  return room->tiles[static_cast<size_t>(index)].id;
}

void TileDelete(int32_t id) {
  CRoom* room = CurrentRoom();
  // No current room is treated like an unknown id and reported the same way.
  const int32_t index = room ? FindTile(*room, id) : -1;
  if (index < 0) {
    ReportRunError("Tile does not exist.", false);
    return;
  }
  DeleteTile(*room, index);
}

// The layer and point functions report nothing: without a room there is nothing to do.
template <class F>
auto InRoom(F f) -> decltype(f(*CurrentRoom())) {
  CRoom* room = CurrentRoom();
  // With no current room, the result is -1 converted to f's return type, without calling f or
  // reporting.
  if (!room) return decltype(f(*room))(-1);
  return f(*room);
}

}  // namespace

void RegisterTileFunctions() {
  RegisterFunctions("tiles", {
      Builtin<&TileAdd>("tile_add"),
      Builtin<&TileDelete>("tile_delete"),
      Builtin("tile_exists",
              [](int32_t id) {
                CRoom* room = CurrentRoom();
                // Gives false when there is no current room; nothing is reported.
                return room && FindTile(*room, id) >= 0;
              }),
      Builtin("tile_get_x", [](TileRef t) { return t.tile.x; }),
      Builtin("tile_get_y", [](TileRef t) { return t.tile.y; }),
      Builtin("tile_get_left", [](TileRef t) { return t.tile.left; }),
      Builtin("tile_get_top", [](TileRef t) { return t.tile.top; }),
      Builtin("tile_get_width", [](TileRef t) { return t.tile.width; }),
      Builtin("tile_get_height", [](TileRef t) { return t.tile.height; }),
      Builtin("tile_get_depth", [](TileRef t) { return t.tile.depth; }),
      Builtin("tile_get_visible", [](TileRef t) { return t.tile.visible; }),
      Builtin("tile_get_xscale", [](TileRef t) { return t.tile.xscale; }),
      Builtin("tile_get_yscale", [](TileRef t) { return t.tile.yscale; }),
      Builtin("tile_get_blend", [](TileRef t) { return t.tile.blend; }),
      Builtin("tile_get_alpha", [](TileRef t) { return t.tile.alpha; }),
      Builtin("tile_get_background", [](TileRef t) { return t.tile.background; }),
      Builtin("tile_set_position",
              [](TileRef t, double x, double y) {
                t.tile.x = x;
                t.tile.y = y;
              }),
      Builtin("tile_set_visible", [](TileRef t, bool visible) { t.tile.visible = visible; }),
      Builtin("tile_set_region",
              [](TileRef t, int32_t left, int32_t top, int32_t width, int32_t height) {
                t.tile.left = left;
                t.tile.top = top;
                t.tile.width = width;
                t.tile.height = height;
              }),
      Builtin("tile_set_depth", [](TileRef t, double depth) { t.tile.depth = depth; }),
      Builtin("tile_set_scale",
              [](TileRef t, double xscale, double yscale) {
                t.tile.xscale = xscale;
                t.tile.yscale = yscale;
              }),
      Builtin("tile_set_blend", [](TileRef t, int32_t color) { t.tile.blend = color; }),
      Builtin("tile_set_alpha", [](TileRef t, double alpha) { t.tile.alpha = alpha; }),
      Builtin("tile_set_background",
              [](TileRef t, int32_t background) {
                // An unknown background is reported and the tile keeps its old one.
                if (CheckBackground(background)) t.tile.background = background;
              }),
      Builtin("tile_find",
              [](int32_t x, int32_t y, bool foreground) {
                return InRoom([&](CRoom& r) {
                  const int32_t index = TileAtPoint(r, x, y, foreground);
                  // TileAtPoint gives a position in room->tiles, which is turned into the tile's
                  // id here; -1 means no tile is at the point.
                  return index < 0 ? -1 : r.tiles[static_cast<size_t>(index)].id;
                });
              }),
      Builtin("tile_delete_at",
              [](int32_t x, int32_t y, bool foreground) {
                // Without a current room nothing happens and nothing is reported; the same holds
                // for the layer functions below.
                if (CRoom* r = CurrentRoom()) DeleteTilesAtPoint(*r, x, y, foreground);
              }),
      Builtin("tile_layer_hide",
              [](double depth) {
                if (CRoom* r = CurrentRoom()) HideTileLayer(*r, depth);
              }),
      Builtin("tile_layer_show",
              [](double depth) {
                if (CRoom* r = CurrentRoom()) ShowTileLayer(*r, depth);
              }),
      Builtin("tile_layer_delete",
              [](double depth) {
                if (CRoom* r = CurrentRoom()) DeleteTileLayer(*r, depth);
              }),
      Builtin("tile_layer_shift",
              [](double depth, double x, double y) {
                if (CRoom* r = CurrentRoom()) ShiftTileLayer(*r, depth, x, y);
              }),
      Builtin("tile_layer_find",
              [](double depth, int32_t x, int32_t y) {
                return InRoom([&](CRoom& r) {
                  const int32_t index = FindTileInLayer(r, depth, x, y);
                  return index < 0 ? -1 : r.tiles[static_cast<size_t>(index)].id;
                });
              }),
      Builtin("tile_layer_delete_at",
              [](double depth, int32_t x, int32_t y) {
                if (CRoom* r = CurrentRoom()) DeleteTileInLayerAt(*r, depth, x, y);
              }),
      Builtin("tile_layer_depth",
              [](double depth, double newDepth) {
                if (CRoom* r = CurrentRoom()) SetTileLayerDepth(*r, depth, newDepth);
              }),
  });
}

}  // namespace hearth
