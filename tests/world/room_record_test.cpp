/*
 * Round-trip tests for the binary room record and the rooms section, plus the neighbours in the
 * room order. A sample room is written with WriteRoomRecord and read back with ReadRoomRecord from
 * the same stream. The section reader fills the global Rooms() table and its id counters. The
 * global Backgrounds() table must be filled before reading, because stretched layers take their
 * scale from the size of the background they use.
 */
#include <gtest/gtest.h>

#include "base/runner_state.h"
#include "base/sections.h"
#include "resources/background.h"
#include "world/room.h"

namespace hearth {
namespace {

CRoom SampleRoom() {
  CRoom r;
  r.room_caption = "Level 1";
  r.room_width = 800;
  r.room_height = 600;
  r.room_speed = 60;
  r.room_persistent = true;
  r.background_color = 0x123456;
  r.background_showcolor = false;
  r.creationCode = "global.level = 1;";
  r.backgrounds[0].background_visible = true;
  r.backgrounds[0].background_index = 3;
  r.backgrounds[0].background_x = -10;
  r.backgrounds[0].background_hspeed = 2;
  r.backgrounds[7].background_foreground = true;
  r.backgrounds[7].background_vtiled = false;
  r.backgrounds[7].background_index = 4;
  r.backgrounds[7].stretch = true;
  r.view_enabled = true;
  r.views[1].view_visible = true;
  r.views[1].view_xview = 100;
  r.views[1].view_wport = 320;
  r.views[1].view_object = 100005;
  r.placedInstances = {{16, 32, 2, 100001, "speed = 3;"}, {-8, 0, 0, 100002, ""}};
  RTile t;
  t.x = 64;
  t.y = 96;
  t.background = 3;
  t.width = 16;
  t.height = 16;
  t.depth = -100;
  t.id = 10000001;
  r.tiles = {t};
  return r;
}

TEST(RoomRecord, RoundTripAndStretchedLayers) {
  // The room reader scales stretched layers by the loaded background's size; a
  // stretched layer whose background does not exist keeps its scale of 1.
  Backgrounds().Clear();
  // Four empty slots put the 200x150 image at index 4, the background of layer 7. Stretching it
  // over the 800x600 room gives scales of 800 / 200 = 4 and 600 / 150 = 4.
  for (int i = 0; i < 4; ++i) Backgrounds().AddEmpty();
  auto image = std::make_unique<CBackground>();
  image->CreateColor(200, 150, 0xFFFFFF, false);
  Backgrounds().Add("back", std::move(image));
  CRoom sample = SampleRoom();
  sample.backgrounds[1].background_index = 9;
  sample.backgrounds[1].stretch = true;
  CStream s;
  WriteRoomRecord(s, sample);
  s.Seek(0);
  auto room = ReadRoomRecord(s);
  ASSERT_TRUE(room);
  // Reading must use every byte written, so the writer and reader agree on the record's length.
  EXPECT_EQ(s.Remaining(), 0);
  EXPECT_EQ(room->room_caption, "Level 1");
  EXPECT_EQ(room->room_speed, 60);
  EXPECT_TRUE(room->room_persistent);
  EXPECT_EQ(room->creationCode, "global.level = 1;");
  EXPECT_EQ(room->backgrounds[0].background_x, -10);
  EXPECT_EQ(room->backgrounds[0].background_hspeed, 2);
  EXPECT_DOUBLE_EQ(room->backgrounds[7].background_xscale, 4.0);
  EXPECT_DOUBLE_EQ(room->backgrounds[7].background_yscale, 4.0);
  EXPECT_DOUBLE_EQ(room->backgrounds[1].background_xscale, 1.0);
  EXPECT_DOUBLE_EQ(room->backgrounds[1].background_yscale, 1.0);
  EXPECT_FALSE(room->backgrounds[7].background_vtiled);
  EXPECT_EQ(room->views[1].view_object, 100005);
  EXPECT_EQ(room->views[1].view_wport, 320);
  // View 2 was never set in the sample, so its 640 is the width it gets from the written and read
  // defaults.
  EXPECT_EQ(room->views[2].view_wview, 640);
  ASSERT_EQ(room->placedInstances.size(), 2u);
  EXPECT_EQ(room->placedInstances[0].creationCode, "speed = 3;");
  EXPECT_EQ(room->placedInstances[1].x, -8);
  ASSERT_EQ(room->tiles.size(), 1u);
  EXPECT_EQ(room->tiles[0].depth, -100);
  EXPECT_EQ(room->tiles[0].xscale, 1);
  EXPECT_TRUE(room->tiles[0].visible);
  Backgrounds().Clear();
}

TEST(RoomRecord, DamagedRecordsAreRejected) {
  CStream good;
  WriteRoomRecord(good, CRoom{});
  // Each patch works on a fresh copy of the good bytes, so one case's overwrite never leaks into
  // the next.
  auto patched = [&](size_t offset, int32_t value) {
    CStream s{std::vector<uint8_t>(good.Bytes())};
    s.Seek(static_cast<int64_t>(offset));
    s.WriteInteger(value);
    s.Seek(0);
    return s;
  };
  // version, then the background count after the fixed fields.
  const size_t backCountAt = 4 + 4 + 4 * 6 + 4;
  // Patching the version, or setting the background count to 9 or to -1, must make the reader
  // return null rather than a room.
  for (auto [offset, value] : {std::pair<size_t, int32_t>{0, 540}, {backCountAt, 9}, {backCountAt, -1}}) {
    CStream s = patched(offset, value);
    EXPECT_EQ(ReadRoomRecord(s), nullptr) << offset << " " << value;
  }
}

// Slot 1 is written empty and must come back still missing, with no name, while "level" keeps
// index 2. The instance and tile id counters must survive as well, so that later added ids don't
// repeat.
TEST(RoomsSection, KeepsSlotsAndIdCounters) {
  RoomTable table;
  table.rooms.Add("intro", std::make_unique<CRoom>(SampleRoom()));
  table.rooms.AddEmpty();
  table.rooms.Add("level", std::make_unique<CRoom>());
  table.LastInstanceId = 100777;
  table.LastTileId = 10000042;
  CStream s;
  WriteRoomsSection(s, table);
  s.Seek(0);
  ASSERT_TRUE(ReadRoomsSection(s));
  EXPECT_EQ(Rooms().rooms.Count(), 3);
  EXPECT_FALSE(Rooms().rooms.Exists(1));
  EXPECT_EQ(Rooms().rooms.Name(1), "<undefined>");
  EXPECT_EQ(Rooms().rooms.Find("level"), 2);
  EXPECT_EQ(Rooms().LastInstanceId, 100777);
  EXPECT_EQ(Rooms().LastTileId, 10000042);
}

TEST(RoomOrder, NeighboursAndEnds) {
  auto& order = Runner().RoomOrder;
  order = {4, 2, 7, 2};
  EXPECT_EQ(FirstRoom(), 4);
  EXPECT_EQ(LastRoom(), 2);
  const struct {
    int32_t room, previous, next;
  } cases[] = {
      {4, -1, 2},
      {2, 4, -1},  // first occurrence backwards, last occurrence forwards
      {7, 2, 2},
      {9, 7, 2},  // not in the order: second-to-last and second entries
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PreviousRoomInOrder(c.room), c.previous) << c.room;
    EXPECT_EQ(NextRoomInOrder(c.room), c.next) << c.room;
  }
  // With a single room in the order, that room has no neighbour in either direction.
  order = {3};
  EXPECT_EQ(PreviousRoomInOrder(3), -1);
  EXPECT_EQ(NextRoomInOrder(3), -1);
}

}  // namespace
}  // namespace hearth
