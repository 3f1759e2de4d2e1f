// The demo game end to end: the runner plays examples/demo headless and its
// screenshots are compared with the reference pictures in tests/graphics/reference.
//
// Sprites, backgrounds and views must match exactly. The heads-up text uses a font
// rendered from the system's fonts, which may differ between machines, so inside the
// text box (region pixels 8-220 × 8-80) only the presence of text is checked.
//
// After a deliberate change to the demo, regenerate the references with
//   HEARTH_UPDATE_REFERENCES=1 build/tests/test_graphics --gtest_filter='DemoGame.*'
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "rgb_picture.h"
#include "test_support.h"

namespace hearth::test {
namespace {

namespace fs = std::filesystem;

bool InTextBox(int x, int y) { return x >= 8 && x <= 220 && y >= 8 && y <= 80; }

TEST(DemoGame, ScreenshotsMatchTheReferences) {
  const fs::path reference = fs::path(HEARTH_SOURCE_DIR) / "tests/graphics/reference";
  const fs::path demo = fs::path(HEARTH_SOURCE_DIR) / "examples/demo";
  TempDir dir;
  const int steps[] = {1, 90};
  std::vector<std::string> args = {"--headless", "--frames", "90"};
  for (int s : steps) {
    args.push_back("--screenshot");
    args.push_back(std::to_string(s) + ":" + (dir / ("demo_step" + std::to_string(s) + ".png")).string());
  }
  args.push_back(demo.string());
  const auto run = RunProgramCapture(HearthExecutable(), args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const bool update = std::getenv("HEARTH_UPDATE_REFERENCES") != nullptr;
  for (int s : steps) {
    const std::string name = "demo_step" + std::to_string(s) + ".png";
    if (update) fs::copy_file(dir / name, reference / name, fs::copy_options::overwrite_existing);
    const RgbPicture got = ReadRgbPicture(dir / name), want = ReadRgbPicture(reference / name);
    ASSERT_TRUE(got.Exists()) << name << " was not written";
    ASSERT_TRUE(want.Exists()) << name << " has no reference";
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    int differing = 0, textPixels = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < got.height; ++y) {
      for (int x = 0; x < got.width; ++x) {
        if (InTextBox(x, y)) {
          if (got.At(x, y) == 0xFFFFFF) ++textPixels;
        } else if (got.At(x, y) != want.At(x, y)) {
          if (differing++ == 0) firstX = x, firstY = y;
        }
      }
    }
    EXPECT_EQ(differing, 0) << name << ": first difference at " << firstX << "," << firstY;
    EXPECT_GT(textPixels, 50) << name << ": the text is missing";
  }
}

}  // namespace
}  // namespace hearth::test
