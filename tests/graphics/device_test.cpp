// Render settings, presentation onto the window, screen grabs and batching.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "call_builtin.h"
#include "code/error_report.h"
#include "device_fixture.h"
#include "graphics/screenshot.h"
#include "graphics/texture.h"
#include "graphics/textured_quads.h"
#include "platform/gl_device.h"
#include "base/bmp_codec.h"
#include "test_support.h"

namespace hearth::test {
namespace {

class DeviceBehaviour : public DeviceTest {};

// Each expected value is one channel of 0x40 drawn over 0x20. Add gives 0x60. Max gives 0x40 +
// 0x20·191/255 ≈ 87. Subtract gives 0x20·191/255 ≈ 23. The ext pair (9, 1) gives 0x40·0x20/255 ≈
// 8.
TEST_F(DeviceBehaviour, BlendModes) {
  const struct {
    const char* name;
    std::function<void()> set;
    uint32_t expected;  // 0x404040 drawn over 0x202020 at alpha 1 (per channel)
  } cases[] = {
      {"normal", [] { Call("draw_set_blend_mode", {0}); }, 0x40},
      {"add", [] { Call("draw_set_blend_mode", {1}); }, 0x60},
      {"max", [] { Call("draw_set_blend_mode", {2}); }, 0x40 + 0x20 * (255 - 0x40) / 255},
      {"subtract", [] { Call("draw_set_blend_mode", {3}); }, 0x20 * (255 - 0x40) / 255},
      {"ext: one, one", [] { Call("draw_set_blend_mode_ext", {2, 2}); }, 0x60},
      {"ext: dest colour, zero", [] { Call("draw_set_blend_mode_ext", {9, 1}); }, 0x40 * 0x20 / 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from normal blending, so the mode of one case cannot carry into the next
    // case's clear or set-up.
    Call("draw_set_blend_mode", {0});
    ClearScreen(0x202020);
    c.set();
    Call("draw_set_color", {0x404040});
    Call("draw_rectangle", {0, 0, 3, 3, 0});
    // The grey has equal channels, so checking the low byte is enough; the tolerance of 1 absorbs
    // rounding in the blend.
    EXPECT_NEAR(static_cast<int>(Pixel(1, 1) & 0xFF), static_cast<int>(c.expected), 1);
  }
  // Normal blending is restored for the tests that follow.
  Call("draw_set_blend_mode", {0});
}

// A black-and-white 2×1 texture is stretched to eight pixels. Without interpolation it shows only
// the two source colours; with interpolation there are greys between them. Either way the two ends
// stay pure black and white.
TEST_F(DeviceBehaviour, InterpolationSmoothsOnlyWhenOn) {
  const uint32_t px[2] = {0xFF000000, 0xFFFFFFFF};
  const int id = TextureFromPixels(2, 1, px);
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    Call("texture_set_interpolation", {on ? 1 : 0});
    ClearScreen(0x0000FF);
    DrawTextureExt(id, 0xFFFFFF, 0, 0, 0, 0, 4, 1, 0, 1);  // 8 pixels wide
    std::vector<int> greys;
    for (int x = 0; x < 8; ++x) greys.push_back(static_cast<int>(Pixel(x, 0) & 0xFF));
    const bool hasMiddle = std::any_of(greys.begin(), greys.end(), [](int g) { return g > 20 && g < 235; });
    EXPECT_EQ(hasMiddle, on);
    EXPECT_EQ(greys[0], 0);
    EXPECT_EQ(greys[7], 255);
  }
}

// With texture blending on, white is multiplied by colour 0x0000FF, which is red and reads back as
// 0xFF0000. With blending off, the colour is ignored and the texel stays white.
TEST_F(DeviceBehaviour, TextureBlendingOffIgnoresTheColour) {
  const uint32_t white = 0xFFFFFFFF;
  const int id = TextureFromPixels(1, 1, &white);
  DrawTextureExt(id, 0x0000FF, 0, 0, 0, 0, 1, 1, 0, 1);
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  Call("texture_set_blending", {0});
  DrawTextureExt(id, 0x0000FF, 0, 0, 1, 0, 1, 1, 0, 1);
  EXPECT_EQ(Pixel(1, 0), 0xFFFFFFu);
}

// A 16×16 region is shown in a 64×48 window. Scale 0 stretches it over the whole window. Scale -1
// fits it to 48×48, centred at x = 8. Scales 2 and 1 centre 32×32 and 16×16 squares. The window
// colour fills the strips left over.
TEST_F(DeviceBehaviour, RegionIsShownInTheDrawingRectangle) {
  Window().RegionWidth = kSize;
  Window().RegionHeight = kSize;
  SetWindowColor(0x0000FF);  // red strips
  SetWindowRectangle(50, 50, 64, 48);
  ASSERT_EQ(WindowWidth(), 64);
  ASSERT_EQ(WindowHeight(), 48);
  ClearScreen(0xFFFFFF);
  Call("draw_set_color", {0});
  // A black point at the region's origin marks where the region's first pixel lands in the window;
  // the far corner stays white.
  Call("draw_point", {0, 0});
  const struct {
    double scale;
    PixelRect rect;
  } cases[] = {{0, {0, 0, 64, 48}}, {-1, {8, 0, 48, 48}}, {2, {16, 8, 32, 32}}, {1, {24, 16, 16, 16}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    Window().RegionScale = c.scale;
    EXPECT_EQ(DrawRect(), c.rect);
    const auto shown = GrabWindow();
    ASSERT_TRUE(shown);
    auto at = [&](int x, int y) { return shown->pixels[y * shown->width + x] & 0xFFFFFF; };
    const PixelRect r = c.rect;
    EXPECT_EQ(at(r.x, r.y), 0x000000u);  // the region's first pixel, scaled
    EXPECT_EQ(at(r.x + r.w - 1, r.y + r.h - 1), 0xFFFFFFu);
    // A strip exists only on a side where the rectangle does not touch the window's edge.
    if (r.x > 0) {
      EXPECT_EQ(at(r.x - 1, r.y), 0xFF0000u);
    }
    if (r.y > 0) {
      EXPECT_EQ(at(r.x, r.y - 1), 0xFF0000u);
    }
  }
  // Scale 1 is put back so that later tests see the window unchanged.
  Window().RegionScale = 1;
}

TEST_F(DeviceBehaviour, DrawRectangleKeepsAspect) {
  // Fitting 640×480 into 800×800 scales it by 1.25 to 800×600, which leaves 100 above. At scale 1
  // in a 100×100 window the offsets are (100−640)/2 = −270 and (100−480)/2 = −190.
  EXPECT_EQ(ComputeDrawRect(800, 800, 640, 480, -1), (PixelRect{0, 100, 800, 600}));
  EXPECT_EQ(ComputeDrawRect(800, 800, 640, 480, 0), (PixelRect{0, 0, 800, 800}));
  EXPECT_EQ(ComputeDrawRect(100, 100, 640, 480, 1), (PixelRect{-270, -190, 640, 480}));
}

TEST_F(DeviceBehaviour, ScreenGrabsAndPixels) {
  Call("draw_set_color", {0x123456});
  Call("draw_point", {3, 4});
  EXPECT_EQ(Call("draw_getpixel", {3, 4}).real, 0x123456);
  // Reads outside the region return 0 instead of failing.
  EXPECT_EQ(Call("draw_getpixel", {-1, 4}).real, 0);
  EXPECT_EQ(Call("draw_getpixel", {3, kSize}).real, 0);
  // x = −5 is moved to 0 and keeps its width of 10, while the height is cut to 16 − 2 = 14.
  auto part = GrabScreen(-5, 2, 10, 100);  // moved onto the region, then cut to it
  ASSERT_TRUE(part);
  EXPECT_EQ(part->width, 10);
  EXPECT_EQ(part->height, kSize - 2);
  // A grab that starts on the region's right edge has nothing to return.
  EXPECT_FALSE(GrabScreen(kSize, 0, 4, 4));
}

TEST_F(DeviceBehaviour, ScreenFilesAndScreenshots) {
  TempDir dir;
  Call("draw_set_color", {0x0000FF});
  Call("draw_rectangle", {0, 0, 1, 1, 0});
  const std::string bmpFile = (dir / "shot.bmp").string();
  Call("screen_save_part", {bmpFile, 0, 0, 4, 3});
  const auto bytes = ReadFile(bmpFile);
  const auto bmp = DecodeBmp(bytes.data(), bytes.size());
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->width, 4);
  EXPECT_EQ(bmp->height, 3);
  EXPECT_EQ(bmp->pixels[0] & 0xFFFFFF, 0xFF0000u);
  // The rectangle covers pixels 0 and 1 of the top row, so pixel 2 keeps the black of the clear.
  EXPECT_EQ(bmp->pixels[2] & 0xFFFFFF, 0u);

  GetErrorState() = {};
  Call("screen_save", {""});
  EXPECT_TRUE(GetErrorState().last.ends_with("Trying to save screen to empty image file name."));

  std::vector<std::string> bad;
  const std::string png = (dir / "step2.png").string();
  // Only "2:" with a file survives: "x:y" has no number, step 0 is refused and "3:" has no file,
  // which gives three bad entries.
  SetScreenshotRequests({"2:" + png, "x:y", "0:zero.png", "3:"}, &bad);
  EXPECT_EQ(bad.size(), 3u);
  // Step 1 matches no request, so nothing is written until step 2.
  SaveRequestedScreenshots(1);
  EXPECT_FALSE(std::filesystem::exists(png));
  SaveRequestedScreenshots(2);
  int w = 0, h = 0, n = 0;
  // Asking stbi_load for 3 channels gives packed RGB bytes, so pixel 2 starts at byte 6.
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(h, kSize);
  EXPECT_EQ(data[0], 255);  // red
  EXPECT_EQ(data[1], 0);
  EXPECT_EQ(data[3 * 2], 0);  // pixel 2 is outside the rectangle
  stbi_image_free(data);
  // The requests are cleared so that later tests save no screenshots.
  SetScreenshotRequests({});

  // Numbered screenshots go to the current directory, so the test moves there and moves back
  // afterwards. An existing screenshot100.bmp makes the next number 101.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  WriteFile(dir / "screenshot100.bmp", {1});
  EXPECT_EQ(SaveNumberedScreenshot(), "screenshot101.bmp");
  EXPECT_TRUE(std::filesystem::exists(dir / "screenshot101.bmp"));
  std::filesystem::current_path(cwd);
}

TEST_F(DeviceBehaviour, CullingDropsCounterClockwiseTriangles) {
  Call("draw_set_color", {0xFFFFFF});
  SetCulling(true);
  // Screen y grows downward, so these points run counter-clockwise as seen; with culling on, the
  // triangle leaves every pixel black.
  Call("draw_triangle", {1, 1, 1, 9, 9, 1, 0});  // counter-clockwise on the screen
  EXPECT_EQ(Coverage().find('#'), std::string::npos);
  Call("draw_triangle", {1, 1, 9, 1, 1, 9, 0});  // clockwise
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
  SetCulling(false);
  ClearScreen(0);
  Call("draw_triangle", {1, 1, 1, 9, 9, 1, 0});
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
}

// With depth testing on, the red square at depth 100 hides the green one drawn later at 200 where
// they overlap: (5, 5) stays red, while (9, 9) lies only in the green square.
TEST_F(DeviceBehaviour, HiddenSurfacesIn3DMode) {
  Set3DMode(true);
  SetPerspective(false);
  SetViewport(0, 0, kSize, kSize);
  SetViewProjection(0, 0, kSize, kSize, 0);
  ClearScreen(0);
  ClearDepthBuffer();
  SetDrawDepth(100);
  Call("draw_set_color", {0x0000FF});
  Call("draw_rectangle", {0, 0, 7, 7, 0});
  SetDrawDepth(200);  // farther: hidden behind the first
  Call("draw_set_color", {0x00FF00});
  Call("draw_rectangle", {4, 4, 11, 11, 0});
  EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(9, 9), 0x00FF00u);
  Set3DMode(false);
  SetDrawDepth(100);
  // Outside 3D mode the depth that was set is stored as 0.
  EXPECT_EQ(Draw().DrawDepth, 0);  // outside 3D mode every vertex lies at depth 0
}

// Runs the program itself: a step that is not a number is a usage error, exit code 2, with a
// message saying what the option needs.
TEST(ScreenshotOption, MalformedRequestsAreUsageErrors) {
  const RunResult r = RunProgramCapture(HearthExecutable(), {"--screenshot", "first:a.png", "game.gm"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--screenshot needs N:FILE"), std::string::npos) << r.err;
}

TEST_F(DeviceBehaviour, ConsecutiveQuadsGoInOneDrawCall) {
  const uint32_t px = 0xFFFFFFFF;
  const int a = TextureFromPixels(1, 1, &px), b = TextureFromPixels(1, 1, &px);
  // Pending quads are flushed first so that they are not counted with the quads below.
  GlFlush();
  GlResetDrawCallCount();
  for (int i = 0; i < 200; ++i) DrawTextureExt(a, 0xFFFFFF, 0, 0, i % 16, i / 16, 1, 1, 0, 1);
  GlFlush();
  EXPECT_EQ(GlDrawCallCount(), 1);
  GlResetDrawCallCount();
  // Alternating textures breaks every batch, so each of the 10 quads is a draw call of its own.
  for (int i = 0; i < 10; ++i) DrawTextureAt(i % 2 ? a : b, i, 0);
  GlFlush();
  EXPECT_EQ(GlDrawCallCount(), 10);
  // A state change between quads splits the batch; the same state again does not.
  GlResetDrawCallCount();
  DrawTextureAt(a, 0, 0);
  Call("draw_set_blend_mode", {1});
  DrawTextureAt(a, 1, 0);
  // Setting the same mode again leaves the batch open, so the three quads take two calls.
  Call("draw_set_blend_mode", {1});
  DrawTextureAt(a, 2, 0);
  GlFlush();
  EXPECT_EQ(GlDrawCallCount(), 2);
}

TEST_F(DeviceBehaviour, PrimitiveBuilderAndHealthBar) {
  Call("draw_set_color", {0xFFFFFF});
  Call("draw_primitive_begin", {3});
  Call("draw_vertex", {1, 1});
  Call("draw_primitive_end");  // a strip of one vertex is no line
  EXPECT_EQ(Coverage().find('#'), std::string::npos);
  // Of 1100 vertices only 1001 are kept. These already cover all 256 positions (i % 16, (i / 16) %
  // 16), so every pixel is covered.
  Call("draw_primitive_begin", {1});
  for (int i = 0; i < 1100; ++i) Call("draw_vertex", {i % 16, (i / 16) % 16});
  EXPECT_EQ(Draw().PrimitiveCount, 1001);
  Call("draw_primitive_end");
  ClearScreen(0);
  Call("draw_primitive_end");  // the vertices are kept: a second end draws again
  EXPECT_EQ(Coverage().find('.'), std::string::npos);

  ClearScreen(0);
  // Full bar above 100, in the max colour; nothing of the fill below 0.
  Call("draw_healthbar", {0, 0, 9, 3, 150, 0x00FF00, 0x0000FF, 0xFF0000, 0, 0, 0});
  EXPECT_EQ(Pixel(9, 3), 0x0000FFu);
  ClearScreen(0);
  // At −5 no fill is drawn; the last two arguments show the green back and its black border.
  Call("draw_healthbar", {0, 0, 9, 3, -5, 0x00FF00, 0x0000FF, 0xFF0000, 0, 1, 1});
  EXPECT_EQ(Pixel(5, 1), 0x00FF00u);  // the back
  EXPECT_EQ(Pixel(5, 0), 0x000000u);  // its border
}

}  // namespace
}  // namespace hearth::test
