// The message window on a real X server: the test program runs itself again under
// Xvfb, where the child shows a message box with three buttons and a helper thread
// presses the middle one's shortcut key.
#include <gtest/gtest.h>

#include <SDL.h>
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

TEST(MessageWindowXvfb, AButtonPressedWithItsKeyAnswers) {
  if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TempDir dir;
  const RunResult r = RunSelfUnderXvfb("MessageWindowXvfbChild.*", dir.path(),
                                       {"XDG_CONFIG_HOME=" + (dir / "config").string()}, 4);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out << r.err;
}

TEST(MessageWindowXvfbChild, PressTheMiddleButtonsKey) {
  if (!std::getenv("HEARTH_XVFB_CHILD")) GTEST_SKIP() << "runs only under Xvfb, started by the test above";
  ASSERT_TRUE(HasDisplay());
  AssembleRunner();
  std::atomic<bool> answered{false};
  // The middle button's shortcut typed, as the window would receive it, until the box
  // answers; after 30 seconds the window is closed, which answers 0 and fails the test.
  std::thread typist([&answered] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (answered) break;
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.text[0] = 'b';
      SDL_PushEvent(&e);
    }
    if (!answered) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  const RValue result =
      CallRegistered("show_message_ext", {RValue("Press B"), RValue("&A"), RValue("&B"), RValue("&C")});
  answered = true;
  typist.join();
  EXPECT_EQ(result.real, 2.0);
}

}  // namespace
}  // namespace hearth::test
