#pragma once
// A room's tiles: adding, finding (by id and at a point), deleting and the operations
// on every tile of one depth (a layer).

#include <cstdint>

#include "world/room.h"

namespace hearth {

// Appends the tile with id ++LastTileId; returns its index.
int32_t AddTile(CRoom& room, RTile tile);
// Index of the tile with that id, or -1.
int32_t FindTile(CRoom& room, int32_t id);
void DeleteTile(CRoom& room, int32_t index);
void ClearTiles(CRoom& room);
// First tile whose area holds the point (right and bottom edges excluded), among the
// foreground tiles (depth < 0) or the background ones (depth >= 0); -1 when none.
int32_t TileAtPoint(CRoom& room, double px, double py, bool foreground);
// Deletes every tile whose area holds the point with its edges included, among the
// foreground tiles (depth <= 0) or the background ones (depth >= 0).
void DeleteTilesAtPoint(CRoom& room, double px, double py, bool foreground);

// Operations on every tile whose depth is exactly `depth`.
void HideTileLayer(CRoom& room, double depth);
void ShowTileLayer(CRoom& room, double depth);
void DeleteTileLayer(CRoom& room, double depth);
void ShiftTileLayer(CRoom& room, double depth, double dx, double dy);
int32_t FindTileInLayer(CRoom& room, double depth, double px, double py);
void DeleteTileInLayerAt(CRoom& room, double depth, double px, double py);
void SetTileLayerDepth(CRoom& room, double depth, double newDepth);

// Stable sort of the tiles into decreasing depth (nothing when already sorted).
void SortTilesByDepth(CRoom& room);

}  // namespace hearth
