// Rooms on the screen: depth order of instances, tiles and particle systems, draw
// events in place of the sprite, views with their own ports, foreground layers, the
// cursor sprite, the mouse mapping of the views and the caption.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "call_builtin.h"
#include "code/builtin_variables.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "device_fixture.h"
#include "world/room_drawing.h"
#include "graphics/room_frame.h"
#include "graphics/window.h"
#include "resources/background.h"
#include "resources/sprite_list.h"
#include "world/action_list.h"
#include "world/current_room.h"
#include "world/event_names.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object.h"
#include "world/room.h"
#include "runner/assemble.h"

namespace hearth::test {
namespace {

// Maps an art letter to a pixel with alpha in the top byte, then red, green and blue, so 'R' is
// opaque red and 'h' is white at alpha 0x80. Every other letter, '.' included, is fully
// transparent, so those sprite pixels leave the screen unchanged.
uint32_t Colors(char c) {
  switch (c) {
    case 'R': return 0xFFFF0000;
    case 'G': return 0xFF00FF00;
    case 'B': return 0xFF0000FF;
    case 'W': return 0xFFFFFFFF;
    case 'h': return 0x80FFFFFF;
    default: return 0x00000000;  // transparent
  }
}

// Reverses Colors for reading the screen back. Pixels gives 0xRRGGBB without alpha, so only the
// four pure colours and black get a letter. A blended result, such as half-transparent white over
// black, shows as '?'.
char Letter(uint32_t rgb) {
  switch (rgb) {
    case 0xFF0000: return 'R';
    case 0x00FF00: return 'G';
    case 0x0000FF: return 'B';
    case 0xFFFFFF: return 'W';
    case 0: return '.';
    default: return '?';
  }
}

// Builds an expected grid in the same shape Picture returns: a leading newline, then one
// newline-ended line per row. A failing EXPECT_EQ then prints both grids aligned.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string out = "\n";
  for (const char* r : rows) out += std::string(r) + '\n';
  return out;
}

// Particle systems stand-in: one system at a settable depth that paints a pixel blue.
double gParticleDepth = -1e9;
// Counts calls to the particle layer's draw callback. SetUp resets it, and
// ParticlesAtTheEndDepthAreNeverDrawn reads it; tests that want no particles leave gParticleDepth
// at -1e9.
int gParticleDraws = 0;

// Builds a black kSize-square room with the caption "Room" and makes it the current room and
// instance list. It also installs one particle layer and four 2×2 art resources. Each test fills
// the room, calls DrawRoomFrame and reads the screen back through Picture, Pixel or Coverage.
class RoomDrawing : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    AssembleRunner();
    DefineBuiltinConstants();
    Objects().Clear();
    Game() = GameState{};
    room_ = std::make_unique<CRoom>();
    room_->room_width = room_->room_height = kSize;
    room_->background_color = 0;
    room_->room_caption = "Room";
    SetCurrentRoom(room_.get(), 0);
    SetRoomInstances(&room_->instances);
    gParticleDepth = -1e9;
    gParticleDraws = 0;
    // The first callback reports the particle depth from gParticleDepth. The third one draws: it
    // counts the call and paints pixel (1,0) blue. Whether that blue pixel survives shows where
    // particles fell in the depth order.
    SetParticleLayers({[] { return gParticleDepth; }, [](double) { return -1e9; },
                       [](double) {
                         ++gParticleDraws;
                         DrawPoint(1, 0, 0xFF0000FF);
                       }});
    red_ = SpriteFromArt({"RR", "RR"}, &Colors);
    green_ = SpriteFromArt({"GG", "GG"}, &Colors);
    white_ = SpriteFromArt({"WW", "WW"}, &Colors);
    blueBack_ = BackgroundFromArt({"BB", "BB"}, &Colors);
  }
  // Detaches the particle layers, instance list and current room before the CRoom is destroyed, so
  // no global still points at the freed room.
  void TearDown() override {
    SetParticleLayers({});
    SetRoomInstances(nullptr);
    SetCurrentRoom(nullptr, -1);
    room_.reset();
    Objects().Clear();
    Game() = GameState{};
    DeviceTest::TearDown();
  }

  // Ids count up from 100001. Without an object index, every instance uses the one object that
  // plainObject creates on first use. The returned pointer is owned by the room's list and lasts
  // only until that list is cleared.
  CInstance* AddInstance(int sprite, double x, double y, double depth, int object = -1) {
    if (object < 0) object = plainObject();
    auto inst = std::make_unique<CInstance>(nextId_++, object);
    inst->sprite_index = sprite;
    inst->x = x;
    inst->y = y;
    inst->depth = depth;
    return room_->instances.Add(std::move(inst));
  }
  // Tiles are always 2×2, the size of blueBack_, so a tile shows the whole background.
  void AddTile(int background, double x, double y, double depth) {
    RTile t;
    t.background = background;
    t.x = x;
    t.y = y;
    t.width = t.height = 2;
    t.depth = depth;
    room_->tiles.push_back(t);
  }
  int plainObject() {
    if (plain_ < 0) plain_ = AddObject();
    return plain_;
  }
  // The index y * kSize + x relies on the pixel buffer being kSize wide, whatever w and h are
  // asked for.
  std::string Picture(int w, int h) {
    const auto px = Pixels();
    std::string out = "\n";
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out += Letter(px[static_cast<size_t>(y) * kSize + x]);
      out += '\n';
    }
    return out;
  }

  std::unique_ptr<CRoom> room_;
  int red_ = -1, green_ = -1, white_ = -1, blueBack_ = -1;
  int plain_ = -1;
  int32_t nextId_ = 100001;
};

