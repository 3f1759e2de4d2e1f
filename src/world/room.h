#pragma once
// Rooms as stored in the game file: size, speed, caption, background layers, views,
// placed instances, tiles and creation code; the room table and the room order.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/resource_list.h"
#include "base/stream.h"
#include "world/instance_lists.h"

namespace hearth {

inline constexpr int32_t kRoomRecordVersion = 541;
inline constexpr int kRoomBackgrounds = 8;
inline constexpr int kRoomViews = 8;

struct CBack {
  bool background_visible = false;
  bool background_foreground = false;
  int32_t background_index = -1;
  double background_x = 0, background_y = 0;
  bool background_htiled = true, background_vtiled = true;
  double background_hspeed = 0, background_vspeed = 0;
  double background_xscale = 1, background_yscale = 1;
  int32_t background_blend = 0xFFFFFF;
  double background_alpha = 1;
  bool stretch = false;  // as stored; the scales are derived from it when read
};

struct CView {
  bool view_visible = false;
  int32_t view_xview = 0, view_yview = 0, view_wview = 640, view_hview = 480;
  int32_t view_xport = 0, view_yport = 0, view_wport = 640, view_hport = 480;
  double view_angle = 0;
  int32_t view_hborder = 32, view_vborder = 32;
  int32_t view_hspeed = -1, view_vspeed = -1;  // -1: unlimited
  int32_t view_object = -1;                    // object index or instance id to follow
};

struct RTile {
  double x = 0, y = 0;
  int32_t background = -1;
  int32_t left = 0, top = 0, width = 0, height = 0;
  double depth = 0;
  int32_t id = 0;
  double xscale = 1, yscale = 1;
  int32_t blend = 0xFFFFFF;
  double alpha = 1;
  bool visible = true;
};

// An instance placed in a room definition; entering the room makes a CInstance of it.
struct RRoomInstance {
  double x = 0, y = 0;
  int32_t object = 0;
  int32_t id = 0;
  std::string creationCode;
};

struct CRoom {
  std::string room_caption;
  int32_t room_speed = 30;
  int32_t room_width = 640;
  int32_t room_height = 480;
  bool room_persistent = false;
  int32_t background_color = 12632256;
  bool background_showcolor = true;
  std::array<CBack, kRoomBackgrounds> backgrounds{};
  bool view_enabled = false;
  std::array<CView, kRoomViews> views{};
  std::string creationCode;
  std::vector<RRoomInstance> placedInstances;
  std::vector<RTile> tiles;
  // A run-time copy's instances (a definition keeps its own in placedInstances) and
  // the tile last found or added, which look-ups by id try first.
  InstanceLists instances;
  int32_t lastFoundTile = -1;
};

// Index of the room with exactly this name, or -1.
int FindRoomByName(std::string_view name);

std::unique_ptr<CRoom> ReadRoomRecord(CStream& s);
void WriteRoomRecord(CStream& s, const CRoom& room);

// The room table with LastInstanceId and LastTileId, which are stored after it.
struct RoomTable {
  ResourceList<CRoom> rooms;
  int32_t LastInstanceId = 100000;
  int32_t LastTileId = 10000000;
};
RoomTable& Rooms();

bool ReadRoomsSection(CStream& s);
void WriteRoomsSection(CStream& s, const RoomTable& table);

// Room order: the first and last room, and the neighbours of a room in the order
// (-1 at either end and for orders shorter than two).
int32_t FirstRoom();
int32_t LastRoom();
int32_t PreviousRoomInOrder(int32_t room);
int32_t NextRoomInOrder(int32_t room);

}  // namespace hearth
