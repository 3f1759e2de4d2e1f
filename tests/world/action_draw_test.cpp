// The drawing actions on a headless device: where relative puts them, the colours of
// health bars and gradients, life images, and the errors for missing resources.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "code/error_report.h"
#include "graphics/text_drawing.h"
#include "resources/font.h"
#include "resources/background.h"
#include "resources/sprite_list.h"
#include "test_support.h"
#include "world/action_list.h"
#include "world/game_state.h"
#include "world/instance.h"

namespace hearth::test {
namespace {

// Pixel reads colours as 0xRRGGBB, while colour arguments to the actions put red in the low byte:
// action_color with 255 draws kRed and 16711680 draws kBlue. White and black read the same either
// way.
constexpr uint32_t kRed = 0xFF0000, kLime = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

// Each test starts from an empty GameState, no default font, font index -1 and alignment 0. Errors
// go into reports instead of a dialog, so a test can count them.
class ActionDrawTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Game() = GameState{};
    Text().DefaultFont.reset();
    Text().FontIndex = -1;
    Text().HAlign = Text().VAlign = 0;
    // Answering Ignore lets the action carry on after reporting, so one call leaves exactly one
    // entry in reports.
    SetErrorPresenter([this](std::string_view text, bool) {
      reports.emplace_back(text);
      return ErrorAnswer::Ignore;
    });
  }
  void TearDown() override {
    // Clearing the flag here as well keeps a test that stops inside Act from leaving later drawing
    // relative.
    ActionRelative() = false;
    SetErrorPresenter(nullptr);
    DeviceTest::TearDown();
  }
  // Unlike ActionTest::Act, this sets the flag back to false rather than to its earlier value. The
  // fixture's own instance is passed as both self and other.
  void Act(const std::string& function, const std::vector<RValue>& args, bool relative = false) {
    ActionRelative() = relative;
    CallRegistered(function, args, &self, &self);
    ActionRelative() = false;
  }

  CInstance self{100001, 0};
  std::vector<std::string> reports;
};

// Maps 'W' to opaque white and every other character to opaque black.
uint32_t Art(char c) { return c == 'W' ? 0xFFFFFFFF : 0xFF000000; }

// With self at (8, 8), the same rectangle from (1, 1) to (3, 3) lands at (1..3) when absolute and
// at (9..11) when relative. The pixel between them stays unpainted.
TEST_F(ActionDrawTest, RelativeMovesEveryCorner) {
  self.x = 8;
  self.y = 8;
  Act("action_color", {255});
  Act("action_draw_rectangle", {1, 1, 3, 3, 0});
  Act("action_draw_rectangle", {1, 1, 3, 3, 0}, true);
  EXPECT_EQ(Pixel(2, 2), kRed);
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(6, 6), kBlack);
  Act("action_color", {16711680});
  Act("action_draw_ellipse", {-8, -8, -1, -1, 0}, true);  // self + those: 0 ... 7
  EXPECT_EQ(Pixel(4, 4), kBlue);
  // Act has already cleared the relative flag, so this line is at absolute y = 14.
  Act("action_draw_line", {0, 14, 15, 14});
  EXPECT_EQ(Pixel(8, 14), kBlue);
  // None of these calls reports an error.
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionDrawTest, GradientsRunAcrossOrDown) {
  // The top half runs from red at the left to blue at the right. The bottom half runs from red at
  // the top to blue at the bottom.
  Act("action_draw_gradient_hor", {0, 0, 16, 8, 255, 16711680});
  Act("action_draw_gradient_vert", {0, 8, 16, 16, 255, 16711680});
  // These lambdas pull the red and blue channels out of a 0xRRGGBB pixel.
  const auto red = [](uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); };
  const auto blue = [](uint32_t p) { return static_cast<int>(p & 0xFF); };
  EXPECT_GT(red(Pixel(0, 4)), 200);
  EXPECT_GT(blue(Pixel(15, 4)), 200);
  EXPECT_NEAR(red(Pixel(0, 4)), red(Pixel(0, 0)), 2);  // the same down a column
  EXPECT_GT(red(Pixel(4, 8)), 200);
  EXPECT_GT(blue(Pixel(4, 15)), 200);
  EXPECT_NEAR(red(Pixel(0, 12)), red(Pixel(15, 12)), 2);  // the same along a row
}

