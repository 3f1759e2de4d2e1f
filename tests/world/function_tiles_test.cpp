// The tile functions on the current room: ids, getters and setters, the errors for
// ids that are not in the room, points and layers.
#include <gtest/gtest.h>

#include <memory>

#include "resources/background.h"
#include "world/current_room.h"
#include "world_fixture.h"

namespace hearth::test {
namespace {

// Each test gets its own empty room as the current room, at index 0, and one fresh background.
class TileFunctions : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Backgrounds().Clear();
    background_ = BackgroundCreateEmpty();
    // Tile ids come from this counter, one higher per tile whichever room is current, so the first
    // tile added is 10000001.
    Rooms().LastTileId = 10000000;
    room_ = std::make_unique<CRoom>();
    SetCurrentRoom(room_.get(), 0);
  }
  void TearDown() override {
    // Clears the current room before the fixture's unique_ptr frees room_, so the current room
    // never points at a freed room.
    SetCurrentRoom(nullptr, -1);
    Backgrounds().Clear();
    WorldTest::TearDown();
  }
  double Add(double x, double y, double depth) {
    // Adds a tile of the background's whole 10 × 10 region at x, y and depth, and returns its id.
    return Call("tile_add", {background_, 0, 0, 10, 10, x, y, depth}).real;
  }
  RValue Call(std::string_view name, const std::vector<RValue>& args) { return CallRegistered(name, args); }

  int background_ = -1;
  std::unique_ptr<CRoom> room_;
};

TEST_F(TileFunctions, AddedTilesKeepTheirIdsAndFields) {
  const double a = Add(5, 6, 100);
  EXPECT_EQ(a, 10000001);
  // Ids keep counting in another room.
  CRoom other;
  SetCurrentRoom(&other, 1);
  // The counter goes on across rooms: a tile made in room 1 gets 10000002, and the first room does
  // not see it.
  EXPECT_EQ(Add(0, 0, 0), 10000002);
  SetCurrentRoom(room_.get(), 0);
  EXPECT_FALSE(Call("tile_exists", {10000002}).real) << "not in this room";

  EXPECT_EQ(Call("tile_get_x", {a}).real, 5);
  EXPECT_EQ(Call("tile_get_y", {a}).real, 6);
  EXPECT_EQ(Call("tile_get_width", {a}).real, 10);
  EXPECT_EQ(Call("tile_get_depth", {a}).real, 100);
  EXPECT_EQ(Call("tile_get_xscale", {a}).real, 1);
  EXPECT_EQ(Call("tile_get_blend", {a}).real, 0xFFFFFF);
  EXPECT_EQ(Call("tile_get_alpha", {a}).real, 1);
  EXPECT_EQ(Call("tile_get_visible", {a}).real, 1);
  EXPECT_EQ(Call("tile_get_background", {a}).real, background_);

  Call("tile_set_position", {a, 1.5, 2.5});
  // The region's height of 4.4 is stored as 4.
  Call("tile_set_region", {a, 1, 2, 3, 4.4});
  Call("tile_set_scale", {a, 2, 3});
  Call("tile_set_blend", {a, 255});
  Call("tile_set_alpha", {a, 0.25});
  // A visibility of 0.4 counts as false.
  Call("tile_set_visible", {a, 0.4});
  Call("tile_set_depth", {a, -1000});
  const RTile& t = room_->tiles[0];
  EXPECT_EQ(t.id, 10000001);
  EXPECT_EQ(t.x, 1.5);
  EXPECT_EQ(t.y, 2.5);
  EXPECT_EQ(t.left, 1);
  EXPECT_EQ(t.height, 4) << "the part is rounded";
  EXPECT_EQ(t.yscale, 3);
  EXPECT_EQ(t.blend, 255);
  EXPECT_EQ(t.alpha, 0.25);
  EXPECT_FALSE(t.visible);
  EXPECT_EQ(t.depth, -1000);
  EXPECT_TRUE(reports.empty());

  Call("tile_delete", {a});
  EXPECT_TRUE(room_->tiles.empty());
}

