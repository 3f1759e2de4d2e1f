/*
 * Tests CBitmap32, a 32-bit image with alpha. It covers building from 24-bit, 32-bit and picture
 * sources with optional colour keying, and then alpha edge smoothing, opaque bounds, cropping,
 * solid colours, nearest-neighbour resizing, alpha masks, colour merging and each gradient kind.
 * It also checks the image record format that WriteImageRecord writes and ReadImageRecord reads
 * back. Pictures come from PictureFrom, where '.' is the green key colour; when keying is on, the
 * bottom-left pixel supplies the key. Alphas flattens the alpha values row by row so that a whole
 * image can be compared against one vector.
 */
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "resources/bitmap32.h"

namespace hearth {
namespace {

using test::PictureFrom;

// Row-major order, so entry y * width + x matches the layout of the expected vectors.
std::vector<int> Alphas(const CBitmap32& b) {
  std::vector<int> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.Alpha(x, y));
  return out;
}

TEST(Bitmap32, ColorKeyUsesBottomLeftPixelAndBleedsNeighbourColours) {
  // Key is the bottom-left colour (green); the transparent pixels take the colour of
  // their first opaque neighbour: left, right, above, below.
  const CBitmap32 b = CBitmap32::FromBitmap24(PictureFrom({"#..", ".b.", "..."}), false, true);
  // Only '#' at (0, 0) and 'b' at (1, 1) differ from the key, so only entries 0 and 4 stay opaque.
  EXPECT_EQ(Alphas(b), (std::vector<int>{255, 0, 0, 0, 255, 0, 0, 0, 0}));
  EXPECT_EQ(b.Pixel(1, 0) & 0xFFFFFF, 0xFF0000u);  // left neighbour red
  EXPECT_EQ(b.Pixel(0, 1) & 0xFFFFFF, 0x0000FFu);  // no left neighbour; right is blue
  EXPECT_EQ(b.Pixel(1, 2) & 0xFFFFFF, 0x0000FFu);  // above
  EXPECT_EQ(b.Pixel(2, 2) & 0xFFFFFF, 0x00FF00u);  // no opaque neighbour: unchanged
}

TEST(Bitmap32, WithoutTransparencyEveryPixelIsOpaque) {
  // With transparency off, both the key green and the alpha-0 ' ' pixels come out at 255.
  const CBitmap32 b = CBitmap32::FromBitmap24(PictureFrom({"  ", ".."}), true, false);
  EXPECT_EQ(Alphas(b), (std::vector<int>(4, 255)));
}

TEST(Bitmap32, SmoothEdgesAroundATransparentCentre) {
  CBitmap32 b = CBitmap32::FromBitmap32(PictureFrom({"###", "# #", "###"}), false, false);
  b.SmoothAlphaEdges();
  // Each opaque pixel touches the transparent centre exactly once, counting diagonals: 255 - 32 =
  // 223.
  EXPECT_EQ(Alphas(b), (std::vector<int>{223, 223, 223, 223, 0, 223, 223, 223, 223}));
}

TEST(Bitmap32, SmoothEdgesCountsEachTransparentNeighbour) {
  // The middle pixel of the top row has two transparent neighbours: 255 - 64.
  CBitmap32 b = CBitmap32::FromBitmap32(PictureFrom({" # ", "###"}), false, false);
  b.SmoothAlphaEdges();
  EXPECT_EQ(b.Alpha(1, 0), 191);
  // (1, 1) touches the transparent (0, 0) and (2, 0) only diagonally, so diagonal neighbours count
  // too.
  EXPECT_EQ(b.Alpha(1, 1), 191);
  // (0, 1) has one transparent neighbour, (0, 0); positions beyond the border are not counted.
  EXPECT_EQ(b.Alpha(0, 1), 223);
}

TEST(Bitmap32, OpaqueBounds) {
  const CBitmap32 none = CBitmap32::FromBitmap32(PictureFrom({"    ", "    ", "    "}), false, false);
  const OpaqueRect empty = none.OpaqueBounds();
  // With no opaque pixel, the rectangle comes out inverted: left and top are width - 1 = 3 and
  // height - 1 = 2, while right and bottom are 0.
  EXPECT_EQ((std::array{empty.left, empty.top, empty.right, empty.bottom}), (std::array{3, 2, 0, 0}));
  const CBitmap32 some = CBitmap32::FromBitmap32(PictureFrom({"    ", "  # ", " #  "}), false, false);
  const OpaqueRect r = some.OpaqueBounds();
  // Opaque pixels at (2, 1) and (1, 2) give the inclusive box 1..2 by 1..2.
  EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}), (std::array{1, 1, 2, 2}));
  const OpaqueRect nothing = CBitmap32().OpaqueBounds();
  // A default bitmap has no pixels and gives all zeros instead of the inverted form.
  EXPECT_EQ((std::array{nothing.left, nothing.top, nothing.right, nothing.bottom}), (std::array{0, 0, 0, 0}));
}