TEST_F(ActionDrawTest, HealthBarColoursComeFromTheMenus) {
  struct Case {
    double health;
    int back, bar;
    uint32_t inBar, pastBar;  // at (3, 4) and (12, 4)
  };
  const Case cases[] = {
      {100, 0, 0, kLime, kLime},   // full: green all along
      {50, 14, 12, kRed, kBlue},   // bar 12 is red (the menu's index 11), back 14 blue
      {50, 0, 2, kBlack, kWhite},  // bar 2 black; no back: what was there stays
      {50, 4, 1, 0x808080, kWhite},  // black to white: grey at half
      {50, 99, 99, kBlack, kBlack},  // unknown indices are black
  };
  for (const Case& c : cases) {
    // Clearing to 16777215 leaves the screen white, which is why the cases with no back colour
    // show kWhite past the bar.
    ClearScreen(16777215);
    Game().Health = c.health;
    // The bar spans x 0..16. At health 50 it ends near x = 8, so (3, 4) is inside the bar and (12,
    // 4) lies past it.
    Act("action_draw_health", {0, 0, 16, 8, c.back, c.bar});
    EXPECT_EQ(Pixel(3, 4), c.inBar) << c.health << " back " << c.back << " bar " << c.bar;
    EXPECT_EQ(Pixel(12, 4), c.pastBar) << c.health << " back " << c.back << " bar " << c.bar;
  }
}

// Three lives of a 2-pixel-wide sprite, drawn relative to self.x = 1, light x 1..6 on row 2. The
// images sit side by side, one sprite width apart.
TEST_F(ActionDrawTest, LifeImagesOnePerLife) {
  const int sprite = SpriteFromArt({"WW", "WW"}, Art);
  Game().Lives = 3;
  self.x = 1;
  Act("action_draw_life_images", {0, 1, sprite}, true);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Pixel(x, 2), x >= 1 && x < 7 ? kWhite : kBlack) << x;
  ClearScreen(0);
  // Zero lives draws nothing. Pixel (1, 2) is checked below to confirm it.
  Game().Lives = 0;
  Act("action_draw_life_images", {0, 1, sprite});
  Act("action_draw_life_images", {0, 1, sprite + 7});  // no such sprite: nothing, silently
  Game().Lives = 2000000000;                           // stops at the room's edge
  // Not relative, so self.x is not added. The test returning at all, with (15, 10) lit, shows the
  // row of images reaches the right edge and the loop ends there.
  Act("action_draw_life_images", {0, 10, sprite});
  EXPECT_EQ(Pixel(1, 2), kBlack);
  EXPECT_EQ(Pixel(15, 10), kWhite);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionDrawTest, SpritesAndBackgroundsInTheirOwnColours) {
  const int sprite = SpriteFromArt({"WW", "WW"}, Art);
  // One row, two pixels wide: white, then black.
  const int background = BackgroundFromArt({"W."}, Art);
  Act("action_color", {255});  // not used for images
  Act("action_draw_sprite", {sprite, 2, 2, 0});
  EXPECT_EQ(Pixel(3, 3), kWhite);
  // Placed at (0, 8) but tiled in every direction. That is why (14, 2), above the placement, is
  // also lit, and why the columns alternate white and black.
  Act("action_draw_background", {background, 0, 8, 1});  // tiled over the room
  EXPECT_EQ(Pixel(0, 12), kWhite);
  EXPECT_EQ(Pixel(1, 12), kBlack);
  EXPECT_EQ(Pixel(14, 2), kWhite);
  // Unlike a missing sprite in action_draw_life_images, a missing sprite or background here
  // reports an error, one per call.
  Act("action_draw_sprite", {sprite + 5, 0, 0, 0});
  Act("action_draw_background", {background + 5, 0, 0, 0});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Trying to draw a non-existing sprite."), std::string::npos);
  EXPECT_NE(reports[1].find("Trying to draw a non-existing background."), std::string::npos);
}

TEST_F(ActionDrawTest, FontActionSetsTheAlignment) {
  // Each pair is an alignment argument and the HAlign it should give. 0, 1 and 2 are kept, while 3
  // and -1 fall back to 0.
  const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
  for (const auto& c : cases) {
    Act("action_font", {-1, c[0]});
    EXPECT_EQ(Text().HAlign, c[1]) << c[0];
  }
  Act("action_color", {65280});
  // draw_get_color returns the colour just as action_color was given it.
  EXPECT_EQ(CallRegistered("draw_get_color", {}).real, 65280);
}

TEST_F(ActionDrawTest, TextsDrawWhereTheyAreSent) {
  Act("action_color", {16777215});
  // With no default font loaded, "HI" must still light at least one pixel.
  Act("action_draw_text", {"HI", 0, 0});
  int lit = 0;
  for (uint32_t p : Pixels()) lit += p != 0;
  EXPECT_GT(lit, 0);
  ClearScreen(0);
  // The relative flag adds self.x to both the score and the transformed text. That sends them off
  // the screen, so every pixel stays black.
  self.x = 100;  // relative: far outside the region
  Act("action_draw_score", {0, 0, "Score: "}, true);
  Act("action_draw_text_transformed", {"HI", 0, 0, 2, 2, 0}, true);
  for (uint32_t p : Pixels()) EXPECT_EQ(p, 0u);
}

}  // namespace
}  // namespace hearth::test
