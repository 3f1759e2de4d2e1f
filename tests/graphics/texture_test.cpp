#include <gtest/gtest.h>

#include "call_builtin.h"
#include "device_fixture.h"
#include "graphics/draw.h"
#include "graphics/texture.h"

namespace hearth::test {
namespace {

class Textures : public DeviceTest {
 protected:
  // What the texture holds at texel (tx, ty), drawn as one point.
  uint32_t Texel(int id, int tx, int ty) {
    const TextureEntry* e = TextureGet(id);
    ClearScreen(0);
    BeginPrimitive(1, id);
    AddVertex(0, 0, (tx + 0.5) / e->TextureWidth, (ty + 0.5) / e->TextureHeight, 0xFFFFFFFF);
    EndPrimitive();
    return Pixel(0, 0);
  }
};

TEST_F(Textures, SizesRoundUpAndTheEdgeRepeats) {
  std::vector<uint32_t> px(100 * 50, 0xFF00FF00);
  for (int y = 0; y < 50; ++y) px[y * 100 + 99] = 0xFFFF0000;  // last column red
  for (int x = 0; x < 99; ++x) px[49 * 100 + x] = 0xFF0000FF;   // last row blue
  const int id = TextureFromPixels(100, 50, px.data());
  ASSERT_GE(id, 0);
  EXPECT_EQ(TextureGet(id)->TextureWidth, 128);
  EXPECT_EQ(TextureGet(id)->TextureHeight, 64);
  EXPECT_EQ(Call("texture_get_width", {id}).real, 0.78125);
  EXPECT_EQ(Call("texture_get_height", {id}).real, 0.78125);
  EXPECT_EQ(Texel(id, 5, 5), 0x00FF00u);
  EXPECT_EQ(Texel(id, 100, 7), 0xFF0000u);   // column 100 repeats column 99
  EXPECT_EQ(Texel(id, 7, 50), 0x0000FFu);    // row 50 repeats row 49
  EXPECT_EQ(Texel(id, 100, 50), 0xFF0000u);  // and the corner

  std::vector<uint32_t> square(64 * 64, 0xFFFFFFFF);
  const int whole = TextureFromPixels(64, 64, square.data());
  EXPECT_EQ(Call("texture_get_width", {whole}).real, 1);
  EXPECT_EQ(Call("texture_get_height", {-1}).real, 1);  // invalid ids count as whole
}

TEST_F(Textures, FreedIdsAreReusedLowestFirst) {
  const uint32_t px = 0xFFFFFFFF;
  for (int i = 0; i < 6; ++i) ASSERT_EQ(TextureFromPixels(1, 1, &px), i);
  FreeTexture(3);
  FreeTexture(1);
  EXPECT_EQ(Call("texture_exists", {3}).real, 0);
  EXPECT_EQ(Call("texture_exists", {4}).real, 1);
  EXPECT_EQ(TextureFromPixels(1, 1, &px), 1);
  EXPECT_EQ(TextureFromPixels(1, 1, &px), 3);
  EXPECT_EQ(TextureFromPixels(1, 1, &px), 6);
  // What cannot be a texture gets no id and takes none.
  EXPECT_EQ(TextureFromPixels(0, 5, &px), -1);
  EXPECT_EQ(TextureFromPixels(5, 5, nullptr), -1);
  EXPECT_EQ(TextureFromPixels(1, 1, &px), 7);
}

TEST_F(Textures, AlphaMapsAreWhiteWithTheirAlpha) {
  const uint8_t alpha[2] = {255, 0};
  const int id = TextureFromAlphaMap(2, 1, alpha);
  ClearScreen(0x0000FF);
  Call("draw_primitive_begin_texture", {6, id});
  Call("draw_vertex_texture", {-0.5, -0.5, 0, 0});
  Call("draw_vertex_texture", {1.5, -0.5, 1, 0});
  Call("draw_vertex_texture", {1.5, 0.5, 1, 1});
  Call("draw_vertex_texture", {-0.5, 0.5, 0, 1});
  Call("draw_set_color", {0xFFFFFF});
  Call("draw_primitive_end");
  // Drawn in black (the builder's vertices took the colour when they were added).
  EXPECT_EQ(Pixel(0, 0), 0x000000u);
  EXPECT_EQ(Pixel(1, 0), 0xFF0000u);
}

}  // namespace
}  // namespace hearth::test
