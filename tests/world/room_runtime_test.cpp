// The parts of a run-time room that do not need the loop: copies, views that follow
// an instance, background scrolling, tiles and the room table.
#include <gtest/gtest.h>

#include "world/instance.h"
#include "world/room_runtime.h"
#include "world/room_tiles.h"

namespace hearth {
namespace {

TEST(RoomCopy, InstancesAreCopiedDeeplyWithTheirIds) {
  CRoom source;
  source.room_speed = 60;
  auto a = std::make_unique<CInstance>(100001, -1);
  a->x = 5;
  source.instances.Add(std::move(a));
  auto asleep = std::make_unique<CInstance>(100002, -1);
  asleep->deactivated = true;
  source.instances.AddDeactivated(std::move(asleep));
  source.tiles.push_back(RTile{});

  CRoom copy;
  copy.instances.Add(std::make_unique<CInstance>(100009, -1));
  CopyRoom(copy, source);
  EXPECT_EQ(copy.room_speed, 60);
  ASSERT_EQ(copy.instances.All().size(), 1u);
  ASSERT_EQ(copy.instances.Deactivated().size(), 1u);
  EXPECT_NE(copy.instances.All()[0], source.instances.All()[0]);
  EXPECT_EQ(copy.instances.All()[0]->id, 100001);
  EXPECT_EQ(copy.instances.All()[0]->x, 5);
  EXPECT_EQ(copy.instances.Deactivated()[0]->id, 100002);
  EXPECT_EQ(copy.tiles.size(), 1u);
  copy.instances.All()[0]->x = 7;
  EXPECT_EQ(source.instances.All()[0]->x, 5);
}

TEST(RoomViews, FollowTheInstanceWithinBordersRoomAndSpeed) {
  // A 1000 x 800 room, a 200 x 100 view at (100, 100) with borders 32 x 20.
  const struct {
    const char* what;
    double x, y;
    int32_t hborder, hspeed;
    int32_t xview, yview;
  } cases[] = {
      {"inside the borders: no move", 200, 150, 32, -1, 100, 100},
      {"left of the border", 110, 150, 32, -1, 78, 100},
      {"right of the border", 290, 150, 32, -1, 122, 100},
      {"above and below", 200, 90, 32, -1, 100, 70},
      {"clamped at the room's left edge", 10, 150, 32, -1, 0, 100},
      {"clamped at the room's right edge", 990, 150, 32, -1, 800, 100},
      {"border too wide: centred", 400, 150, 100, -1, 300, 100},
      {"limited speed", 400, 150, 100, 15, 115, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRoom room;
    room.room_width = 1000;
    room.room_height = 800;
    room.view_enabled = true;
    CView& v = room.views[0];
    v.view_visible = true;
    v.view_xview = v.view_yview = 100;
    v.view_wview = 200;
    v.view_hview = 100;
    v.view_hborder = c.hborder;
    v.view_vborder = 20;
    v.view_hspeed = c.hspeed;
    v.view_object = 100001;
    auto inst = std::make_unique<CInstance>(100001, -1);
    inst->x = c.x;
    inst->y = c.y;
    room.instances.Add(std::move(inst));
    FollowViews(room);
    EXPECT_EQ(v.view_xview, c.xview);
    EXPECT_EQ(v.view_yview, c.yview);
  }
}

TEST(RoomViews, NothingMovesWithoutViewsOrAFollowedInstance) {
  CRoom room;
  room.views[0].view_visible = true;
  room.views[0].view_object = 100001;
  auto inst = std::make_unique<CInstance>(100001, -1);
  inst->x = 5000;
  room.instances.Add(std::move(inst));
  FollowViews(room);  // views not enabled
  EXPECT_EQ(room.views[0].view_xview, 0);
  room.view_enabled = true;
  room.instances.All()[0]->destroyed = true;
  FollowViews(room);
  EXPECT_EQ(room.views[0].view_xview, 0);
}

TEST(RoomBackgrounds, LayersScrollBySpeed) {
  CRoom room;
  room.backgrounds[2].background_hspeed = 1.5;
  room.backgrounds[2].background_vspeed = -2;
  ScrollBackgrounds(room);
  ScrollBackgrounds(room);
  EXPECT_DOUBLE_EQ(room.backgrounds[2].background_x, 3);
  EXPECT_DOUBLE_EQ(room.backgrounds[2].background_y, -4);
  EXPECT_EQ(room.backgrounds[0].background_x, 0);
}

RTile Tile(double x, double y, double depth, int w = 10, int h = 10) {
  RTile t;
  t.x = x;
  t.y = y;
  t.width = w;
  t.height = h;
  t.depth = depth;
  return t;
}

TEST(RoomTiles, IdsLookupsAndPoints) {
  CRoom room;
  Rooms().LastTileId = 10000000;
  const int32_t a = AddTile(room, Tile(0, 0, 10));
  const int32_t b = AddTile(room, Tile(0, 0, -5));
  EXPECT_EQ(room.tiles[static_cast<size_t>(a)].id, 10000001);
  EXPECT_EQ(FindTile(room, 10000002), b);
  EXPECT_EQ(FindTile(room, 10000001), a);
  EXPECT_EQ(FindTile(room, 42), -1);

  // The point test excludes the right and bottom edges; deleting includes them.
  EXPECT_EQ(TileAtPoint(room, 9, 9, false), a);
  EXPECT_EQ(TileAtPoint(room, 10, 5, false), -1);
  EXPECT_EQ(TileAtPoint(room, 5, 5, true), b);
  DeleteTilesAtPoint(room, 10, 10, true);
  ASSERT_EQ(room.tiles.size(), 1u);
  EXPECT_EQ(room.tiles[0].depth, 10);

  // A tile at depth 0 is background for the look-up and both for deleting.
  AddTile(room, Tile(100, 100, 0));
  EXPECT_EQ(TileAtPoint(room, 100, 100, true), -1);
  EXPECT_EQ(TileAtPoint(room, 100, 100, false), 1);
  DeleteTilesAtPoint(room, 100, 100, true);
  EXPECT_EQ(room.tiles.size(), 1u);
  EXPECT_EQ(FindTile(room, 10000002), -1);
}

TEST(RoomTiles, LayersAndDepthOrder) {
  CRoom room;
  AddTile(room, Tile(0, 0, 5));
  AddTile(room, Tile(20, 0, 7));
  AddTile(room, Tile(40, 0, 5));
  HideTileLayer(room, 5);
  EXPECT_FALSE(room.tiles[0].visible);
  EXPECT_TRUE(room.tiles[1].visible);
  ShowTileLayer(room, 5);
  EXPECT_TRUE(room.tiles[2].visible);
  ShiftTileLayer(room, 5, 1, 2);
  EXPECT_EQ(room.tiles[2].x, 41);
  EXPECT_EQ(room.tiles[1].x, 20);
  EXPECT_EQ(FindTileInLayer(room, 5, 45, 5), 2);
  EXPECT_EQ(FindTileInLayer(room, 7, 45, 5), -1);
  SortTilesByDepth(room);
  EXPECT_EQ(room.tiles[0].depth, 7);
  EXPECT_EQ(room.tiles[1].x, 1);  // equal depths keep their order
  SetTileLayerDepth(room, 5, 9);
  DeleteTileInLayerAt(room, 9, 41, 2);
  ASSERT_EQ(room.tiles.size(), 2u);
  DeleteTileLayer(room, 9);
  ASSERT_EQ(room.tiles.size(), 1u);
  EXPECT_EQ(room.tiles[0].depth, 7);
}

TEST(RoomTable, AddDuplicateAndAssign) {
  Rooms().rooms.Clear();
  auto first = std::make_unique<CRoom>();
  first->room_caption = "first";
  first->placedInstances = {RRoomInstance{1, 2, 0, 100001, ""}};
  Rooms().rooms.Add("first", std::move(first));
  EXPECT_EQ(AddRoom(), 1);
  EXPECT_EQ(Rooms().rooms.Name(1), "__newroom1");
  EXPECT_EQ(DuplicateRoom(0), 2);
  EXPECT_EQ(Rooms().rooms.Get(2)->room_caption, "first");
  EXPECT_EQ(Rooms().rooms.Get(2)->placedInstances.size(), 1u);
  EXPECT_EQ(DuplicateRoom(9), -1);
  EXPECT_TRUE(AssignRoom(1, 0));
  EXPECT_EQ(Rooms().rooms.Get(1)->room_caption, "first");
  EXPECT_FALSE(AssignRoom(1, 9));
  EXPECT_FALSE(AssignRoom(9, 0));
  Rooms().rooms.Clear();
}

}  // namespace
}  // namespace hearth
