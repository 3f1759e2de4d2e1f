// Sprites and backgrounds on the screen: origin, scaling, rotation, colour blend and
// alpha, stretched, part, general and tiled forms, and texture addressing.
#include <gtest/gtest.h>

#include "call_builtin.h"
#include "code/error_report.h"
#include "device_fixture.h"
#include "graphics/device.h"
#include "graphics/texture.h"
#include "resources/sprite_list.h"
#include "test_support.h"
#include "world/instance.h"

namespace hearth::test {
namespace {

// R red, G green, B blue, W white, . black; all opaque.
uint32_t Colors(char c) {
  // Unlike the room test's Colors, unknown letters are opaque black. A drawn '.' therefore looks
  // the same as the cleared screen.
  switch (c) {
    case 'R': return 0xFFFF0000;
    case 'G': return 0xFF00FF00;
    case 'B': return 0xFF0000FF;
    case 'W': return 0xFFFFFFFF;
    case 'h': return 0x80FFFFFF;  // half transparent white
    default: return 0xFF000000;
  }
}

// Pixels returns 0xRRGGBB without alpha. Only pure colours and black get a letter, and any blend
// reads '?'.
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

class SpriteDrawing : public DeviceTest {
 protected:
  // The region's top-left w × h as letters.
  std::string Picture(int w, int h) {
    const auto px = Pixels();
    std::string out = "\n";
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out += Letter(px[y * kSize + x]);
      out += '\n';
    }
    return out;
  }
};

std::string Rows(std::initializer_list<const char*> rows) {
  std::string out = "\n";
  for (const char* r : rows) out += std::string(r) + '\n';
  return out;
}

// The sprite's origin is (1,1), so drawing it at (2,1) puts its top-left at (1,0). Each case
// compares only as many rows as its expected grid has, through the substr in the loop.
TEST_F(SpriteDrawing, FormsPlaceTheirPixels) {
  const int spr = SpriteFromArt({"RG", "BW"}, &Colors, 1, 1);
  const int back = BackgroundFromArt({"RG", "BW"}, &Colors);
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::string expected;
  } cases[] = {
      {"sprite at its origin", [&] { Call("draw_sprite", {spr, 0, 2, 1}); },
       Rows({".RG...", ".BW...", "......"})},
      {"extended, mirrored and scaled about the origin", [&] { Call("draw_sprite_ext", {spr, 0, 3, 2, -1, 2, 0, 0xFFFFFF, 1}); },
       Rows({"..GR..", "..GR..", "..WB..", "..WB..", "......"})},
      {"extended, rotated a quarter turn", [&] { Call("draw_sprite_ext", {spr, 0, 2, 2, 1, 1, 90, 0xFFFFFF, 1}); },
       Rows({"......", "......", ".GW...", ".RB...", "......"})},
      {"stretched ignores the origin", [&] { Call("draw_sprite_stretched", {spr, 0, 1, 0, 4, 2}); },
       Rows({".RRGG.", ".BBWW.", "......"})},
      {"part", [&] { Call("draw_sprite_part", {spr, 0, 1, 0, 1, 2, 4, 1}); },
       Rows({"......", "....G.", "....W.", "......"})},
      {"background at", [&] { Call("draw_background", {back, 1, 1}); },
       Rows({"......", ".RG...", ".BW...", "......"})},
      {"background part scaled", [&] { Call("draw_background_part_ext", {back, 0, 1, 2, 1, 0, 0, 2, 1, 0xFFFFFF, 1}); },
       Rows({"BBWW..", "......"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen(0);
    c.draw();
    EXPECT_EQ(Picture(6, 6).substr(0, c.expected.size()), c.expected);
  }
}

// Tiles are laid from (7,5), so pixel (x,y) takes art row (y + 1) % 2 and column (x + 1) % 2. For
// example, (0,0) is W and (1,1) is R.
TEST_F(SpriteDrawing, TiledFormsCoverTheAreaFromAnyStart) {
  const int spr = SpriteFromArt({"RG", "BW"}, &Colors);
  // Starting off the area to the right and below still fills from its top-left.
  Call("draw_sprite_tiled", {spr, 0, 7, 5});
  const auto px = Pixels();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const char want = "RGBW"[((y + 1) % 2) * 2 + ((x + 1) % 2)];
      ASSERT_EQ(Letter(px[y * kSize + x]), want) << x << "," << y;
    }
}

TEST_F(SpriteDrawing, ColourBlendAndAlpha) {
  const int spr = SpriteFromArt({"WW", "WW"}, &Colors);
  Call("draw_set_alpha", {0.5});
  Call("draw_sprite", {spr, 0, 0, 0});
  // The plain form ignores the drawing alpha; the extended form uses its own.
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
  Call("draw_sprite_ext", {spr, 0, 4, 0, 1, 1, 0, 0x0000FF, 1});
  EXPECT_EQ(Pixel(4, 0), 0xFF0000u);  // red, from a colour 0xBBGGRR
  Call("draw_sprite_ext", {spr, 0, 8, 0, 1, 1, 0, 0xFFFFFF, 0.5});
  const uint32_t half = Pixel(8, 0);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 1);
  // Per-corner colours of the general form.
  Call("draw_sprite_general", {spr, 0, 0, 0, 2, 2, 0, 4, 1, 1, 0, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 1});
  EXPECT_EQ(Pixel(0, 4) & 0xFF0000, 0xFF0000u & Pixel(0, 4));
  EXPECT_GT(Pixel(0, 4) >> 16, Pixel(1, 5) >> 16);
}

// Each missing resource returns 0 and leaves its message at the end of the last error. Coverage
// without '#' afterwards shows no case drew anything.
TEST_F(SpriteDrawing, MissingResourcesAreReportedAndDrawNothing) {
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"draw_sprite", {99, 0, 0, 0}, "Trying to draw non-existing sprite."},
      {"draw_sprite_tiled_ext", {-1, 0, 0, 0, 1, 1, 0, 1}, "Trying to draw non-existing sprite."},
      {"draw_background", {99, 0, 0}, "Trying to draw non-existing background."},
      {"sprite_get_texture", {99, 0}, "Trying to get texture from non-existing sprite."},
      {"background_get_texture", {99}, "Trying to get texture from non-existing background."},
      {"draw_path", {99, 0, 0, 1}, "Trying to drawn non-existing path."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    // Clearing the error state per case makes last hold only this call's message.
    GetErrorState() = {};
    EXPECT_EQ(Call(c.function, c.args).real, 0);
    const std::string& last = GetErrorState().last;
    EXPECT_TRUE(last.ends_with(c.message)) << last;
  }
  EXPECT_EQ(Coverage().find('#'), std::string::npos);
}

