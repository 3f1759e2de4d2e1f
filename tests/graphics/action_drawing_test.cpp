// The actions that put a value or the screen somewhere: the text a variable is drawn
// as (compared pixel for pixel with drawing the expected text) and snapshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "call_builtin.h"
#include "device_fixture.h"
#include "graphics/device.h"
#include "graphics/screenshot.h"
#include "world/action_list.h"
#include "world/instance.h"

namespace hearth::test {
namespace {

class ActionDrawing : public DeviceTest {
 protected:
  static constexpr int kWidth = 96, kHeight = 24;
  void SetUp() override {
    DeviceTest::SetUp();
    SetDeviceRegion(kWidth, kHeight);
    SetViewport(0, 0, kWidth, kHeight);
    SetViewProjection(0, 0, kWidth, kHeight, 0);
    Call("draw_set_font", {-1});
    Call("draw_set_color", {0xFFFFFF});
    ClearScreen(0);
  }
  std::vector<uint32_t> Drawn(const std::function<void()>& draw) {
    ClearScreen(0);
    draw();
    return Pixels(kWidth, kHeight);
  }
  std::vector<uint32_t> TextAt(double x, double y, const std::string& text) {
    return Drawn([&] { Call("draw_text", {x, y, text}); });
  }
};

TEST_F(ActionDrawing, VariablesAreDrawnAsTheirText) {
  const struct {
    RValue value;
    const char* text;
  } cases[] = {{3, "3"}, {2.999, "3.00"}, {3.14159, "3.14"}, {-0.5, "-0.50"}, {"abc", "abc"}, {1e6, "1000000"}};
  CInstance self(100001, 0);
  self.x = 5;
  self.y = 3;
  for (const auto& c : cases) {
    const auto drawn = Drawn([&] { CallAs(&self, "action_draw_variable", {c.value, 2, 1}); });
    EXPECT_EQ(drawn, TextAt(2, 1, c.text)) << c.text;
    EXPECT_NE(drawn, Drawn([] {})) << c.text;  // something was drawn at all
  }
  // A relative action draws at self's position plus the arguments.
  ActionRelative() = true;
  const auto relative = Drawn([&] { CallAs(&self, "action_draw_variable", {2.999, 2, 1}); });
  ActionRelative() = false;
  EXPECT_EQ(relative, TextAt(7, 4, "3.00"));
  EXPECT_NE(relative, TextAt(7, 4, "2.999"));
}

TEST_F(ActionDrawing, SnapshotsWriteABitmap) {
  TempDir dir;
  const std::filesystem::path file = dir / "snapshot.bmp";
  Call("draw_rectangle", {0, 0, 10, 10, 0});
  Call("action_snapshot", {file.string()});
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 54u);  // more than a bitmap's headers
}

// Replaced images are what is drawn next: their textures are made again.
TEST_F(ActionDrawing, ReplacedSpritesAndBackgroundsDrawTheirNewImage) {
  TempDir dir;
  RawBitmap green;
  green.width = green.height = 4;
  green.pixels.assign(16, 0xFF00FF00u);
  const std::string file = (dir / "green.png").string();
  ASSERT_TRUE(SaveBitmapPng(file, green, false));
  const auto red = [](char) { return 0xFFFF0000u; };
  const int sprite = SpriteFromArt({"##", "##"}, red);
  const int background = BackgroundFromArt({"##", "##"}, red);

  Call("action_replace_sprite", {sprite, file, 1});
  Call("action_replace_background", {background, file});
  ClearScreen(0);
  Call("draw_sprite", {sprite, 0, 1, 1});
  Call("draw_background", {background, 8, 1});
  EXPECT_EQ(Pixel(4, 4), 0x00FF00u);   // the sprite is 4 wide now, and green
  EXPECT_EQ(Pixel(11, 4), 0x00FF00u);  // so is the background
  EXPECT_EQ(Pixel(13, 4), 0u);
}

}  // namespace
}  // namespace hearth::test
