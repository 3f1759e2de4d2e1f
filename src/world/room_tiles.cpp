/*
 * Edits a room's tile list, keeping lastFoundTile as a hint to the index of the tile most recently
 * added or found. Searches return the first match in list order and store it as the hint. Removing
 * a tile or sorting resets the hint to -1, since indices shift. FindTile tries the hint before
 * scanning, so looking up the tile just added or found costs one comparison.
 */
#include "world/room_tiles.h"

#include <algorithm>

namespace hearth {

namespace {

// Half-open: a tile at x 10 with width 20 holds x from 10 up to, but not including, 30.
bool Holds(const RTile& t, double px, double py) {
  return t.x <= px && px < t.x + t.width && t.y <= py && py < t.y + t.height;
}

// Both edges are included, so x 30 also falls in that tile.
bool HoldsWithEdges(const RTile& t, double px, double py) {
  return t.x <= px && px <= t.x + t.width && t.y <= py && py <= t.y + t.height;
}

template <class Pred>
void EraseTiles(CRoom& room, Pred pred) {
  // The hint is reset only when something was removed, as only then can indices shift.
  if (std::erase_if(room.tiles, pred) > 0) room.lastFoundTile = -1;
}

// The first tile for which pred holds, remembered as the last found tile.
template <class Pred>
int32_t FindFirst(CRoom& room, Pred pred) {
  for (size_t i = 0; i < room.tiles.size(); ++i) {
    if (pred(room.tiles[i])) return room.lastFoundTile = static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

int32_t AddTile(CRoom& room, RTile tile) {
  // One counter serves the tiles of all rooms, so tile ids stay distinct across rooms.
  tile.id = ++Rooms().LastTileId;
  room.tiles.push_back(tile);
  return room.lastFoundTile = static_cast<int32_t>(room.tiles.size()) - 1;
}

int32_t FindTile(CRoom& room, int32_t id) {
  const int32_t hint = room.lastFoundTile;
  // A hint that is out of range or holds another id falls back to the linear scan.
  if (hint >= 0 && static_cast<size_t>(hint) < room.tiles.size() && room.tiles[static_cast<size_t>(hint)].id == id) {
    return hint;
  }
  return FindFirst(room, [id](const RTile& t) { return t.id == id; });
}

void DeleteTile(CRoom& room, int32_t index) {
  // Out-of-range indices are ignored.
  if (index < 0 || static_cast<size_t>(index) >= room.tiles.size()) return;
  room.tiles.erase(room.tiles.begin() + index);
  room.lastFoundTile = -1;
}

void ClearTiles(CRoom& room) {
  room.tiles.clear();
  room.lastFoundTile = -1;
}

int32_t TileAtPoint(CRoom& room, double px, double py, bool foreground) {
  return FindFirst(room, [&](const RTile& t) { return (foreground ? t.depth < 0 : t.depth >= 0) && Holds(t, px, py); });
}

void DeleteTilesAtPoint(CRoom& room, double px, double py, bool foreground) {
  EraseTiles(room, [&](const RTile& t) {
    // Depth 0 matches both the foreground and the background choice here, while in TileAtPoint it
    // counts only as background.
    return (foreground ? t.depth <= 0 : t.depth >= 0) && HoldsWithEdges(t, px, py);
  });
}

void HideTileLayer(CRoom& room, double depth) {
  for (RTile& t : room.tiles) {
    // Depths are compared exactly, so a layer must be named by its exact stored value.
    if (t.depth == depth) t.visible = false;
  }
}

void ShowTileLayer(CRoom& room, double depth) {
  for (RTile& t : room.tiles) {
    if (t.depth == depth) t.visible = true;
  }
}

void DeleteTileLayer(CRoom& room, double depth) {
  EraseTiles(room, [depth](const RTile& t) { return t.depth == depth; });
}

void ShiftTileLayer(CRoom& room, double depth, double dx, double dy) {
  for (RTile& t : room.tiles) {
    if (t.depth != depth) continue;
    t.x += dx;
    t.y += dy;
  }
}

int32_t FindTileInLayer(CRoom& room, double depth, double px, double py) {
  return FindFirst(room, [&](const RTile& t) { return t.depth == depth && Holds(t, px, py); });
}

void DeleteTileInLayerAt(CRoom& room, double depth, double px, double py) {
  EraseTiles(room, [&](const RTile& t) { return t.depth == depth && Holds(t, px, py); });
}

void SetTileLayerDepth(CRoom& room, double depth, double newDepth) {
  for (RTile& t : room.tiles) {
    if (t.depth == depth) t.depth = newDepth;
  }
}

void SortTilesByDepth(CRoom& room) {
  auto& tiles = room.tiles;
  // The scan looks for the first tile deeper than the one before it, and only then sorts and
  // resets the hint. The sort is stable, so tiles of equal depth keep their order. An already
  // sorted list keeps its hint.
  for (size_t i = 1; i < tiles.size(); ++i) {
    if (tiles[i].depth > tiles[i - 1].depth) {
      std::stable_sort(tiles.begin(), tiles.end(), [](const RTile& a, const RTile& b) { return a.depth > b.depth; });
      room.lastFoundTile = -1;
      return;
    }
  }
}

}  // namespace hearth
