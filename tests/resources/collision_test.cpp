#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "image_fixtures.h"
#include "resources/sprite.h"

namespace hearth {
namespace {

std::unique_ptr<CSprite> MaskedSprite(const RawBitmap& picture, int xOrigin = 0, int yOrigin = 0) {
  auto s = std::make_unique<CSprite>();
  s->CreateFromBitmap(picture, true, true, false, false, xOrigin, yOrigin, false);
  return s;
}

// The room box of a sprite drawn unscaled at (x, y).
BBoxRect RoomBox(const CSprite& s, int x, int y) {
  return {x - s.XOrigin() + s.BBox().left, y - s.YOrigin() + s.BBox().top, x - s.XOrigin() + s.BBox().right,
          y - s.YOrigin() + s.BBox().bottom};
}

// Straight from the definition: every room pixel of the overlap, one at a time.
bool ReferenceCollide(const CSprite& a, int ax, int ay, const CSprite& b, int bx, int by) {
  const BBoxRect ba = RoomBox(a, ax, ay), bb = RoomBox(b, bx, by);
  const auto set = [](const CSprite& s, int px, int py, int x, int y) {
    const int ix = s.XOrigin() + x - px, iy = s.YOrigin() + y - py;
    return ix >= 0 && ix < s.Width() && iy >= 0 && iy < s.Height() && s.Frame(0).Alpha(ix, iy) != 0;
  };
  for (int x = std::max(ba.left, bb.left); x <= std::min(ba.right, bb.right); ++x)
    for (int y = std::max(ba.top, bb.top); y <= std::min(ba.bottom, bb.bottom); ++y)
      if (set(a, ax, ay, x, y) && set(b, bx, by, x, y)) return true;
  return false;
}

RawBitmap RandomPicture(std::mt19937& rng, int w, int h, int percentOpaque) {
  RawBitmap p = test::SolidPicture(w, h, test::kGreen);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (static_cast<int>(rng() % 100) < percentOpaque && !(x == 0 && y == h - 1)) p.pixels[y * w + x] = test::kRed;
  return p;
}

TEST(Collision, RowRunsAgreeWithThePixelByPixelDefinition) {
  // Sparse sprites wider than one mask word, at every offset around each other.
  std::mt19937 rng(7);
  const auto a = MaskedSprite(RandomPicture(rng, 70, 6, 3), 5, 2);
  const auto b = MaskedSprite(RandomPicture(rng, 66, 5, 3), 60, 1);
  int hits = 0, misses = 0;
  for (int dy = -7; dy <= 7; ++dy) {
    for (int dx = -80; dx <= 80; ++dx) {
      const bool expected = ReferenceCollide(*a, 100, 50, *b, 100 + dx, 50 + dy);
      const bool got = CollideSprites(*a, {0, 100, 50}, RoomBox(*a, 100, 50), *b, {0, 100 + dx, 50 + dy},
                                      RoomBox(*b, 100 + dx, 50 + dy));
      ASSERT_EQ(got, expected) << dx << "," << dy;
      (expected ? hits : misses)++;
    }
  }
  EXPECT_GT(hits, 50);
  EXPECT_GT(misses, 50);
}

TEST(Collision, ScaledSpritesAgreeWithThePixelByPixelDefinition) {
  std::mt19937 rng(11);
  const auto a = MaskedSprite(RandomPicture(rng, 20, 9, 6), 4, 4);
  const auto b = MaskedSprite(RandomPicture(rng, 9, 20, 6), 2, 10);
  const auto set = [](const CSprite& s, const SpritePlacement& at, int x, int y) {
    const double ix = std::floor((x - at.x) / at.xscale + s.XOrigin());
    const double iy = std::floor((y - at.y) / at.yscale + s.YOrigin());
    return ix >= 0 && ix < s.Width() && iy >= 0 && iy < s.Height() &&
           s.Frame(0).Alpha(static_cast<int>(ix), static_cast<int>(iy)) != 0;
  };
  const BBoxRect area{-60, -60, 60, 60};
  const double scales[][4] = {{1.5, 0.5, 1, 1}, {-1, 2, 0.75, -1.25}, {3, 3, 1, 1}};
  int hits = 0;
  for (const auto& sc : scales) {
    for (int dy = -30; dy <= 30; dy += 3) {
      for (int dx = -30; dx <= 30; dx += 2) {
        const SpritePlacement pa{0, 0, 0, sc[0], sc[1], 0}, pb{0, dx, dy, sc[2], sc[3], 0};
        bool expected = false;
        for (int x = area.left; x <= area.right && !expected; ++x)
          for (int y = area.top; y <= area.bottom && !expected; ++y) expected = set(*a, pa, x, y) && set(*b, pb, x, y);
        ASSERT_EQ(CollideSprites(*a, pa, area, *b, pb, area), expected) << sc[0] << " " << dx << "," << dy;
        hits += expected;
      }
    }
  }
  EXPECT_GT(hits, 20);
}

TEST(Collision, SpritesWithoutMasksCollideAcrossTheirBoxes) {
  auto solid = std::make_unique<CSprite>();
  solid->CreateFromBitmap(test::PictureFrom({"....", "...."}), false, true, false, false, 0, 0, false);
  solid->SetBBoxMode(1);
  const auto dot = MaskedSprite(test::PictureFrom({"#.", ".."}));
  // The dot's pixel lies on a transparent pixel of the non-precise sprite: still a hit.
  EXPECT_TRUE(CollideSprites(*solid, {0, 0, 0}, RoomBox(*solid, 0, 0), *dot, {0, 2, 1}, RoomBox(*dot, 2, 1)));
  // A masked pair does not.
  const auto empty = MaskedSprite(test::PictureFrom({"....", "...."}));
  EXPECT_FALSE(CollideSprites(*empty, {0, 0, 0}, {0, 0, 3, 1}, *dot, {0, 2, 1}, RoomBox(*dot, 2, 1)));
  CSprite none;
  EXPECT_FALSE(CollideSprites(none, {}, {0, 0, 9, 9}, *dot, {}, {0, 0, 9, 9}));
}

TEST(Collision, ScaledAndRotatedForms) {
  // One opaque pixel at (1, 0) of a 2 x 2 sprite with its origin at (0, 0).
  const auto dot = MaskedSprite(test::PictureFrom({".#", ".."}));
  const auto probe = MaskedSprite(test::PictureFrom({"#", "."}));
  const BBoxRect wide{-10, -10, 10, 10};
  const auto hit = [&](SpritePlacement at, int x, int y) {
    return CollideSprites(*dot, at, wide, *probe, {0, x, y}, {x, y, x, y});
  };
  EXPECT_TRUE(hit({0, 0, 0}, 1, 0));
  EXPECT_FALSE(hit({0, 0, 0}, 2, 0));
  // Scaled by 2 the pixel covers room columns 2 and 3, rows 0 and 1.
  for (auto [x, y, want] : {std::tuple{2, 0, true}, {3, 1, true}, {1, 0, false}, {4, 0, false}, {2, 2, false}})
    EXPECT_EQ(hit({0, 0, 0, 2, 2, 0}, x, y), want) << x << "," << y;
  // Mirrored by a negative x scale it lies left of the origin.
  EXPECT_TRUE(hit({0, 0, 0, -1, 1, 0}, -1, 0));
  EXPECT_FALSE(hit({0, 0, 0, -1, 1, 0}, 1, 0));
  // Turned 90 degrees counter-clockwise on the screen (and doubled, so that no sample
  // falls on a pixel edge), "right" becomes "up".
  EXPECT_TRUE(hit({0, 0, 0, 2, 2, 90}, 1, -3));
  EXPECT_FALSE(hit({0, 0, 0, 2, 2, 90}, -1, -3));
  EXPECT_FALSE(hit({0, 0, 0, 2, 2, 90}, 3, 1));
  // A zero scale maps nothing inside the image.
  EXPECT_FALSE(hit({0, 0, 0, 0, 1, 0}, 1, 0));
}

TEST(Collision, PointRectangleEllipseAndLine) {
  // A ring: opaque border of a 7 x 7 sprite, hollow inside, origin at its centre.
  RawBitmap ring = test::SolidPicture(7, 7, test::kRed);
  for (int y = 1; y < 6; ++y)
    for (int x = 1; x < 6; ++x) ring.pixels[y * 7 + x] = test::kGreen;
  ring.pixels[6 * 7 + 0] = test::kGreen;  // the key pixel
  const auto s = MaskedSprite(ring, 3, 3);
  const SpritePlacement at{0, 10, 10};
  const BBoxRect box = RoomBox(*s, 10, 10);  // 7..13
  ASSERT_EQ(box.left, 7);

  EXPECT_TRUE(CollidePoint(*s, at, 7, 9));
  EXPECT_FALSE(CollidePoint(*s, at, 10, 10));  // the hollow centre
  EXPECT_FALSE(CollidePoint(*s, at, 7, 13));   // the keyed corner
  EXPECT_TRUE(CollidePoint(*s, {0, 10, 10, 2, 2, 0}, 5, 10));  // scaled ring reaches further

  EXPECT_FALSE(CollideRectangle(*s, at, box, {9, 9, 11, 11}));
  EXPECT_TRUE(CollideRectangle(*s, at, box, {9, 9, 13, 11}));
  EXPECT_TRUE(CollideRectangle(*s, {0, 10, 10, 1, 1, 45}, box, {11, 11, 12, 13}));
  EXPECT_FALSE(CollideRectangle(*s, {0, 10, 10, 1, 1, 45}, box, {10, 10, 11, 11}));

  // The ellipse inscribed in the rectangle leaves out its corners.
  EXPECT_TRUE(CollideEllipse(*s, at, box, {7, 7, 13, 13}));
  EXPECT_FALSE(CollideEllipse(*s, at, box, {12, 12, 20, 20}));
  EXPECT_TRUE(CollideRectangle(*s, at, box, {12, 12, 20, 20}));

  // Lines: degenerate ones are rectangles; diagonals pass through the hollow or not.
  const struct {
    int x1, y1, x2, y2;
    bool want;
  } lines[] = {{10, 0, 10, 20, true},   {10, 9, 10, 11, false}, {9, 10, 11, 10, false},
               {9, 9, 11, 11, false},   {8, 8, 14, 14, true},   {0, 3, 20, 13, true},
               {12, 9, 9, 12, false},   {20, 20, 14, 14, false}};
  for (const auto& l : lines) {
    EXPECT_EQ(CollideLine(*s, at, box, l.x1, l.y1, l.x2, l.y2), l.want) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
  }
}

TEST(Collision, TestsWithoutMasksDeferToTheBoxes) {
  auto plain = std::make_unique<CSprite>();
  plain->CreateFromBitmap(test::PictureFrom({"...", "..."}), false, true, false, false, 0, 0, false);
  EXPECT_TRUE(CollidePoint(*plain, {}, 100, 100));
  EXPECT_TRUE(CollideRectangle(*plain, {}, {0, 0, 2, 1}, {50, 50, 60, 60}));
  EXPECT_TRUE(CollideLine(*plain, {}, {0, 0, 2, 1}, 0, 0, 5, 7));
}

}  // namespace
}  // namespace hearth
