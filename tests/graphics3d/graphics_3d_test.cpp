// 3D drawing on the headless device: lighting, fog, projections, culling, the world
// transformation and its stack, and the shapes' vertex lists.
#include <gtest/gtest.h>

#include <cmath>

#include "device_fixture.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/matrices.h"
#include "graphics/texture.h"
#include "graphics3d/graphics_3d.h"
#include "platform/gl_device_3d.h"
#include "test_support.h"

namespace hearth {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;  // device colours are 0xAARRGGBB
constexpr int kGameRed = 0x0000FF;     // games give 0xBBGGRR

class Graphics3DTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ResetGraphics3D();
    ASSERT_TRUE(Start3DMode(true));
    SetOrthoProjection(0, 0, kSize, kSize, 0);
    SetWorld(mat::Identity());
    ClearScreen(0);
    ClearDepthBuffer();
  }
  void TearDown() override {
    Start3DMode(false);
    ResetGraphics3D();
    DeviceTest::TearDown();
  }
  static int Red(uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
  // A red block whose front face (z = 0, facing the viewer) covers pixels 4 … 11.
  void RedBlock() {
    SetDrawColor(kGameRed);
    DrawBlock(4, 4, 0, 12, 12, 10, -1, 1, 1);
  }
};

TEST_F(Graphics3DTest, StartingTwiceChangesNothingAndEndingSwitchesPerspectiveOff) {
  SetPerspective(false);
  EXPECT_TRUE(Start3DMode(true));
  EXPECT_FALSE(Settings().Perspective);
  EXPECT_TRUE(Start3DMode(false));
  EXPECT_FALSE(Settings().Mode3D);
  EXPECT_FALSE(Settings().Hidden);
  EXPECT_TRUE(Start3DMode(true));
  EXPECT_TRUE(Settings().Perspective && Settings().Hidden);
}

// Diffuse lighting with the vertex colour as material, per vertex: the front face's
// four corners all see the light alike, so the face is one flat colour.
TEST_F(Graphics3DTest, LightingFollowsTheDiffuseEquation) {
  struct Case {
    const char* name;
    bool point;
    double a, b, c, range;
    int64_t color;
    bool enabled;
    int expectedRed;
  };
  const double corner = std::sqrt(16.0 + 16.0 + 100.0);  // corner of the face to (8, 8, -10)
  const Case cases[] = {
      {"head-on white", false, 0, 0, 1, 0, 0xFFFFFF, true, 255},
      {"grey light halves", false, 0, 0, 1, 0, 0x808080, true, 128},
      {"at 45 degrees", false, 1, 0, 1, 0, 0xFFFFFF, true, static_cast<int>(std::lround(255 / std::sqrt(2.0)))},
      {"from behind", false, 0, 0, -1, 0, 0xFFFFFF, true, 0},
      {"disabled", false, 0, 0, 1, 0, 0xFFFFFF, false, 0},
      {"point light falls off", true, 8, 8, -10, 100, 0xFFFFFF, true,
       static_cast<int>(std::lround(255 * (10 / corner) / (1 + 4.0 / 100 * corner)))},
      {"point light out of range", true, 8, 8, -10, 11, 0xFFFFFF, true, 0},
  };
  SetLighting(true);
  for (const Case& c : cases) {
    ClearScreen(0);
    ClearDepthBuffer();
    if (c.point)
      DefinePointLight(0, c.a, c.b, c.c, c.range, c.color);
    else
      DefineDirectionalLight(0, c.a, c.b, c.c, c.color);
    EnableLight(0, c.enabled);
    RedBlock();
    EXPECT_NEAR(Red(Pixel(8, 8)), c.expectedRed, 2) << c.name;
    EXPECT_EQ(Pixel(8, 8) & 0xFFFF, 0u) << c.name;
    EXPECT_EQ(Pixel(1, 1), 0u) << c.name;
  }
}