// Each case rebuilds the room from empty and draws one frame. The 4×3 picture shows which colour
// wins where drawings overlap. In the first case, green at x 1 with depth -5 covers red's right
// column, giving "RGG.".
TEST_F(RoomDrawing, InstancesTilesAndParticlesByDepth) {
  struct Case {
    const char* name;
    std::function<void()> build;
    std::string expected;
  } cases[] = {
      {"the shallower instance is on top, whatever the list order",
       [&] {
         AddInstance(green_, 1, 0, -5);
         AddInstance(red_, 0, 0, 10);
       },
       Rows({"RGG.", "RGG.", "...."})},
      {"a tile between two instances",
       [&] {
         // Depths 10, 0 and -10 draw red, then the tile, then green. Each covers the column it
         // overlaps: red spans x 0–1, the tile x 1–2 and green x 2–3, giving "RBGG".
         AddInstance(red_, 0, 0, 10);
         AddTile(blueBack_, 1, 0, 0);
         AddInstance(green_, 2, 0, -10);
       },
       Rows({"RBGG", "RBGG", "...."})},
      {"on equal depth the tile covers the instance",
       [&] {
         // The tile is added before the instance and still covers x 1, so at equal depth tiles
         // come after instances.
         AddTile(blueBack_, 1, 0, 0);
         AddInstance(red_, 0, 0, 0);
       },
       Rows({"RBB.", "RBB.", "...."})},
      {"particles go below an instance of their depth",
       [&] {
         // At equal depth the particle's blue pixel at (1,0) is painted first and the red sprite
         // then covers it, so no B appears.
         gParticleDepth = 0;
         AddInstance(red_, 0, 0, 0);
       },
       Rows({"RR..", "RR..", "...."})},
      {"particles go above a deeper instance",
       [&] {
         // With the instance deeper at 1, the particle pixel is painted after it and shows only at
         // (1,0) on the top row.
         gParticleDepth = 0;
         AddInstance(red_, 0, 0, 1);
       },
       Rows({"RB..", "RR..", "...."})},
      {"invisible instances and tiles are skipped",
       [&] {
         AddInstance(red_, 0, 0, 0)->visible = false;
         AddTile(blueBack_, 1, 0, 0);
         room_->tiles.back().visible = false;
       },
       Rows({"....", "....", "...."})},
  };
  for (const Case& c : cases) {
    // Cases share one fixture, so the instances, tiles and particle depth are reset before each
    // build.
    room_->instances.Clear();
    room_->tiles.clear();
    gParticleDepth = -1e9;
    c.build();
    DrawRoomFrame();
    EXPECT_EQ(Picture(4, 3), c.expected) << c.name;
  }
}

// At depth -1e8 the callback is not called even with an instance present. At -5 one frame makes
// exactly one call.
TEST_F(RoomDrawing, ParticlesAtTheEndDepthAreNeverDrawn) {
  gParticleDepth = -1e8;
  AddInstance(red_, 4, 4, 0);
  DrawRoomFrame();
  EXPECT_EQ(gParticleDraws, 0);
  gParticleDepth = -5;
  DrawRoomFrame();
  EXPECT_EQ(gParticleDraws, 1);
}