TEST(Bitmap32, PartMustLieInsideTheSource) {
  const CBitmap32 src = CBitmap32::FromBitmap24(PictureFrom({"#b.", "b#.", "..."}), false, false);
  // The 2x2 block at x 1 has 'b' at its top left and '#' below that.
  const CBitmap32 inside = CBitmap32::Part(src, 1, 0, 2, 2);
  ASSERT_TRUE(inside.Exists());
  EXPECT_EQ(inside.Pixel(0, 0), test::kBlue);
  EXPECT_EQ(inside.Pixel(0, 1), test::kRed);
  // Width 2 from x 2 would need column 3, and height 3 from y 1 would need row 3; either overflow
  // gives an image that does not exist, not a clipped one.
  EXPECT_FALSE(CBitmap32::Part(src, 2, 0, 2, 1).Exists());
  EXPECT_FALSE(CBitmap32::Part(src, 0, 1, 1, 3).Exists());
}

TEST(Bitmap32, SolidColorHasAtLeastOnePixelEachWay) {
  const CBitmap32 b = CBitmap32::SolidColor(0, -3, 0x0000FF);  // red in 0xBBGGRR
  EXPECT_EQ(b.Width(), 1);
  EXPECT_EQ(b.Height(), 1);
  EXPECT_EQ(b.Pixel(0, 0), test::kRed);
}

TEST(Bitmap32, ResizeIsNearestNeighbour) {
  CBitmap32 b = CBitmap32::FromBitmap24(PictureFrom({"#b"}), false, false);
  // Doubling a 2x1 image repeats each column twice across and each row twice down.
  b.Resize(4, 2);
  ASSERT_EQ(b.Width(), 4);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(b.Pixel(0, y), test::kRed);
    EXPECT_EQ(b.Pixel(1, y), test::kRed);
    EXPECT_EQ(b.Pixel(2, y), test::kBlue);
    EXPECT_EQ(b.Pixel(3, y), test::kBlue);
  }
  // Shrinking from 4 to 3 columns samples source columns floor(x * 4 / 3) = 0, 1, 2, which are
  // red, red and blue.
  b.Resize(3, 1);
  EXPECT_EQ(b.Pixel(1, 0), test::kRed);  // floor(1 * 4 / 3) = 1
  EXPECT_EQ(b.Pixel(2, 0), test::kBlue);
}

TEST(Bitmap32, SetAlphaFromTakesTheSmallerOfAlphaAndGreyLevel) {
  CBitmap32 b = CBitmap32::SolidColor(2, 1, 0x123456);
  const CBitmap32 mask = CBitmap32::FromBitmap24(RawBitmap{3, 1, {0xFF303030u, 0xFFFFFFFFu, 0xFF000000u}}, false, false);
  b.SetAlphaFrom(mask);
  // Alpha is min(255, 0x30) = 0x30, taken from the grey level of the first mask pixel.
  EXPECT_EQ(b.Alpha(0, 0), 0x30);
  // The white mask pixel gives min(255, 255) = 255.
  EXPECT_EQ(b.Alpha(1, 0), 255);
  // Only alpha changes; the colour channels stay as SolidColor made them.
  EXPECT_EQ(b.Pixel(0, 0) & 0xFFFFFF, PixelFromColor(0x123456) & 0xFFFFFF);
}

TEST(Bitmap32, MergeColorsRoundsHalvesToEven) {
  EXPECT_EQ(MergeColors(0x000000, 0xFFFFFF, 0.5), 0x808080u);  // 127.5 -> 128
  EXPECT_EQ(MergeColors(0x000000, 0x030303, 0.5), 0x020202u);  // 1.5 -> 2
  EXPECT_EQ(MergeColors(0x000000, 0x050505, 0.5), 0x020202u);  // 2.5 -> 2
  // An amount of 0 returns the first colour unchanged.
  EXPECT_EQ(MergeColors(0x0000FF, 0xFF0000, 0.0), 0x0000FFu);
}

// The low byte of the pixel; in these grey gradients every colour channel holds the same value.
int Channel(const CBitmap32& b, int x, int y) { return static_cast<int>(b.Pixel(x, y) & 0xFF); }