TEST_F(Graphics3DTest, LightsAddUpAndUnlitDrawingKeepsItsColour) {
  SetLighting(true);
  DefineDirectionalLight(0, 0, 0, 1, 0x404040);
  DefineDirectionalLight(7, 0, 0, 1, 0x404040);
  EnableLight(0, true);
  EnableLight(7, true);
  RedBlock();
  EXPECT_NEAR(Red(Pixel(8, 8)), 128, 2);
  SetLighting(false);
  ClearScreen(0);
  ClearDepthBuffer();
  RedBlock();
  EXPECT_EQ(Pixel(8, 8), 0xFF0000u);
}

TEST_F(Graphics3DTest, ADeviceResetForgetsTheLights) {
  DefineDirectionalLight(0, 0, 0, 1, 0xFFFFFF);
  EnableLight(0, true);
  ASSERT_TRUE(ResetDevice());
  EXPECT_FALSE(GlLightEnabled(0));
}

TEST_F(Graphics3DTest, FloorTilesItsTextureAndFogCoversTheFarEnd) {
  const int tex = test::TextureFromArt({"rb", "rb"}, [](char ch) { return ch == 'r' ? 0xFFFF0000u : 0xFF0000FFu; });
  SetDrawColor(0xFFFFFF);
  DrawFloor(0, 0, 0, 16, 16, 0, tex, 2, 1);
  EXPECT_FALSE(Settings().Repeat);  // the shape gave the setting back
  // Two repeats across 16 pixels: red, blue, red, blue in runs of four.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(Pixel(x, 8), (x / 4) % 2 == 0 ? 0xFF0000u : 0x0000FFu) << x;

  // Eye depth runs from 16000 at the left edge to 16010 at the right one.
  ClearScreen(0);
  ClearDepthBuffer();
  SetFog(true, 0x00FF00, 16000, 16010);
  DrawFloor(0, 0, 0, 16, 16, 10, tex, 2, 1);
  SetFog(false, 0, 0, 1);
  EXPECT_EQ(Pixel(0, 8), 0xFF0000u);
  EXPECT_NEAR(static_cast<int>((Pixel(15, 8) >> 8) & 0xFF), 255, 24);   // nearly all fog
  EXPECT_NEAR(static_cast<int>((Pixel(8, 8) >> 8) & 0xFF), 128, 24);    // half way
  FreeTexture(tex);
}

TEST_F(Graphics3DTest, PerspectiveCameraProjectsKnownPoints) {
  // From 10 in front of the origin, 90 degrees: x / (z + 10) spans -1 … 1.
  SetCameraPerspective(0, 0, -10, 0, 0, 0, 0, 1, 0, 90, 1, 1, 100);
  SetDrawColor(0xFFFFFF);
  Begin3D(static_cast<int>(PrimitiveKind::PointList), -1);
  AddVertex3D(4, 4, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0);    // (0.4, 0.4): pixel (11.2, 4.8)
  AddVertex3D(-4, 0, 10, 0, 0, 0, 0xFFFFFFFF, 0, 0);  // (-0.2, 0): pixel (6.4, 8)
  End3D();
  EXPECT_EQ(Coverage(),
            "\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "...........#....\n"
            "................\n"
            "................\n"
            "......#.........\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n");
}

TEST_F(Graphics3DTest, CullingDropsTrianglesTurningCounterClockwiseOnTheScreen) {
  SetCulling(true);
  auto triangle = [](bool clockwise) {
    Begin3D(static_cast<int>(PrimitiveKind::TriangleList), -1);
    AddVertex3D(2, 2, 0, 0, 0, 0, kRed, 0, 0);
    if (clockwise) {
      AddVertex3D(14, 2, 0, 0, 0, 0, kRed, 0, 0);
      AddVertex3D(2, 14, 0, 0, 0, 0, kRed, 0, 0);
    } else {
      AddVertex3D(2, 14, 0, 0, 0, 0, kRed, 0, 0);
      AddVertex3D(14, 2, 0, 0, 0, 0, kRed, 0, 0);
    }
    End3D();
  };
  triangle(false);
  EXPECT_EQ(Pixel(4, 4), 0u);
  triangle(true);
  EXPECT_EQ(Pixel(4, 4), 0xFF0000u);
  SetCulling(false);
}

