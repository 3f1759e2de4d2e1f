// Surfaces: ids, the drawing target, drawing them back, alpha and blending inside
// them, copies, pixel reads, saved files and what a device reset does to them.
#include <gtest/gtest.h>

#include "base/bmp_codec.h"
#include "call_builtin.h"
#include "code/error_report.h"
#include "device_fixture.h"
#include "graphics/surface.h"
#include "resources/picture_file.h"

namespace hearth::test {
namespace {

// Colours are kept with blue in the high byte and red in the low byte, so kRed (0x0000FF) reads
// back from Pixel as 0xFF0000 and from Argb as 0xFFFF0000. They are doubles because Call passes
// them as reals.
constexpr double kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF, kWhiteColor = 0xFFFFFF;

class Surfaces : public DeviceTest {
 protected:
  // Every surface is freed before the base teardown, so no surface or surface target is left over
  // after a test.
  void TearDown() override {
    FreeAllSurfaces();
    DeviceTest::TearDown();
  }
  // A w × h surface cleared to a colour, with a red square (0, 0)-(3, 3).
  int Painted(int w, int h, double color) {
    // The target is reset and the colour set back to white before returning, so drawing that comes
    // after Painted reaches the screen in white. The rectangle (0, 0)-(3, 3) with outline 0 fills
    // a 4 × 4 block.
    const int s = CreateSurface(w, h);
    EXPECT_TRUE(SetSurfaceTarget(s));
    Call("draw_clear", {color});
    Call("draw_set_color", {kRed});
    Call("draw_rectangle", {0, 0, 3, 3, 0});
    Call("draw_set_color", {kWhiteColor});
    EXPECT_TRUE(ResetSurfaceTarget());
    return s;
  }
  // Pixels come back as 0xAARRGGBB. 0xDEADBEEF stands for a failed read so that it can never match
  // an expected pixel, such as 0 for transparent black.
  uint32_t Argb(int s, int x, int y) {
    const auto bmp = SurfaceToBitmap(s, x, y, 1, 1);
    return bmp ? bmp->pixels[0] : 0xDEADBEEF;
  }
};

TEST_F(Surfaces, IdsComeBackAndTheTargetFollowsTheTable) {
  const int a = CreateSurface(4, 4), b = CreateSurface(4, 4), c = CreateSurface(4, 4);
  // Ids count up from 0. After b (id 1) is freed, surface_create hands out 1 again.
  EXPECT_EQ(a, 0);
  EXPECT_EQ(c, 2);
  Call("surface_free", {b});
  EXPECT_FALSE(Call("surface_exists", {b}).real);
  EXPECT_EQ(Call("surface_get_width", {b}).real, -1);
  EXPECT_EQ(Call("surface_create", {6, 5}).real, 1);
  EXPECT_EQ(Call("surface_get_width", {1}).real, 6);
  EXPECT_EQ(Call("surface_get_height", {1}).real, 5);
  EXPECT_GE(Call("surface_get_texture", {1}).real, 0);
  EXPECT_EQ(Argb(1, 5, 4), 0u) << "a new surface starts transparent black";

  EXPECT_EQ(Call("surface_reset_target").real, 0) << "no surface is the target";
  EXPECT_EQ(Call("surface_set_target", {a}).real, 1);
  EXPECT_EQ(Call("surface_set_target", {a}).real, 1) << "already the target";
  // An unknown id returns 0 and leaves a as the target, which is why freeing a below changes the
  // target.
  EXPECT_EQ(Call("surface_set_target", {99}).real, 0);
  // Freeing the target makes the screen the target again.
  Call("surface_free", {a});
  // -1 means the screen.
  EXPECT_EQ(CurrentSurfaceTarget(), -1);
  Call("draw_clear", {kBlue});
  EXPECT_EQ(Pixel(kSize - 1, kSize - 1), 0x0000FFu);
}

TEST_F(Surfaces, DrawingGoesIntoTheSurfaceAndComesBack) {
  const int s = Painted(8, 8, kBlue);
  EXPECT_EQ(Coverage().find('#'), std::string::npos) << "nothing reached the screen";
  // The surface placed at (4, 2) puts its red 4 × 4 corner at x 4–7, y 2–5. The blue rest reaches
  // (11, 9), and (12, 10) lies past the 8 × 8 surface.
  Call("draw_surface", {s, 4, 2});
  EXPECT_EQ(Pixel(4, 2), 0xFF0000u);
  EXPECT_EQ(Pixel(7, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(8, 6), 0x0000FFu);
  EXPECT_EQ(Pixel(11, 9), 0x0000FFu);
  EXPECT_EQ(Pixel(12, 10), 0u);
  // Stretched to half size: the red quarter becomes 2 × 2.
  ClearScreen(0);
  // Halving 8 × 8 to 4 × 4 squeezes red pixels 0–3 into 0–1, so (1, 1) is red and (3, 3) is blue.
  // Coverage marks both colours as lit.
  Call("draw_surface_stretched", {s, 0, 0, 4, 4});
  std::string square = "\n";
  for (int y = 0; y < kSize; ++y) square += std::string(y < 4 ? "####" : "....") + std::string(12, '.') + "\n";
  EXPECT_EQ(Coverage(), square);
  EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(Pixel(3, 3), 0x0000FFu);
  ClearScreen(0);
  Call("draw_surface_stretched", {s, 0, 0, 0, 4});
  EXPECT_EQ(Coverage().find('#'), std::string::npos) << "a width of 0 draws nothing";
  // A part, and the general form with a tint.
  Call("draw_surface_part", {s, 2, 2, 4, 4, 10, 10});
  EXPECT_EQ(Pixel(11, 11), 0xFF0000u);
  EXPECT_EQ(Pixel(12, 12), 0x0000FFu);
  EXPECT_EQ(Pixel(9, 9), 0u);
  ClearScreen(0);
  // The four corner tints are all yellow (red plus green here), and the tint multiplies each
  // pixel: red keeps its red, and blue has nothing left.
  Call("draw_surface_general", {s, 0, 0, 8, 8, 0, 0, 1, 1, 0, kYellow, kYellow, kYellow, kYellow, 1});
  EXPECT_EQ(Pixel(1, 1), 0xFF0000u) << "red tinted yellow stays red";
  EXPECT_EQ(Pixel(6, 6), 0u) << "blue tinted yellow is black";
}

TEST_F(Surfaces, ViewsAndProjectionsFollowTheTarget) {
  // A view's projection while the screen is the target ...
  SetViewport(8, 8, 8, 8);
  SetViewProjection(100, 100, 8, 8, 0);
  const int s = CreateSurface(4, 4);
  SetSurfaceTarget(s);
  // ... is replaced by the surface's own pixels while it is the target.
  Call("draw_clear", {0});
  Call("draw_set_color", {kRed});
  Call("draw_point", {2, 1});
  EXPECT_EQ(Argb(s, 2, 1), 0xFFFF0000u);
  // Back on the screen, drawing covers the whole region, not the view.
  ResetSurfaceTarget();
  Call("draw_point", {1, 1});
  EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
}

TEST_F(Surfaces, AlphaAndBlendingInsideASurface) {
  const int s = CreateSurface(4, 4);
  SetSurfaceTarget(s);
  // Clearing with alpha 0 stores the blue with zero alpha instead of dropping the colour.
  Call("draw_clear_alpha", {kBlue, 0});
  EXPECT_EQ(Argb(s, 0, 0), 0x000000FFu) << "the clear keeps its alpha";
  // A translucent point over transparent blue: colour and alpha both blend.
  Call("draw_set_alpha", {0.5});
  Call("draw_set_color", {kRed});
  Call("draw_point", {1, 1});
  const uint32_t p = Argb(s, 1, 1);
  // Red at alpha 0.5 over blue at alpha 0 gives colour 0.5·red + 0.5·blue, so R ≈ 128 and B ≈ 127.
  // Alpha becomes 0.5·0.5 + 0·0.5 = 0.25, about 64.
  EXPECT_NEAR(static_cast<int>(p >> 24), 64, 2);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 2);
  // Additive blending adds to what is there.
  Call("draw_set_alpha", {1});
  // The clear makes red 0x40 at full alpha. The additive point adds another 0x40, giving red 0x80.
  Call("draw_clear_alpha", {0x000040, 1});
  Call("draw_set_blend_mode", {1});
  Call("draw_set_color", {0x000040});
  Call("draw_point", {2, 2});
  // Blend mode 0 is set back so later drawing is not additive.
  Call("draw_set_blend_mode", {0});
  EXPECT_EQ(Argb(s, 2, 2) & 0xFFFFFF, 0x800000u);
  ResetSurfaceTarget();
  // Drawn onto the screen, the surface's alpha decides how much shows.
  ClearScreen(0);
  Call("draw_surface", {s, 0, 0});
  // Surface pixel (0, 0) holds red 0x40 at full alpha, so the screen shows 0x40 red.
  EXPECT_NEAR(static_cast<int>(Pixel(0, 0) >> 16), 0x40, 1);
}

TEST_F(Surfaces, PixelsAreReadFromTheSurface) {
  const int s = Painted(8, 8, kBlue);
  EXPECT_EQ(Call("surface_getpixel", {s, 1, 1}).real, kRed);
  EXPECT_EQ(Call("surface_getpixel", {s, 7, 7}).real, kBlue);
  // A negative x clamps to column 0: row 6 there is blue and row 1 red. Only x or y of 8 or more
  // reads as outside and gives 0.
  EXPECT_EQ(Call("surface_getpixel", {s, -5, 6}).real, kBlue) << "column 0";
  EXPECT_EQ(Call("surface_getpixel", {s, -5, 1}).real, kRed);
  EXPECT_EQ(Call("surface_getpixel", {s, 8, 1}).real, 0) << "outside";
  EXPECT_EQ(Call("surface_getpixel", {s, 1, 8}).real, 0);
}

TEST_F(Surfaces, CopiesAreExactAndClippedToBothSurfaces) {
  const int src = Painted(8, 8, kBlue);
  const int dst = CreateSurface(8, 8);
  SetSurfaceTarget(dst);
  // The destination starts as transparent black, so anything the copy misses reads 0.
  Call("draw_clear_alpha", {0, 0});
  ResetSurfaceTarget();
  // A source starting 10 columns to the left: its column 0 lands at x + 10 = 2, and
  // the copy is 10 columns narrower (4 instead of 14).
  Call("surface_copy_part", {dst, -8, 0, src, -10, 0, 14, 8});
  // Columns 1 and 6 fall just outside the copied span 2–5 and keep their transparent black.
  EXPECT_EQ(Argb(dst, 1, 0), 0x00000000u);
  EXPECT_EQ(Argb(dst, 2, 0), 0xFFFF0000u);
  EXPECT_EQ(Argb(dst, 5, 0), 0xFFFF0000u);
  EXPECT_EQ(Argb(dst, 6, 0), 0x00000000u);
  // A whole copy overwrites, alpha included, without blending.
  SetSurfaceTarget(src);
  // An alpha of 0.25 is stored as about 64 (0.25 × 255).
  Call("draw_clear_alpha", {kYellow, 0.25});
  ResetSurfaceTarget();
  // Placed at (4, 4), the 8 × 8 source is clipped to the 4 × 4 that fits, covering x and y 4–7.
  Call("surface_copy", {dst, 4, 4, src});
  EXPECT_EQ(Argb(dst, 4, 4) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_NEAR(static_cast<int>(Argb(dst, 7, 7) >> 24), 64, 1);
  EXPECT_EQ(Argb(dst, 2, 0), 0xFFFF0000u) << "outside the copy nothing changed";
}

TEST_F(Surfaces, SavedFilesReadBack) {
  TempDir dir;
  const int s = Painted(8, 6, kBlue);
  SetSurfaceTarget(s);
  Call("draw_set_alpha", {0.5});
  Call("draw_set_color", {kWhiteColor});
  Call("draw_point", {7, 5});
  ResetSurfaceTarget();
  const struct {
    const char* name;
  } files[] = {{"whole.bmp"}, {"whole.PNG"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    Call("surface_save", {s, (dir / f.name).string()});
    const auto bmp = ReadPictureFile(dir / f.name);
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->width, 8);
    ASSERT_EQ(bmp->height, 6);
    // Pixel 4 is (4, 0), just right of the red square, so it is blue. Index 8 × 6 − 1 = 47 is (7,
    // 5), where the half-alpha white point was drawn.
    EXPECT_EQ(bmp->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(bmp->pixels[4], 0xFF0000FFu);
    EXPECT_EQ(bmp->pixels[8 * 6 - 1] >> 24, Argb(s, 7, 5) >> 24) << "alpha is kept";
  }
  EXPECT_EQ(ReadFile(dir / "whole.PNG")[1], 'P');
  EXPECT_EQ(ReadFile(dir / "whole.bmp")[0], 'B');
  // A part is cut to the surface.
  Call("surface_save_part", {s, (dir / "part.bmp").string(), 2, 2, 100, 100});
  const auto part = ReadPictureFile(dir / "part.bmp");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->width, 6);
  EXPECT_EQ(part->height, 4);
  EXPECT_EQ(part->pixels[0], 0xFFFF0000u);
  EXPECT_EQ(part->pixels[2], 0xFF0000FFu);
}

TEST_F(Surfaces, MissingSurfacesAreReported) {
  const int s = CreateSurface(4, 4);
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"draw_surface", {7, 0, 0}, "Trying to use non-existing surface."},
      {"draw_surface_tiled_ext", {-1, 0, 0, 1, 1, 0, 1}, "Trying to use non-existing surface."},
      {"surface_getpixel", {7, 0, 0}, "Trying to use non-existing surface."},
      {"surface_copy", {s, 0, 0, 7}, "Trying to use non-existing surface."},
      {"surface_copy", {7, 0, 0, s}, "Trying to use non-existing surface."},
      {"surface_save", {7, "x.bmp"}, "Trying to use non-existing surface."},
      {"surface_save", {s, ""}, "Trying to save surface to empty image file name."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    // Clearing the error state before each call means the last message checked comes from that
    // call alone.
    GetErrorState() = {};
    EXPECT_EQ(Call(c.function, c.args).real, 0);
    EXPECT_TRUE(GetErrorState().last.ends_with(c.message)) << GetErrorState().last;
  }
  GetErrorState() = {};
  // Freeing or targeting a missing id returns quietly, unlike the calls above.
  Call("surface_free", {7});
  Call("surface_set_target", {7});
  EXPECT_FALSE(GetErrorState().occurred) << "these report nothing";
}

TEST_F(Surfaces, ADeviceResetEndsEverySurface) {
  const int s = Painted(4, 4, kBlue);
  SetSurfaceTarget(s);
  // The reset drops the surface even while it is the target, and puts the screen back as the
  // target.
  ASSERT_TRUE(ResetDevice());
  EXPECT_FALSE(SurfaceExists(s));
  EXPECT_EQ(CurrentSurfaceTarget(), -1);
  // The region, viewport and projection are set again before the screen is checked.
  SetDeviceRegion(kSize, kSize);
  SetViewport(0, 0, kSize, kSize);
  SetViewProjection(0, 0, kSize, kSize, 0);
  ClearScreen(kBlue);
  EXPECT_EQ(Pixel(0, 0), 0x0000FFu) << "drawing reaches the screen again";
  // With every surface gone, id 0 is handed out again.
  EXPECT_EQ(CreateSurface(4, 4), 0);
}

TEST_F(Surfaces, FullScreenTogglesKeepSurfacesAndTheirPictures) {
  const int s = Painted(8, 8, kBlue);
  // Unlike a device reset, toggling full screen on and off keeps the surface and its pixels.
  SetFullScreen(true);
  SetFullScreen(false);
  ASSERT_TRUE(SurfaceExists(s));
  EXPECT_EQ(Argb(s, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Argb(s, 7, 7), 0xFF0000FFu);
}

}  // namespace
}  // namespace hearth::test
