// The window's geometry rules and the mouse mapping between screen, region and room.
#include <gtest/gtest.h>

#include "call_builtin.h"
#include "device_fixture.h"
#include "graphics/display.h"
#include "graphics/window.h"

namespace hearth::test {
namespace {

// Each test starts from the same window: scale 1, windowed, all 32 mouse view slots cleared, a
// 200×100 region and the window placed at (40, 30).
class WindowRules : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    WindowState& w = Window();
    w.RegionScale = 1;
    w.FullScreen = false;
    // Clearing every slot means no view left by an earlier test takes part in the mouse mapping.
    for (int i = 0; i < 32; ++i) ClearMouseViewSlot(i);
    SetRegionSize(200, 100, true);
    SetWindowPosition(40, 30);
  }
};

TEST_F(WindowRules, FixedScaleSetsAMinimumSize) {
  // At fixed scale 2 the 200×100 region needs 400×200, and the window is resized to it at once.
  SetRegionScale(2, true);
  EXPECT_EQ(WindowWidth(), 400);
  EXPECT_EQ(WindowHeight(), 200);
  // The requested width 100 is below the scaled region's 400, so it is raised; the height 500 is
  // above 200 and is kept.
  Call("window_set_size", {100, 500});
  EXPECT_EQ(WindowWidth(), 400);  // raised to the scaled region
  EXPECT_EQ(WindowHeight(), 500);
  int w = 300, h = 150;
  // ConstrainResize works on outer sizes, so the frame is added to the minimum: 400 + 8 = 408 and
  // 200 + 32 = 232, and the 300×150 request is raised in both directions.
  Window().FrameWidth = 8, Window().FrameHeight = 32;
  ConstrainResize(w, h);
  EXPECT_EQ(w, 408);
  EXPECT_EQ(h, 232);
  // With scale 0 the region stretches to any window size, so the same 300 wide request stays as it
  // is.
  SetRegionScale(0, false);
  w = 300, h = 150;
  ConstrainResize(w, h);
  EXPECT_EQ(w, 300);  // stretching has no minimum
}

TEST_F(WindowRules, FullScreenReturnsToTheFormerRectangle) {
  Call("window_set_rectangle", {70, 60, 300, 200});
  // Full screen takes the display's width and starts at x = 0, whatever rectangle was set before.
  Call("window_set_fullscreen", {1});
  EXPECT_EQ(WindowWidth(), DisplayWidth());
  EXPECT_EQ(WindowX(), 0);
  // The border change is stored while full screen is on and leaves the size alone; the read after
  // leaving full screen shows it kept.
  Call("window_set_showborder", {0});  // nothing to see until full screen ends
  EXPECT_EQ(WindowWidth(), DisplayWidth());
  // Leaving full screen brings back the rectangle set before it, 70, 60, 300, 200.
  Call("window_set_fullscreen", {0});
  EXPECT_EQ(Call("window_get_x").real, 70);
  EXPECT_EQ(Call("window_get_y").real, 60);
  EXPECT_EQ(Call("window_get_width").real, 300);
  EXPECT_EQ(Call("window_get_height").real, 200);
  EXPECT_EQ(Call("window_get_showborder").real, 0);
  Call("window_set_showborder", {1});
}

TEST_F(WindowRules, DefaultCentresTheScaledRegion) {
  SetRegionScale(1, false);
  // The default window is the region at scale 1, centred: on a display 1920 wide, x = (1920 − 200)
  // / 2 = 860.
  Call("window_default");
  EXPECT_EQ(WindowWidth(), 200);
  EXPECT_EQ(WindowX(), (DisplayWidth() - 200) / 2);
  EXPECT_EQ(WindowY(), (DisplayHeight() - 100) / 2);
  // A region larger than the screen is clamped to it.
  FitRegionToSize(100000, 50);
  EXPECT_EQ(Window().RegionWidth, DisplayWidth());
  EXPECT_EQ(Device().DeviceRegionWidth, DisplayWidth());
}

TEST_F(WindowRules, RegionFitsTheRoomOrItsVisiblePorts) {
  const ViewPort ports[3] = {{true, 0, 0, 320, 240}, {false, 0, 0, 900, 900}, {true, 320, 100, 300, 200}};
  // With views on, the region is the bounding box of the visible ports only: port 0 reaches x 320
  // and y 240, port 2 reaches x 320 + 300 = 620 and y 100 + 200 = 300, so 620×300; the hidden
  // 900×900 port counts for nothing.
  FitRegionToRoom(true, ports, 3, 2000, 2000);
  EXPECT_EQ(Window().RegionWidth, 620);
  EXPECT_EQ(Window().RegionHeight, 300);
  EXPECT_EQ(Device().DeviceRegionWidth, 620);
  EXPECT_EQ(WindowWidth(), 620);  // the window follows at the fixed scale
  const ViewPort hidden[1] = {{false, 0, 0, 640, 480}};
  // When no port is visible the region falls to 8×8.
  FitRegionToRoom(true, hidden, 1, 2000, 2000);
  EXPECT_EQ(Window().RegionWidth, 8);
  EXPECT_EQ(Window().RegionHeight, 8);
  // With views off the region takes the room's size, 400×300.
  FitRegionToRoom(false, ports, 3, 400, 300);
  EXPECT_EQ(Window().RegionWidth, 400);
  EXPECT_EQ(Window().RegionHeight, 300);
}

