// The game window on a real X server: the test program runs itself again under
// Xvfb, where the child opens the window, shows a frame and takes a screenshot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "call_builtin.h"
#include "graphics/device.h"
#include "graphics/screenshot.h"
#include "graphics/window.h"
#include "platform/event_pump.h"
#include "platform/sdl_window.h"
#include "base/runner_state.h"
#include "runner/assemble.h"
#include "test_support.h"

namespace hearth::test {
namespace {

// The parent run skips when either Xvfb tool is missing from the path, then runs only the
// XvfbChild tests again under Xvfb with the screenshot path in the environment. A skipped child
// would still exit 0, so the output must also report one passed test, and the PNG must exist and
// hold bytes.
TEST(Xvfb, WindowShowsAFrameUnderARealXServer) {
  if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TempDir dir;
  const std::string shot = (dir / "frame.png").string();
  const RunResult r = RunSelfUnderXvfb("XvfbChild.*", dir.path(), {"HEARTH_XVFB_SHOT=" + shot});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

TEST(XvfbChild, OpensTheWindowAndPresents) {
  // Without the variable this child test skips, so a normal run never opens a real window.
  if (!std::getenv("HEARTH_XVFB_CHILD")) GTEST_SKIP() << "runs only under Xvfb, started by the test above";
  ASSERT_TRUE(HasDisplay());
  AssembleRunner();
  BindGameWindow();
  ASSERT_TRUE(OpenDevice(640, 480, false));
  // A window that falls back to offscreen video would prove nothing about the X server, so the
  // test stops here.
  ASSERT_FALSE(VideoIsOffscreen());
  SetRegionSize(64, 48, true);
  SetDeviceRegion(64, 48);
  SetWindowCaption("Hearth under Xvfb");
  SetWindowVisible(true);
  ProcessWindowMessages();
  ASSERT_TRUE(BeginFrame());
  // A blue clear with a green square from 8 to 23: pixel (10, 10) falls inside the square and (30,
  // 30) outside it.
  Call("draw_clear", {0x0000FF});
  Call("draw_set_color", {0x00FF00});
  Call("draw_rectangle", {8, 8, 23, 23, 0});
  ASSERT_TRUE(PresentFrame());
  BeginFrame();
  ProcessWindowMessages();
  EXPECT_TRUE(WindowVisible());
  EXPECT_EQ(WindowWidth(), 64);
  EXPECT_EQ(Call("draw_getpixel", {10, 10}).real, 0x00FF00);
  EXPECT_EQ(Call("draw_getpixel", {30, 30}).real, 0x0000FF);
  const auto shown = GrabWindow();
  ASSERT_TRUE(shown);
  // The grab holds pixels row by row, so (10, 10) is at 10 × width + 10; only the low 24 colour
  // bits are compared.
  EXPECT_EQ(shown->pixels[10 * shown->width + 10] & 0xFFFFFF, 0x00FF00u);
  EXPECT_TRUE(SaveRegionPng(std::getenv("HEARTH_XVFB_SHOT")));
  // The device is released before the SDL window it draws into is destroyed.
  ReleaseDevice();
  DestroyGameSdlWindow();
}

}  // namespace
}  // namespace hearth::test