// The draw event's single action calls draw_rectangle with argument texts evaluated per instance.
// Each instance of the object, or of its child, therefore draws a one-pixel rectangle at (x + 2,
// y) instead of its red sprite. Only the third instance, of the plain object, shows its sprite at
// rows 4–5.
TEST_F(RoomDrawing, DrawEventReplacesTheSprite) {
  const int object = AddObject();
  CAction rect;
  rect.execType = ExecFunction;
  rect.functionName = "draw_rectangle";
  rect.functionRef = FindBuiltinFunction("draw_rectangle");
  // All three counts match the five argument texts. PrepareAction must succeed before the action
  // is attached to the event.
  rect.argumentCount = rect.argumentKindCount = rect.argumentTextCount = 5;
  const char* args[] = {"x + 2", "y", "x + 2", "y", "0"};
  for (int i = 0; i < 5; ++i) rect.argumentTexts[static_cast<size_t>(i)] = args[i];
  rect.canApplyTo = true;
  ASSERT_TRUE(PrepareAction(rect));
  GetOrCreateEvent(object, ev_draw, 0)->actions.push_back(rect);
  // A child object inherits the draw event.
  const int child = AddObject();
  GetObject(child)->parent = object;
  // The drawing colour is set before the frame, so the event's rectangles come out white.
  Call("draw_set_color", {0xFFFFFF});
  AddInstance(red_, 0, 0, 0, object);
  AddInstance(red_, 0, 2, 0, child);
  AddInstance(red_, 0, 4, 0);
  DrawRoomFrame();
  EXPECT_EQ(Picture(4, 6), Rows({"..W.", "....", "..W.", "....", "RR..", "RR.."}));
}

// Instance a is drawn at alpha 0.5, so white over black lands near 128 per channel and reads '?'.
// Instance b has xscale 2, which widens the 2-pixel sprite to columns 4–7. Its blend 0x00FF00
// turns white to green.
TEST_F(RoomDrawing, DefaultDrawingUsesTheImageValues) {
  CInstance* a = AddInstance(white_, 0, 0, 0);
  a->image_alpha = 0.5;
  CInstance* b = AddInstance(white_, 4, 0, 0);
  b->image_xscale = 2;
  b->image_blend = 0x00FF00;
  DrawRoomFrame();
  EXPECT_NEAR(static_cast<double>(Pixel(0, 0) & 0xFF), 128, 1);
  EXPECT_EQ(Picture(8, 1), Rows({"??..GGGG"}));
}

// View 0 shows room (0,0) at port (0,1), and view 1 shows room (16,0) at port (6,1). Pixels
// outside both ports keep the window colour. White at room (0,0) lands at (0,1). Green at room
// (17,1) lands at 6 + 1, 1 + 1 = (7,2). Columns 4–5 and 10 and rows 0 and 5 stay red.
TEST_F(RoomDrawing, TwoViewsWithTheirOwnPorts) {
  room_->room_width = 32;
  room_->view_enabled = true;
  // The window colour is 0xBBGGRR, so 0x0000FF here is red and reads back as 0xFF0000.
  Window().Color = 0x0000FF;  // red outside the ports
  for (int i = 0; i < 2; ++i) {
    CView& v = room_->views[static_cast<size_t>(i)];
    v.view_visible = true;
    v.view_xview = i * 16;
    v.view_yview = 0;
    v.view_wview = 4;
    v.view_hview = 4;
    v.view_xport = i * 6;
    v.view_yport = 1;
    v.view_wport = 4;
    v.view_hport = 4;
    v.view_object = -1;
  }
  AddInstance(white_, 0, 0, 0);
  AddInstance(green_, 17, 1, 0);
  DrawRoomFrame();
  EXPECT_EQ(Picture(11, 6),
            Rows({"RRRRRRRRRRR", "WW..RR....R", "WW..RR.GG.R", "....RR.GG.R", "....RR....R", "RRRRRRRRRRR"}));
  EXPECT_EQ(ViewCurrent(), 0);
  // The window maps the mouse through both views.
  EXPECT_TRUE(Window().MouseViews[0].Active);
  EXPECT_TRUE(Window().MouseViews[1].Active);
  EXPECT_EQ(Window().MouseViews[1].viewX, 16);
  EXPECT_EQ(Window().MouseViews[1].portX, 6);
  // Only two views are visible, so slot 2 maps nothing.
  EXPECT_FALSE(Window().MouseViews[2].Active);
  // Disabling views and drawing again clears the mouse mapping the previous frame set up.
  room_->view_enabled = false;
  DrawRoomFrame();
  EXPECT_FALSE(Window().MouseViews[0].Active);
}

// A 45° turn moves the room region away from the port's corners. The background colour fill is off
// and a one-pixel green layer is tiled over the whole room. Any port pixel the rotated room leaves
// uncovered would therefore keep the red window colour and break the all-green grid.
TEST_F(RoomDrawing, RotatedViewLeavesNoCornerUncovered) {
  room_->room_width = room_->room_height = 64;
  room_->view_enabled = true;
  Window().Color = 0x0000FF;
  CView& v = room_->views[0];
  v.view_visible = true;
  v.view_xview = v.view_yview = 24;
  v.view_wview = v.view_hview = kSize;
  v.view_xport = v.view_yport = 0;
  v.view_wport = v.view_hport = kSize;
  v.view_angle = 45;
  room_->background_showcolor = false;
  CBack& layer = room_->backgrounds[0];
  layer.background_visible = true;
  layer.background_index = BackgroundFromArt({"G"}, &Colors);
  layer.background_htiled = layer.background_vtiled = true;
  DrawRoomFrame();
  std::string allGreen = "\n";
  for (int y = 0; y < kSize; ++y) allGreen += std::string(kSize, '.') + '\n';
  EXPECT_EQ(Coverage(0x00FF00), allGreen) << "every pixel green";
}