TEST_F(WindowRules, StretchedMouseMapsBothWays) {
  // Scale 0 stretches the 200×100 region over a 300×300 window, by 1.5 across and 3 down.
  Call("window_set_region_scale", {0, 0});
  Call("window_set_rectangle", {40, 30, 300, 300});
  Call("window_mouse_set", {150, 150});
  EXPECT_EQ(Call("window_mouse_get_x").real, 150);
  // Window (150, 150) maps to the region point (150 / 1.5, 150 / 3) = (100, 50).
  EXPECT_EQ(Call("window_views_mouse_get_x").real, 100);  // no views: the region point
  EXPECT_EQ(Call("window_views_mouse_get_y").real, 50);
  Call("window_views_mouse_set", {100, 50});
  // The way back gives window (150, 150), and the display position adds the window's (40, 30).
  EXPECT_EQ(Call("display_mouse_get_x").real, 40 + 150);
  EXPECT_EQ(Call("display_mouse_get_y").real, 30 + 150);
}

TEST_F(WindowRules, MouseThroughViews) {
  Call("window_set_region_scale", {1, 1});
  // The port of this slot matches its view one to one, so it passes points through unchanged.
  MouseViewSlot left{true, 0, 0, 100, 100, 0, 0, 100, 100, 0};
  MouseViewSlot right{true, 1000, 0, 50, 50, 100, 0, 100, 100, 0};
  SetMouseViewSlot(0, left);
  SetMouseViewSlot(1, right);
  Call("window_mouse_set", {150, 20});  // inside the second port, at scale 2 in its view
  // Window (150, 20) lies in the second port, which starts at x 100: (150 − 100) × 50 / 100 + 1000
  // = 1025 and 20 × 50 / 100 = 10.
  EXPECT_EQ(MouseRoomX(), 1025);
  EXPECT_EQ(MouseRoomY(), 10);
  EXPECT_EQ(Call("window_view_mouse_get_x", {0}).real, 150);  // through view 0, outside it
  Call("window_views_mouse_set", {50, 60});  // the lowest active view places the cursor
  EXPECT_EQ(Call("window_mouse_get_x").real, 50);
  EXPECT_EQ(Call("window_mouse_get_y").real, 60);

  // A view turned a quarter: the port centre is the view centre, and a round trip
  // through setting and reading returns the same point.
  ClearMouseViewSlot(1);
  // Window (50, 30) is the centre of the 100×60 port, so the turned view still maps it to its own
  // centre, (300 + 50, 200 + 30).
  SetMouseViewSlot(0, {true, 300, 200, 100, 60, 0, 0, 100, 60, 90});
  Call("window_mouse_set", {50, 30});
  EXPECT_EQ(Call("window_view_mouse_get_x", {0}).real, 350);
  EXPECT_EQ(Call("window_view_mouse_get_y", {0}).real, 230);
  Call("window_view_mouse_set", {0, 320, 215});
  // Setting and reading back through the turned view may round, so one unit either way is allowed.
  EXPECT_NEAR(Call("window_view_mouse_get_x", {0}).real, 320, 1);
  EXPECT_NEAR(Call("window_view_mouse_get_y", {0}).real, 215, 1);
  ClearMouseViewSlot(0);
  // Clearing both slots brings the active count back to 0, so setting and clearing keep it in
  // step.
  EXPECT_EQ(Window().ActiveMouseViews, 0);
}

TEST_F(WindowRules, FlagsCaptionCursorAndColour) {
  Call("window_set_caption", {"Level 2"});
  EXPECT_EQ(Call("window_get_caption").string.str(), "Level 2");
  Call("window_set_color", {0x00FF00});
  // Cursor −1 switches the runner's cursor display off, and cursor 0 switches it on again.
  Call("window_set_cursor", {-1});
  EXPECT_EQ(Call("window_get_color").real, 0x00FF00);
  EXPECT_EQ(Call("window_get_cursor").real, -1);
  EXPECT_FALSE(Runner().GameSettings.DisplayCursor);
  Call("window_set_cursor", {0});
  EXPECT_TRUE(Runner().GameSettings.DisplayCursor);
  // Each flag must read back 0 and then 1 through its own set and get pair; the trace names any
  // flag that fails.
  for (const char* flag : {"stayontop", "sizeable", "showicons"}) {
    SCOPED_TRACE(flag);
    const std::string set = std::string("window_set_") + flag, get = std::string("window_get_") + flag;
    Call(set, {0});
    EXPECT_EQ(Call(get).real, 0);
    Call(set, {1});
    EXPECT_EQ(Call(get).real, 1);
  }
}

TEST_F(WindowRules, DisplayModesTheScreenOffers) {
  EXPECT_GT(Call("display_get_width").real, 0);
  EXPECT_EQ(Call("display_get_colordepth").real, 32);
  // The display's own size passes the mode test, with −1 given for the last two values.
  EXPECT_EQ(Call("display_test_all", {DisplayWidth(), DisplayHeight(), -1, -1}).real, 1);
  // A mode the screen cannot offer returns 0, and the device must still exist afterwards.
  EXPECT_EQ(Call("display_set_size", {12345, 77}).real, 0);
  EXPECT_TRUE(DeviceExists());  // the device was reset and lives on
  Call("display_reset");
}

}  // namespace
}  // namespace hearth::test