TEST(Bitmap32, Gradients) {
  const CBitmap32 h = CBitmap32::GradientImage(4, 2, 0x000000, 0xFFFFFF, 0);
  // Kind 0 over width 4 steps 255 / 4 per column: 0, 63.75, 127.5 and 191.25 round to 0, 64, 128
  // and 191.
  EXPECT_EQ((std::array{Channel(h, 0, 1), Channel(h, 1, 1), Channel(h, 2, 1), Channel(h, 3, 1)}),
            (std::array{0, 64, 128, 191}));
  EXPECT_EQ(h.Alpha(3, 1), 255);

  // Kind 1 takes the same steps down the rows.
  const CBitmap32 v = CBitmap32::GradientImage(1, 4, 0x000000, 0xFFFFFF, 1);
  EXPECT_EQ((std::array{Channel(v, 0, 0), Channel(v, 0, 1), Channel(v, 0, 3)}), (std::array{0, 64, 191}));

  // Rectangle: colour 1 on the border, colour 2 in the centre.
  const CBitmap32 r = CBitmap32::GradientImage(5, 5, 0x000000, 0xFFFFFF, 2);
  EXPECT_EQ(Channel(r, 0, 0), 0);
  // The ring one pixel in from the border of a 5x5 image lies halfway between the two colours.
  EXPECT_EQ(Channel(r, 1, 1), 128);
  EXPECT_EQ(Channel(r, 2, 2), 255);

  // Double horizontal on width 5: columns 0..2 and their mirrors 5 (outside), 4, 3.
  const CBitmap32 d = CBitmap32::GradientImage(5, 1, 0x000000, 0xFFFFFF, 4);
  EXPECT_EQ((std::array{Channel(d, 0, 0), Channel(d, 1, 0), Channel(d, 2, 0), Channel(d, 3, 0), Channel(d, 4, 0)}),
            (std::array{0, 128, 255, 255, 128}));

  const CBitmap32 e = CBitmap32::GradientImage(9, 9, 0x000000, 0xFFFFFF, 3);
  EXPECT_EQ(Channel(e, 0, 0), 0);  // corner outside every ellipse keeps colour 1
  EXPECT_EQ(Channel(e, 4, 4), 255);

  EXPECT_EQ(Channel(CBitmap32::GradientImage(3, 3, 0xFFFFFF, 0xFFFFFF, 9), 1, 1), 0);  // unknown kind: black
}

TEST(Bitmap32, ZeroSizedGradientStepsDoNotFail) {
  // On a 1x1 image the gradient steps of kinds 2 to 5 come out as zero; each kind must still build
  // its one pixel.
  for (int kind = 2; kind <= 5; ++kind) {
    const CBitmap32 b = CBitmap32::GradientImage(1, 1, 0x0000FF, 0x00FF00, kind);
    ASSERT_TRUE(b.Exists()) << kind;
    EXPECT_EQ(b.Width(), 1);
  }
}

TEST(Bitmap32, PictureFillBecomesTheKeyUnlessAlphaIsKept) {
  // Transparent picture pixels are drawn over the fill colour, which the key then removes.
  const RawBitmap picture = PictureFrom({"# ", "  "});
  const CBitmap32 keyed = CBitmap32::FromPicture(picture, false, false, true);
  EXPECT_EQ(Alphas(keyed), (std::vector<int>{255, 0, 0, 0}));
  // With keying off, the same fill pixels stay opaque.
  const CBitmap32 opaque = CBitmap32::FromPicture(picture, false, false, false);
  EXPECT_EQ(Alphas(opaque), (std::vector<int>(4, 255)));
  // Here the stored alphas are kept, so 0x80 and 0 come through unchanged.
  const CBitmap32 kept = CBitmap32::FromPicture(RawBitmap{2, 1, {0x80FF0000u, 0x00000000u}}, true, false, true);
  EXPECT_EQ(Alphas(kept), (std::vector<int>{0x80, 0}));
}

TEST(Bitmap32, ImageRecordRoundTrip) {
  const CBitmap32 image = CBitmap32::FromBitmap24(PictureFrom({"#b.", "b#."}), true, true);
  CStream s;
  WriteImageRecord(s, image);
  // The record of an empty bitmap reads back as an image that does not exist.
  WriteImageRecord(s, CBitmap32());
  s.Seek(0);
  EXPECT_EQ(ReadImageRecord(s), image);
  EXPECT_FALSE(ReadImageRecord(s).Exists());
  // Both records are read exactly, with no bytes left over.
  EXPECT_EQ(s.Remaining(), 0);
}

TEST(Bitmap32, ImageRecordOfAnotherVersionReadsNothingFurther) {
  CStream s;
  // A leading integer other than kImageRecordVersion makes the reader stop after it; position 4
  // shows that only that integer was read and 77 was left in the stream.
  s.WriteInteger(541);
  s.WriteInteger(77);
  s.Seek(0);
  EXPECT_FALSE(ReadImageRecord(s).Exists());
  EXPECT_EQ(s.Position(), 4);
}

TEST(Bitmap32, ImageRecordWithTooFewPixelsIsAnError) {
  CStream s;
  // The header asks for 4 by 4 pixels but only three 32-bit pixels follow, so the reader throws
  // StreamError instead of returning a short image.
  s.WriteInteger(kImageRecordVersion);
  s.WriteBoolean(true);
  s.WriteInteger(4);
  s.WriteInteger(4);
  const uint32_t few[3] = {};
  s.WriteCompressedBytes(few, sizeof few);
  s.Seek(0);
  EXPECT_THROW(ReadImageRecord(s), StreamError);
}

}  // namespace
}  // namespace hearth
