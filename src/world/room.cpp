/*
 * Reads and writes room records and the rooms section, finds rooms by name, and walks the room
 * order kept in Runner().RoomOrder. ReadRoomRecord consumes fields in exactly the order
 * WriteRoomRecord emits them, and rejects a wrong version or too many layers or views. Writing
 * always emits all eight layers and views, and truncates real positions to integers. The rooms
 * section is the resource list followed by the two id counters.
 */
#include "world/room.h"

#include "base/game_runtime.h"
#include "resources/background.h"
#include "base/runner_state.h"
#include "base/sections.h"

namespace hearth {

namespace {

// Positions are stored as integers; the room keeps them as reals.
int32_t Stored(double value) { return static_cast<int32_t>(value); }

}  // namespace

int FindRoomByName(std::string_view name) { return Rooms().rooms.Find(name); }

// One table per runtime; the section reader, the section writer and the name lookup all share it.
RoomTable& Rooms() {
  return RuntimePart<RoomTable>();
}

std::unique_ptr<CRoom> ReadRoomRecord(CStream& s) {
  // The version integer is consumed either way; any other version yields no room, and nothing
  // further is read.
  if (s.ReadInteger() != kRoomRecordVersion) return nullptr;
  auto room = std::make_unique<CRoom>();
  CRoom& r = *room;
  r.room_caption = s.ReadString();
  r.room_width = s.ReadInteger();
  r.room_height = s.ReadInteger();
  r.room_speed = s.ReadInteger();
  r.room_persistent = s.ReadBoolean();
  r.background_color = s.ReadInteger();
  r.background_showcolor = s.ReadBoolean();
  r.creationCode = s.ReadString();

  const int32_t backCount = s.ReadInteger();
  // The fixed array holds eight layers, so a larger or negative count rejects the whole record;
  // layers past a smaller count keep their CBack defaults.
  if (backCount < 0 || backCount > kRoomBackgrounds) return nullptr;
  for (int32_t i = 0; i < backCount; ++i) {
    CBack& b = r.backgrounds[i];
    b.background_visible = s.ReadBoolean();
    b.background_foreground = s.ReadBoolean();
    b.background_index = s.ReadInteger();
    b.background_x = s.ReadInteger();
    b.background_y = s.ReadInteger();
    b.background_htiled = s.ReadBoolean();
    b.background_vtiled = s.ReadBoolean();
    b.background_hspeed = s.ReadInteger();
    b.background_vspeed = s.ReadInteger();
    b.stretch = s.ReadBoolean();
    // Stretch turns into scales that fill the room: a 640-wide room with a 320-wide image gives
    // xscale 2. When no image is found, or a side is zero, that scale stays 1, so only images
    // already in Backgrounds() take effect.
    const CBackground* image = b.stretch ? Backgrounds().Get(b.background_index) : nullptr;
    if (image) {
      const int32_t w = image->Width(), h = image->Height();
      if (w > 0) b.background_xscale = static_cast<double>(r.room_width) / w;
      if (h > 0) b.background_yscale = static_cast<double>(r.room_height) / h;
    }
  }

  r.view_enabled = s.ReadBoolean();
  const int32_t viewCount = s.ReadInteger();
  if (viewCount < 0 || viewCount > kRoomViews) return nullptr;
  for (int32_t i = 0; i < viewCount; ++i) {
    CView& v = r.views[i];
    v.view_visible = s.ReadBoolean();
    v.view_xview = s.ReadInteger();
    v.view_yview = s.ReadInteger();
    v.view_wview = s.ReadInteger();
    v.view_hview = s.ReadInteger();
    v.view_xport = s.ReadInteger();
    v.view_yport = s.ReadInteger();
    v.view_wport = s.ReadInteger();
    v.view_hport = s.ReadInteger();
    v.view_hborder = s.ReadInteger();
    v.view_vborder = s.ReadInteger();
    v.view_hspeed = s.ReadInteger();
    v.view_vspeed = s.ReadInteger();
    v.view_object = s.ReadInteger();
  }

  const int32_t instanceCount = s.ReadInteger();
  // A zero or negative count reads no instances; the integer coordinates are stored in the real x
  // and y.
  for (int32_t i = 0; i < instanceCount; ++i) {
    RRoomInstance inst;
    inst.x = s.ReadInteger();
    inst.y = s.ReadInteger();
    inst.object = s.ReadInteger();
    inst.id = s.ReadInteger();
    inst.creationCode = s.ReadString();
    r.placedInstances.push_back(std::move(inst));
  }

  const int32_t tileCount = s.ReadInteger();
  for (int32_t i = 0; i < tileCount; ++i) {
    RTile t;
    t.x = s.ReadInteger();
    t.y = s.ReadInteger();
    t.background = s.ReadInteger();
    t.left = s.ReadInteger();
    t.top = s.ReadInteger();
    t.width = s.ReadInteger();
    t.height = s.ReadInteger();
    t.depth = s.ReadInteger();
    t.id = s.ReadInteger();
    r.tiles.push_back(t);
  }
  return room;
}

void WriteRoomRecord(CStream& s, const CRoom& r) {
  s.WriteInteger(kRoomRecordVersion);
  s.WriteString(r.room_caption);
  s.WriteInteger(r.room_width);
  s.WriteInteger(r.room_height);
  s.WriteInteger(r.room_speed);
  s.WriteBoolean(r.room_persistent);
  s.WriteInteger(r.background_color);
  s.WriteBoolean(r.background_showcolor);
  s.WriteString(r.creationCode);
  // The full array is always written, so a record read with three layers is written back with
  // eight, the rest at their defaults.
  s.WriteInteger(kRoomBackgrounds);
  for (const CBack& b : r.backgrounds) {
    s.WriteBoolean(b.background_visible);
    s.WriteBoolean(b.background_foreground);
    s.WriteInteger(b.background_index);
    // Stored truncates toward zero: 12.7 is written as 12 and -3.9 as -3. The scales, blend and
    // alpha are not written at all.
    s.WriteInteger(Stored(b.background_x));
    s.WriteInteger(Stored(b.background_y));
    s.WriteBoolean(b.background_htiled);
    s.WriteBoolean(b.background_vtiled);
    s.WriteInteger(Stored(b.background_hspeed));
    s.WriteInteger(Stored(b.background_vspeed));
    s.WriteBoolean(b.stretch);
  }
  s.WriteBoolean(r.view_enabled);
  s.WriteInteger(kRoomViews);
  for (const CView& v : r.views) {
    s.WriteBoolean(v.view_visible);
    // These are the view fields in the order ReadRoomRecord reads them; view_angle is not part of
    // the record.
    for (int32_t value : {v.view_xview, v.view_yview, v.view_wview, v.view_hview, v.view_xport, v.view_yport,
                          v.view_wport, v.view_hport, v.view_hborder, v.view_vborder, v.view_hspeed,
                          v.view_vspeed, v.view_object}) {
      s.WriteInteger(value);
    }
  }
  s.WriteInteger(static_cast<int32_t>(r.placedInstances.size()));
  for (const RRoomInstance& inst : r.placedInstances) {
    s.WriteInteger(Stored(inst.x));
    s.WriteInteger(Stored(inst.y));
    s.WriteInteger(inst.object);
    s.WriteInteger(inst.id);
    s.WriteString(inst.creationCode);
  }
  s.WriteInteger(static_cast<int32_t>(r.tiles.size()));
  for (const RTile& t : r.tiles) {
    // Nine integers per tile; scale, blend, alpha and visibility are not stored.
    for (int32_t value : {Stored(t.x), Stored(t.y), t.background, t.left, t.top, t.width, t.height,
                          Stored(t.depth), t.id}) {
      s.WriteInteger(value);
    }
  }
}

bool ReadRoomsSection(CStream& s) {
  RoomTable& table = Rooms();
  // On failure the two counters after the list are not read, and they keep their previous values.
  if (!ReadResourceList(s, kRoomsSectionVersion, table.rooms, &ReadRoomRecord)) return false;
  table.LastInstanceId = s.ReadInteger();
  table.LastTileId = s.ReadInteger();
  return true;
}

void WriteRoomsSection(CStream& s, const RoomTable& table) {
  WriteResourceList(s, kRoomsSectionVersion, table.rooms, &WriteRoomRecord);
  s.WriteInteger(table.LastInstanceId);
  s.WriteInteger(table.LastTileId);
}

int32_t FirstRoom() {
  const auto& order = Runner().RoomOrder;
  return order.empty() ? -1 : order.front();
}

int32_t LastRoom() {
  const auto& order = Runner().RoomOrder;
  return order.empty() ? -1 : order.back();
}

// The entry before the first occurrence of the room. A room that is not in the
// order gets the second-to-last entry, as the search over the whole order ends there.
int32_t PreviousRoomInOrder(int32_t room) {
  const auto& order = Runner().RoomOrder;
  // One-room orders have no neighbours; this guard also keeps order.size() - 2 below from
  // wrapping.
  if (order.size() < 2) return -1;
  for (size_t i = 0; i < order.size(); ++i) {
    // With order [3, 5, 7], room 5 gives 3, room 3 gives -1, and room 9, which is absent, gives 5.
    // In [3, 5, 3], room 3 gives -1 because its first occurrence leads.
    if (order[i] == room) return i == 0 ? -1 : order[i - 1];
  }
  return order[order.size() - 2];
}

// The entry after the last occurrence; a room that is not in the order gets the
// second entry.
int32_t NextRoomInOrder(int32_t room) {
  const auto& order = Runner().RoomOrder;
  if (order.size() < 2) return -1;
  // Counts i down from the last index to 0. With [3, 5, 7], room 5 gives 7, room 7 gives -1 and
  // the absent room 9 gives 5; in [3, 5, 3], room 3 gives -1.
  for (size_t i = order.size(); i-- > 0;) {
    if (order[i] == room) return i + 1 == order.size() ? -1 : order[i + 1];
  }
  return order[1];
}

}  // namespace hearth