TEST_F(Graphics3DTest, HiddenSurfacesKeepTheNearerBlock) {
  SetDrawColor(0x00FF00);
  DrawBlock(2, 2, 5, 14, 14, 8, -1, 1, 1);  // behind the red block's front face, drawn first
  RedBlock();
  EXPECT_EQ(Pixel(8, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(3, 3), 0x00FF00u);
  ClearScreen(0);
  ClearDepthBuffer();
  SetDrawColor(0x00FF00);
  DrawBlock(2, 2, -5, 14, 14, -1, -1, 1, 1);  // in front of the red block
  RedBlock();
  EXPECT_EQ(Pixel(8, 8), 0x00FF00u);
}

TEST_F(Graphics3DTest, RotationTurnsTheD3DWayAndAddedTranslationMovesTheResult) {
  // Z rotation by 90 maps (4, 0) to (0, -4); the translation then moves it to (8, 4).
  SetWorld(RotationZDegrees(90));
  AddWorld(mat::Translation(8, 8, 0));
  Begin3D(static_cast<int>(PrimitiveKind::PointList), -1);
  AddVertex3D(4, 0, 0, 0, 0, 0, kRed, 0, 0);
  End3D();
  EXPECT_EQ(Pixel(8, 4), 0xFF0000u) << Coverage();
  // An axis of no length names no rotation (normalising it would spread NaNs over everything).
  EXPECT_EQ(RotationAxisDegrees(0, 0, 0, 45), mat::Identity());
}

TEST_F(Graphics3DTest, TransformStackHoldsAThousandAndOneEntries) {
  EXPECT_TRUE(TransformStackEmpty());
  EXPECT_FALSE(TransformStackPop());
  EXPECT_FALSE(TransformStackTop());
  EXPECT_FALSE(TransformStackDiscard());
  const glm::mat4 moved = mat::Translation(3, 0, 0);
  SetWorld(moved);
  for (int i = 0; i < 1001; ++i) ASSERT_TRUE(TransformStackPush()) << i;
  EXPECT_FALSE(TransformStackPush());
  SetWorld(mat::Identity());
  EXPECT_TRUE(TransformStackTop());
  EXPECT_EQ(WorldTransform(), moved);
  SetWorld(mat::Identity());
  EXPECT_TRUE(TransformStackPop());
  EXPECT_EQ(WorldTransform(), moved);
  EXPECT_TRUE(TransformStackDiscard());
  TransformStackClear();
  EXPECT_TRUE(TransformStackEmpty());
  SetWorld(mat::Scaling(2, 2, 2));
  EXPECT_FALSE(TransformStackPop());
  EXPECT_EQ(WorldTransform(), mat::Scaling(2, 2, 2));  // an empty pop leaves the world alone
}

TEST_F(Graphics3DTest, BuilderKeepsAtMostOneThousandAndOneVerticesAndDrawsAgain) {
  Begin3D(static_cast<int>(PrimitiveKind::PointList), -1);
  for (int i = 0; i < 1100; ++i) AddVertex3D(1, 1, 0, 0, 0, 0, kRed, 0, 0);
  EXPECT_EQ(Graphics3D().Primitive3DCount, 1001);
  Begin3D(static_cast<int>(PrimitiveKind::TriangleStrip), -1);
  AddVertex3D(1, 1, 0, 0, 0, 0, kRed, 0, 0);
  const int64_t before = GlPrimitive3DCount();
  End3D();  // a strip of one vertex is nothing
  Begin3D(9, -1);
  AddVertex3D(1, 1, 0, 0, 0, 0, kRed, 0, 0);
  End3D();  // no such kind
  EXPECT_EQ(GlPrimitive3DCount(), before);
}

// The vertex lists the round shapes leave in the builder show their step counts.
TEST_F(Graphics3DTest, RoundShapesClampTheirStepsAndBuildTheirBands) {
  struct Case {
    int steps, capVertices;
  };
  for (const Case c : {Case{2, 5}, Case{24, 26}, Case{500, 130}}) {
    DrawCylinder(2, 2, 0, 14, 14, 10, -1, 1, 1, true, c.steps);
    EXPECT_EQ(Graphics3D().Primitive3DCount, c.capVertices) << c.steps;  // the bottom cap came last
  }
  const int64_t before = GlPrimitive3DCount();
  DrawEllipsoid(2, 2, 0, 14, 14, 10, -1, 1, 1, 24);
  EXPECT_EQ(GlPrimitive3DCount() - before, 12);
  EXPECT_EQ(Graphics3D().Primitive3DCount, 50);
  DrawCone(2, 2, 0, 14, 14, 10, -1, 1, 1, false, 8);
  EXPECT_EQ(Graphics3D().Primitive3DKind, static_cast<int>(PrimitiveKind::TriangleStrip));  // no cap
  EXPECT_EQ(Graphics3D().Primitive3DCount, 18);
}

TEST_F(Graphics3DTest, AWallWithoutLengthDrawsNothingAndKeepsTheRepeatSetting) {
  SetTextureRepeat(true);
  const int64_t before = GlPrimitive3DCount();
  DrawWall(5, 5, 0, 5, 5, 10, -1, 1, 1);
  EXPECT_EQ(GlPrimitive3DCount(), before);
  EXPECT_TRUE(Settings().Repeat);
  SetTextureRepeat(false);
}

TEST_F(Graphics3DTest, VertexFunctionsTakeTheDrawingColourOrTheirOwn) {
  test::CallRegistered("draw_set_color", {RValue(255.0)});
  test::CallRegistered("draw_set_alpha", {RValue(0.5)});
  test::CallRegistered("d3d_primitive_begin", {RValue(1.0)});
  test::CallRegistered("d3d_vertex", {RValue(1.0), RValue(2.0), RValue(3.0)});
  test::CallRegistered("d3d_vertex_normal_texture_color",
                       {RValue(1.0), RValue(2.0), RValue(3.0), RValue(0.0), RValue(0.0), RValue(-1.0), RValue(0.25),
                        RValue(0.75), RValue(65280.0), RValue(1.0)});
  const auto& v = Graphics3D().Primitive3DVertices;
  EXPECT_EQ(v[0].color, 0x80FF0000u);
  EXPECT_EQ(v[1].color, 0xFF00FF00u);
  EXPECT_EQ(v[1].nz, -1.0f);
  EXPECT_EQ(v[1].u, 0.25f);
  EXPECT_EQ(v[1].v, 0.75f);
}

}  // namespace
}  // namespace hearth

