// The message window on a real X server: the test program runs itself again under
// Xvfb, where the child shows a message box and a helper thread moves the pointer onto
// its middle button and clicks it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "base/runner_state.h"
#include "runner/assemble.h"
#include "test_support.h"

namespace hearth::test {
namespace {

TEST(MessageWindowXvfb, AButtonClickedWithTheMouseAnswers) {
  if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  TempDir dir;
  RunResult r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string server = std::to_string(200 + (getpid() + attempt * 11 + 3) % 700);
    r = RunProgramCapture(
        "/usr/bin/env",
        {"xvfb-run", "-a", "-n", server, "-f", (dir / ".Xauthority").string(), "-s", "-screen 0 800x600x24", self,
         "--gtest_filter=MessageWindowXvfbChild.*"},
        {"HEARTH_XVFB_CHILD=1", "SDL_VIDEODRIVER=x11", "XDG_CONFIG_HOME=" + (dir / "config").string(),
         std::string("LSAN_OPTIONS=suppressions=") + HEARTH_SOURCE_DIR + "/tests/lsan.supp"});
    if (r.exitCode == 0) break;
  }
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out << r.err;
}

TEST(MessageWindowXvfbChild, ClickOnTheMiddleButton) {
  if (!std::getenv("HEARTH_XVFB_CHILD")) GTEST_SKIP() << "runs only under Xvfb, started by the test above";
  ASSERT_TRUE(HasDisplay());
  AssembleRunner();
  // A window of known place and size: the middle button's centre is at (174, 100) in it.
  CallRegistered("message_position", {RValue(100.0), RValue(100.0)});
  CallRegistered("message_size", {RValue(348.0), RValue(129.0)});
  std::atomic<bool> answered{false};
  std::thread clicker([&answered] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      // Off the window and back onto the button: the window sees the pointer enter even
      // when it was mapped under a pointer that was already there.
      XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 10, 10);
      XFlush(display);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 100 + 174, 100 + 100);
      XFlush(display);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (answered) break;
      // The click as the window would receive it: pressed, then released.
      for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 174;
        e.button.y = 100;
        SDL_PushEvent(&e);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    // No answer in time: the window is closed, which answers 0 and fails the test
    // rather than leaving it waiting.
    if (!answered) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    XCloseDisplay(display);
  });
  const RValue result = CallRegistered("show_message_ext", {RValue("Press B"), RValue("A"), RValue("B"), RValue("C")});
  answered = true;
  clicker.join();
  EXPECT_EQ(result.real, 2.0);
}

}  // namespace
}  // namespace hearth::test
