#pragma once
// A headless drawing device shared by the graphics tests: opened once per process
// on the offscreen driver, reset to a small black region before every test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/window.h"
#include "base/runner_state.h"

namespace hearth::test {

class DeviceTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 16;

  void SetUp() override;
  void TearDown() override;

  // The region as 0xRRGGBB (alpha stripped), row by row.
  std::vector<uint32_t> Pixels(int w = kSize, int h = kSize);
  uint32_t Pixel(int x, int y);
  // Rows of '#' for pixels that differ from the background colour and '.' for the
  // rest: failures show the picture.
  std::string Coverage(uint32_t background = 0, int w = kSize, int h = kSize);
};

// Pictures from rows of characters; each character maps to a colour 0xAARRGGBB.
RawBitmap BitmapFromArt(const std::vector<std::string>& rows, const std::function<uint32_t(char)>& colorOf);
// A new sprite (one frame, alpha kept) or background in the global lists.
int SpriteFromArt(const std::vector<std::string>& rows, const std::function<uint32_t(char)>& colorOf, int xOrigin = 0,
                  int yOrigin = 0);
int BackgroundFromArt(const std::vector<std::string>& rows, const std::function<uint32_t(char)>& colorOf);
int TextureFromArt(const std::vector<std::string>& rows, const std::function<uint32_t(char)>& colorOf);

}  // namespace hearth::test