namespace hearth {
namespace {

// 3D primitives wait in a queue: whatever is drawn or changed after them must not
// overtake them or reach back into them.
TEST_F(Graphics3DTest, QueuedPrimitivesKeepTheirOrderAndTheirState) {
  SetHidden(false);  // the order of drawing alone decides
  RedBlock();
  DrawRectangle(6, 6, 9, 9, false, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00);
  EXPECT_EQ(Pixel(7, 7), 0x00FF00u);  // the 2D rectangle came later
  EXPECT_EQ(Pixel(5, 5), 0xFF0000u);

  SetHidden(true);  // without it the unlit back face would cover the lit front one
  SetTextureRepeat(true);  // shapes then change no state, and their primitives share one queue
  SetLighting(true);
  DefineDirectionalLight(0, 0, 0, 1, 0xFFFFFF);
  EnableLight(0, true);
  SetDrawColor(kGameRed);
  DrawBlock(0, 0, 0, 4, 4, 1, -1, 1, 1);
  EnableLight(0, false);  // too late for the block before
  DrawBlock(12, 12, 0, 16, 16, 1, -1, 1, 1);
  SetWorld(mat::Translation(0, 12, 0));
  SetLighting(false);
  DrawBlock(0, 0, 0, 4, 4, 1, -1, 1, 1);
  EXPECT_EQ(Pixel(1, 1), 0xFF0000u);    // lit by the light of its moment
  EXPECT_EQ(Pixel(13, 13), 0x000000u);  // the light was off
  EXPECT_EQ(Pixel(1, 13), 0xFF0000u);   // unlit, moved by the world of its moment
  EXPECT_EQ(Pixel(13, 1), 0x000000u);
  SetTextureRepeat(false);
}

}  // namespace
}  // namespace hearth