// Layer 0 is green and fills everything behind. Layer 1 is a foreground layer drawn after
// instances: its untiled blue 2×2 at x 1 covers the red instance's right column despite depth
// -1000. This gives "RBBG" on rows 0–1 and green below.
TEST_F(RoomDrawing, BackgroundLayersBehindAndInFront) {
  CBack& behind = room_->backgrounds[0];
  behind.background_visible = true;
  behind.background_index = BackgroundFromArt({"G"}, &Colors);
  CBack& front = room_->backgrounds[1];
  front.background_visible = true;
  front.background_foreground = true;
  front.background_index = blueBack_;
  front.background_htiled = front.background_vtiled = false;
  front.background_x = 1;
  AddInstance(red_, 0, 0, -1000);
  DrawRoomFrame();
  EXPECT_EQ(Picture(4, 3), Rows({"RBBG", "RBBG", "GGGG"}));
  // Without the colour the screen keeps what was there; the tiled layer covers it all.
  room_->background_showcolor = false;
  // The screen is cleared to white before drawing. With the colour fill off, any spot the green
  // layer missed would read W instead of G.
  ClearScreen(0xFFFFFF);
  DrawRoomFrame();
  EXPECT_EQ(Picture(4, 3), Rows({"RBBG", "RBBG", "GGGG"}));
}

// The mouse is placed at (5,6) through the views. The green cursor sprite must then appear at the
// mouse's room position, drawn over the very shallow red instance. The assertion keeps the pixel
// read inside the screen.
TEST_F(RoomDrawing, CursorSpriteIsDrawnLast) {
  Game().CursorSprite = green_;
  SetMouseThroughViews(5, 6);
  AddInstance(red_, 0, 0, -10000);
  DrawRoomFrame();
  const int mx = MouseRoomX(), my = MouseRoomY();
  ASSERT_TRUE(mx >= 0 && mx < kSize - 1 && my >= 0 && my < kSize - 1);
  EXPECT_EQ(Pixel(mx, my), 0x00FF00u);
}

// Each case starts from a fresh GameState. Score shows when nonzero or when ScoreCaptionSet is
// true, but not when ShowScore is false. CaptionScore replaces the score label. Health rounds to a
// whole number (42.5 → 42, 99.6 → 100). NaN shows as 0, and -1e300 shows as the lowest 64-bit
// integer.
TEST_F(RoomDrawing, CaptionWithScoreLivesAndHealth) {
  struct Case {
    std::function<void(GameState&)> set;
    const char* caption;
  } cases[] = {
      {[](GameState&) {}, "Room"},
      {[](GameState& g) { g.Score = 5; }, "Room Score: 5"},
      {[](GameState& g) { g.ScoreCaptionSet = true; }, "Room Score: 0"},
      {[](GameState& g) { g.ShowScore = false, g.ScoreCaptionSet = true, g.Score = 7; }, "Room"},
      {[](GameState& g) { g.ShowLives = true, g.Lives = 3; }, "Room Lives: 3"},
      {[](GameState& g) { g.ShowHealth = true, g.Health = 42.5; }, "Room Health: 42"},
      {[](GameState& g) { g.ShowHealth = true, g.Health = std::nan(""); }, "Room Health: 0"},
      {[](GameState& g) { g.ShowHealth = true, g.Health = 9.21e18; }, "Room Health: 9210000000000000000"},
      {[](GameState& g) { g.ShowHealth = true, g.Health = -1e300; }, "Room Health: -9223372036854775808"},
      {[](GameState& g) {
         g.Score = 1, g.ShowLives = true, g.Lives = 2, g.ShowHealth = true, g.Health = 99.6;
         g.CaptionScore = "S=";
       },
       "Room S=1 Lives: 2 Health: 100"},
  };
  for (const Case& c : cases) {
    Game() = GameState{};
    c.set(Game());
    DrawRoomFrame();
    EXPECT_EQ(Window().Caption, c.caption);
  }
}

// DrawRoomFrameIfAny goes through the installed room frame drawer. The red instance at (0,0) shows
// it reached the room drawing.
TEST_F(RoomDrawing, RoomFrameDrawerIsInstalled) {
  AddInstance(red_, 0, 0, 0);
  DrawRoomFrameIfAny();
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
}

}  // namespace
}  // namespace hearth::test