// Each bad call reports one error and returns 0, except tile_add, which returns -1. background_ +
// 5 names no background, since SetUp made only one.
TEST_F(TileFunctions, MissingTilesAndBackgroundsAreReported) {
  const double a = Add(0, 0, 0);
  const struct {
    const char* function;
    std::vector<RValue> args;
    const char* message;
  } cases[] = {
      {"tile_get_x", {99}, "Tile does not exist."},
      {"tile_set_position", {99, 1, 1}, "Tile does not exist."},
      {"tile_delete", {99}, "Tile does not exist."},
      {"tile_add", {background_ + 5, 0, 0, 1, 1, 0, 0, 0}, "Background does not exist."},
      {"tile_set_background", {a, background_ + 5}, "Background does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    reports.clear();
    const double result = Call(c.function, c.args).real;
    EXPECT_EQ(result, std::string(c.function) == "tile_add" ? -1 : 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].ends_with(c.message)) << reports[0];
  }
  // The failed calls left the single tile and its background unchanged.
  EXPECT_EQ(room_->tiles.size(), 1u);
  EXPECT_EQ(room_->tiles[0].background, background_);
  reports.clear();
  // Asking about a missing tile returns 0 or -1, and deleting an empty layer is silent.
  EXPECT_EQ(Call("tile_exists", {99}).real, 0);
  EXPECT_EQ(Call("tile_find", {500, 500, 0}).real, -1);
  Call("tile_layer_delete", {7});
  EXPECT_TRUE(reports.empty()) << "these report nothing";
}

TEST_F(TileFunctions, PointsAndLayers) {
  // back at depth 0 and front at -5 both cover (5, 5). layer at x 20 and near at x 40 sit at
  // depths 1000 and 1000.5.
  const double back = Add(0, 0, 0);
  const double front = Add(0, 0, -5);
  const double layer = Add(20, 0, 1000);
  const double near = Add(40, 0, 1000.5);
  // With foreground 0 the search finds the depth-0 tile, and with 1 it finds the tile at -5.
  EXPECT_EQ(Call("tile_find", {5, 5, 0}).real, back) << "depth 0 is background";
  EXPECT_EQ(Call("tile_find", {5, 5, 1}).real, front);
  EXPECT_EQ(Call("tile_layer_find", {1000, 25, 5}).real, layer);
  // (45, 5) lies only on near, which is not on layer 1000.
  EXPECT_EQ(Call("tile_layer_find", {1000, 45, 5}).real, -1);

  Call("tile_layer_depth", {1000, 500});
  EXPECT_EQ(Call("tile_get_depth", {layer}).real, 500);
  EXPECT_EQ(Call("tile_get_depth", {near}).real, 1000.5) << "only the exact depth";
  Call("tile_layer_shift", {500, 3, 4});
  // Shifting the layer by 3, 4 moves x from 20 to 23.
  EXPECT_EQ(Call("tile_get_x", {layer}).real, 23);
  Call("tile_layer_hide", {500});
  EXPECT_EQ(Call("tile_get_visible", {layer}).real, 0);
  Call("tile_layer_show", {500});
  EXPECT_EQ(Call("tile_get_visible", {layer}).real, 1);
  // (25, 6) lies inside the layer tile, which now spans x 23 to 33 on layer 500.
  Call("tile_layer_delete_at", {500, 25, 6});
  EXPECT_FALSE(Call("tile_exists", {layer}).real);
  const double behind = Add(0, 0, 10);
  // The tile at depth 10 also covers (5, 5) but survives, while the tiles at -5 and 0 are deleted.
  Call("tile_delete_at", {5, 5, 1});
  EXPECT_FALSE(Call("tile_exists", {front}).real);
  EXPECT_FALSE(Call("tile_exists", {back}).real) << "deleting at a point takes depth 0 as foreground too";
  EXPECT_TRUE(Call("tile_exists", {behind}).real);
  // Layer functions take the depth as given, so 1000.5 reaches near.
  Call("tile_layer_delete", {1000.5});
  EXPECT_FALSE(Call("tile_exists", {near}).real);
}

}  // namespace
}  // namespace hearth::test
