/*
 * Implements the shared graphics fixture and the picture helpers. SetUp starts a fresh game
 * runtime and a headless runner. It opens the offscreen device only if none exists yet, then
 * resets render settings to a 16×16 black region with no interpolation. TearDown empties the
 * sprite and background lists and the textures, so ids start over in each test. Pixels, Pixel and
 * Coverage read the region back through GrabScreen. The art helpers turn rows of characters into
 * bitmaps, sprites, backgrounds or raw textures.
 */
#include "device_fixture.h"

#include "base/game_runtime.h"
#include "graphics/texture.h"
#include "resources/background.h"
#include "resources/sprite_list.h"
#include "platform/sdl_window.h"
#include "runner/assemble.h"

namespace hearth::test {

void DeviceTest::SetUp() {
  NewGameRuntime();
  AssembleRunner();
  Runner().options.headless = true;
  // The device stays open across tests, so only the first test in the process opens it; later
  // tests just reset its state below.
  if (!DeviceExists()) {
    BindGameWindow();
    // An ASSERT in SetUp ends SetUp and fails the test when no device can be opened.
    ASSERT_TRUE(OpenDevice(640, 480, false)) << "no headless GL device";
  }
  ResetRenderSettings();
  SetDeviceRegion(kSize, kSize);
  SetViewport(0, 0, kSize, kSize);
  SetViewProjection(0, 0, kSize, kSize, 0);
  SetInterpolation(false);
  ClearScreen(0);
}

void DeviceTest::TearDown() {
  // Textures made by one test must not leak into the ids the next one sees.
  Sprites().Clear();
  Backgrounds().Clear();
  ClearTextures();
}

std::vector<uint32_t> DeviceTest::Pixels(int w, int h) {
  auto bmp = GrabScreen(0, 0, w, h);
  std::vector<uint32_t> out;
  // A failed grab yields an empty vector, which then differs from any expected picture.
  if (!bmp) return out;
  for (uint32_t p : bmp->pixels) out.push_back(p & 0xFFFFFF);
  return out;
}

uint32_t DeviceTest::Pixel(int x, int y) {
  auto bmp = GrabScreen(x, y, 1, 1);
  // Real results are masked to 24 bits, so 0xDEADBEEF, with its high byte set, can never equal a
  // pixel that was actually read.
  return bmp ? bmp->pixels[0] & 0xFFFFFF : 0xDEADBEEF;
}

std::string DeviceTest::Coverage(uint32_t background, int w, int h) {
  const auto px = Pixels(w, h);
  std::string out = "\n";
  for (int y = 0; y < h; ++y) {
    // Pixels come row by row: with w = 16, pixel (3, 2) is at index 2·16 + 3 = 35.
    for (int x = 0; x < w; ++x) out += px[static_cast<size_t>(y) * w + x] == background ? '.' : '#';
    out += '\n';
  }
  return out;
}

RawBitmap BitmapFromArt(const std::vector<std::string>& rows, const std::function<uint32_t(char)>& colorOf) {
  RawBitmap bmp;
  bmp.height = static_cast<int>(rows.size());
  // The rows must be non-empty and all as long as the first, because the width is taken from
  // rows[0].
  bmp.width = static_cast<int>(rows[0].size());
  for (const auto& r : rows)
    for (char c : r) bmp.pixels.push_back(colorOf(c));
  return bmp;
}

int SpriteFromArt(const std::vector<std::string>& rows, const std::function<uint32_t(char)>& colorOf, int xOrigin,
                  int yOrigin) {
  const int index = SpriteCreateEmpty();
  SpriteGet(index)->CreateFromBitmap(BitmapFromArt(rows, colorOf), false, false, false, false, xOrigin, yOrigin, true);
  return index;
}

int BackgroundFromArt(const std::vector<std::string>& rows, const std::function<uint32_t(char)>& colorOf) {
  const int index = BackgroundCreateEmpty();
  BackgroundGet(index)->CreateFromBitmap(BitmapFromArt(rows, colorOf), false, false, false, true);
  return index;
}

int TextureFromArt(const std::vector<std::string>& rows, const std::function<uint32_t(char)>& colorOf) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows[0].size());
  std::vector<uint32_t> px;
  for (const auto& r : rows)
    for (char c : r) px.push_back(colorOf(c));
  // The pixels are laid out top row first, left to right, the same layout BitmapFromArt builds.
  return TextureFromPixels(w, h, px.data());
}

}  // namespace hearth::test