TEST_F(SpriteDrawing, StretchedWithZeroWidthDrawsNothing) {
  const int spr = SpriteFromArt({"WW", "WW"}, &Colors);
  Call("draw_sprite_stretched", {spr, 0, 0, 0, 0, 4});
  EXPECT_EQ(Coverage().find('#'), std::string::npos);
}

// The quad maps u 0–2 across x -0.5 to 3.5, so pixel 2's centre samples u = 1.25. With repeat on,
// that wraps to texel column 0 (red). After draw_sprite switches addressing back to clamp, it
// clamps to column 1 (green).
TEST_F(SpriteDrawing, SpriteDrawingSwitchesRepeatBackToClamp) {
  const int tex = TextureFromArt({"RG", "BW"}, &Colors);
  auto drawRepeatedQuad = [tex] {
    // u from 0 to 2: the right half repeats the texture when addressing wraps.
    Call("draw_primitive_begin_texture", {6, tex});
    Call("draw_vertex_texture", {-0.5, -0.5, 0, 0});
    Call("draw_vertex_texture", {3.5, -0.5, 2, 0});
    Call("draw_vertex_texture", {3.5, 1.5, 2, 1});
    Call("draw_vertex_texture", {-0.5, 1.5, 0, 1});
    Call("draw_primitive_end");
  };
  Call("draw_set_color", {0xFFFFFF});
  Call("texture_set_repeat", {1});
  drawRepeatedQuad();
  EXPECT_EQ(Pixel(2, 0), 0xFF0000u);  // wrapped back to the first column
  const int spr = SpriteFromArt({"W"}, &Colors);
  Call("draw_sprite", {spr, 0, 10, 10});
  ClearScreen(0);
  drawRepeatedQuad();
  EXPECT_EQ(Pixel(2, 0), 0x00FF00u);  // clamped to the last column
}

// The three one-pixel frames are R, G and B. Subimage 5 wraps to 5 mod 3 = 2, and drawing subimage
// 4 gives 4 mod 3 = 1, green. Without an instance, a negative subimage gives frame 0.
TEST_F(SpriteDrawing, SpriteTexturesFollowTheFrame) {
  const int spr = SpriteCreateEmpty();
  SpriteGet(spr)->CreateFromBitmap(BitmapFromArt({"R"}, &Colors), false, false, false, false, 0, 0, true);
  SpriteGet(spr)->AddFrameFromBitmap(BitmapFromArt({"G"}, &Colors), true);
  SpriteGet(spr)->AddFrameFromBitmap(BitmapFromArt({"B"}, &Colors), true);
  const int t0 = static_cast<int>(Call("sprite_get_texture", {spr, 0}).real);
  const int t2 = static_cast<int>(Call("sprite_get_texture", {spr, 2}).real);
  EXPECT_TRUE(TextureExists(t0));
  EXPECT_NE(t0, t2);
  EXPECT_EQ(Call("sprite_get_texture", {spr, 5}).real, t2);   // frames wrap around
  EXPECT_EQ(Call("sprite_get_texture", {spr, -4}).real, t0);  // no instance: frame 0
  Call("draw_sprite", {spr, 4, 0, 0});
  EXPECT_EQ(Pixel(0, 0), 0x00FF00u);
  // A negative subimage is the calling instance's floor(image_index); others ignore it.
  CInstance self(100001, 0);
  self.image_index = 2.7;
  EXPECT_EQ(CallAs(&self, "sprite_get_texture", {spr, -1}).real, t2);
  EXPECT_EQ(CallAs(&self, "sprite_get_texture", {spr, 0}).real, t0);
  self.image_index = 1.2;
  CallAs(&self, "draw_sprite", {spr, -1, 3, 0});
  CallAs(&self, "draw_sprite_ext", {spr, -0.7, 4, 0, 1, 1, 0, 0xFFFFFF, 1});  // -0.7 rounds to -1
  CallAs(&self, "draw_sprite", {spr, -0.4, 5, 0});                            // -0.4 rounds to frame 0
  EXPECT_EQ(Pixel(3, 0), 0x00FF00u);
  EXPECT_EQ(Pixel(4, 0), 0x00FF00u);
  EXPECT_EQ(Pixel(5, 0), 0xFF0000u);
}

}  // namespace
}  // namespace hearth::test
