// The built-in transition kinds at their middle frame: the old picture has four
// coloured quarters, the new one is blue, and five points tell the kinds apart.
#include <gtest/gtest.h>

#include <string>

#include "device_fixture.h"
#include "graphics/surface.h"
#include "graphics/textured_quads.h"
#include "graphics/texture.h"
#include "graphics/transition_frames.h"

namespace hearth::test {
namespace {

uint32_t Colors(char c) {
  switch (c) {
    case 'R': return 0xFFFF0000;
    case 'G': return 0xFF00FF00;
    case 'W': return 0xFFFFFFFF;
    case 'Y': return 0xFFFFFF00;
    case 'B': return 0xFF0000FF;
    default: return 0xFF000000;
  }
}

char Letter(uint32_t rgb) {
  switch (rgb) {
    case 0xFF0000: return 'R';
    case 0x00FF00: return 'G';
    case 0xFFFFFF: return 'W';
    case 0xFFFF00: return 'Y';
    case 0x0000FF: return 'B';
    case 0: return 'K';
    default: return '?';
  }
}

class TransitionFrames : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    std::vector<std::string> quarters, blue;
    for (int y = 0; y < kSize; ++y) {
      quarters.push_back(std::string(8, y < 8 ? 'R' : 'W') + std::string(8, y < 8 ? 'G' : 'Y'));
      blue.push_back(std::string(kSize, 'B'));
    }
    old_ = Picture(quarters);
    new_ = Picture(blue);
  }
  void TearDown() override {
    FreeAllSurfaces();
    DeviceTest::TearDown();
  }
  int Picture(const std::vector<std::string>& art) {
    const int texture = TextureFromArt(art, &Colors);
    const int s = CreateSurface(kSize, kSize);
    SetSurfaceTarget(s);
    DrawTextureAt(texture, 0, 0);
    ResetSurfaceTarget();
    FreeTexture(texture);
    return s;
  }
  // Top-left, top-right, bottom-left and bottom-right quarters, then the centre.
  std::string Points() {
    std::string out;
    for (auto [x, y] : {std::pair{3, 3}, {12, 3}, {3, 12}, {12, 12}, {8, 8}}) out += Letter(Pixel(x, y));
    return out;
  }
  int old_ = -1, new_ = -1;
};

TEST_F(TransitionFrames, EachKindAtItsMiddleFrame) {
  const char* expected[] = {
      nullptr, "BGBYY", "RBWBB", "BBWYY", "RGBBB", "RGWYB",  // uncovered from an edge or the centre
      "BGBYY", "RBWBB", "BBWYY", "RGBBB",                    // slid in
      "RBWBB", "RBWBB", "RGBBB", "RGBBB",                    // interlaced: every second stripe
      "BRBWW", "GBYBB", "BBRGG", "WYBBB",                    // pushed out
      "RGWYB", "RGWYB",                                      // half size in the centre, turned
      nullptr, "KKKKK",                                      // cross-fade below; black half-way
  };
  for (int kind = 1; kind <= kBuiltInTransitionCount; ++kind) {
    if (!expected[kind]) continue;
    SCOPED_TRACE(kind);
    ClearScreen(0);
    DrawBuiltInTransition(kind, 0.5, old_, new_, kSize, kSize, 8);
    EXPECT_EQ(Points(), expected[kind]);
  }
  ClearScreen(0);
  DrawBuiltInTransition(20, 0.5, old_, new_, kSize, kSize, 8);
  EXPECT_NEAR(static_cast<int>(Pixel(3, 3) >> 16), 128, 2);
  EXPECT_NEAR(static_cast<int>(Pixel(3, 3) & 0xFF), 128, 2);
}

TEST_F(TransitionFrames, FirstAndLastFrames) {
  for (int kind = 1; kind <= kBuiltInTransitionCount; ++kind) {
    SCOPED_TRACE(kind);
    ClearScreen(0);
    DrawBuiltInTransition(kind, 1, old_, new_, kSize, kSize, 8);
    EXPECT_EQ(Points(), "BBBBB") << "the last frame is the new picture";
    if (kind == 10 || kind == 11 || kind == 12 || kind == 13) continue;  // a stripe shows at once
    ClearScreen(0);
    DrawBuiltInTransition(kind, 0, old_, new_, kSize, kSize, 8);
    EXPECT_EQ(Points(), "RGWYY") << "the first frame is the old picture";
  }
  // Interlaced from the left: in frame 0 the first stripe (columns 0 and 1) shows.
  ClearScreen(0);
  DrawBuiltInTransition(10, 0, old_, new_, kSize, kSize, 8);
  EXPECT_EQ(Letter(Pixel(1, 3)), 'B');
  EXPECT_EQ(Letter(Pixel(2, 3)), 'R');
  EXPECT_EQ(Letter(Pixel(4, 3)), 'R');
  // Other kinds draw nothing.
  ClearScreen(0);
  DrawBuiltInTransition(22, 0.5, old_, new_, kSize, kSize, 8);
  EXPECT_EQ(Coverage().find('#'), std::string::npos);
}

}  // namespace
}  // namespace hearth::test
