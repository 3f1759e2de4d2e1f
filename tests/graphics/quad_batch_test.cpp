// Quads are batched as their four corners while a run holds nothing else; a triangle
// joining the run, or a run longer than the shared indices, must not change a pixel.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"
#include "graphics/draw.h"
#include "graphics/texture.h"
#include "platform/gl_device.h"

namespace hearth::test {
namespace {

class QuadBatch : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    white_ = TextureFromPixels(1, 1, &kWhite);
    BindTexture(white_);
  }
  void TearDown() override {
    FreeTexture(white_);
    DeviceTest::TearDown();
  }

  // Covers the pixels from (x0, y0) to (x1, y1) inclusive.
  static void Quad(float x0, float y0, float x1, float y1, uint32_t argb) {
    const TexturedVertex c[4] = {{x0 - 0.5f, y0 - 0.5f, 0, argb, 0, 0},
                                 {x1 + 0.5f, y0 - 0.5f, 0, argb, 1, 0},
                                 {x1 + 0.5f, y1 + 0.5f, 0, argb, 1, 1},
                                 {x0 - 0.5f, y1 + 0.5f, 0, argb, 0, 1}};
    GlDrawQuad(c);
  }

  static constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
  int white_ = -1;
};

TEST_F(QuadBatch, TrianglesJoinARunOfQuadsInOrder) {
  ClearScreen(0);
  GlFlush();
  GlResetDrawCallCount();
  Quad(0, 0, 7, 15, kRed);
  // The top-left half of the region, over the red quad.
  const TexturedVertex tri[3] = {{-0.5f, -0.5f, 0, kGreen, 0, 0},
                                 {15.5f, -0.5f, 0, kGreen, 1, 0},
                                 {-0.5f, 15.5f, 0, kGreen, 0, 1}};
  GlDraw(PrimitiveKind::TriangleList, tri, 3);
  Quad(8, 0, 15, 15, kBlue);
  GlFlush();
  EXPECT_EQ(GlDrawCallCount(), 1);
  EXPECT_EQ(Pixel(1, 1), 0x00FF00u);
  EXPECT_EQ(Pixel(6, 2), 0x00FF00u);
  EXPECT_EQ(Pixel(6, 14), 0xFF0000u);
  EXPECT_EQ(Pixel(1, 15), 0xFF0000u);
  EXPECT_EQ(Pixel(12, 1), 0x0000FFu);
  EXPECT_EQ(Pixel(15, 15), 0x0000FFu);
}

TEST_F(QuadBatch, ALongRunOfQuadsIsDrawnWhole) {
  ClearScreen(0);
  GlFlush();
  GlResetDrawCallCount();
  // More quads than the indices first made for them: the last ones still land.
  for (int i = 0; i < 9000; ++i) Quad(static_cast<float>(i % 8), 0, static_cast<float>(i % 8), 0, kRed);
  Quad(15, 15, 15, 15, kBlue);
  Quad(14, 15, 14, 15, kGreen);
  GlFlush();
  EXPECT_EQ(GlDrawCallCount(), 1);
  EXPECT_EQ(Pixel(3, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(15, 15), 0x0000FFu);
  EXPECT_EQ(Pixel(14, 15), 0x00FF00u);
  EXPECT_EQ(Pixel(13, 15), 0x000000u);
}

}  // namespace
}  // namespace hearth::test
