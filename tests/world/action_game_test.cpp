/*
 * These tests cover actions that reach past the room: headless dialogs, replacing resources from
 * files, the cursor, full screen, webpages and saving. In ActionDialogTest, a sink collects the
 * lines that dialogs print, and the answers come from an input script written to a temporary file.
 * Each dialog action takes the next answer in order. Tests that change shared runner, window or
 * resource state restore or clear it before they end.
 */
#include <fstream>

#include "action_fixture.h"
#include "base/runner_state.h"
#include "dialogs/dialog_output.h"
#include "graphics/screenshot.h"
#include "graphics/window.h"
#include "resources/background.h"
#include "world/input.h"
#include "world/input_script.h"

namespace hearth::test {
namespace {

// Dialogs without windows: each prints its line (caught here) and takes the answers
// of an input script.
class ActionDialogTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    // In headless mode, dialogs print a line instead of opening a window.
    Runner().options.headless = true;
    SetDialogLineSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    SetDialogLineSink(nullptr);
    // Stopping the script keeps answers this test did not use from reaching a later one.
    StopInputScript();
    Runner().options.headless = false;
    ActionTest::TearDown();
  }
  // Each answer becomes one script line. The script is reloaded, so it replaces any earlier
  // answers.
  void Answers(const std::vector<std::string>& answers) {
    std::string script;
    for (const std::string& a : answers) script += "1 answer " + a + "\n";
    std::ofstream(dir / "answers.txt") << script;
    std::string error;
    ASSERT_TRUE(LoadInputScript((dir / "answers.txt").string(), error)) << error;
  }
  TempDir dir;
  std::vector<std::string> lines;
};

TEST_F(ActionDialogTest, MessagesAndQuestions) {
  // "OK" closes the message. Then "Yes" gives 1, "No" gives 0, "1" gives 1 and "3" gives 0. The
  // fifth question finds no answer left and also gives 0.
  Answers({"OK", "Yes", "No", "1", "3"});
  CInstance* inst = AddInstance(NewObject(), 0, 0);
  KeyboardMouse().KeyDown[37] = true;
  Act(inst, "action_message", {"Hello#there"});
  EXPECT_FALSE(KeyboardMouse().KeyDown[37]);  // the input is cleared after a dialog
  EXPECT_EQ(Act(inst, "action_if_question", {"Sure?"}).real, 1);
  EXPECT_EQ(Act(inst, "action_if_question", {"Sure?"}).real, 0);
  EXPECT_EQ(Act(inst, "action_if_question", {"Sure?"}).real, 1);
  EXPECT_EQ(Act(inst, "action_if_question", {"Sure?"}).real, 0);
  EXPECT_EQ(Act(inst, "action_if_question", {"No answer left"}).real, 0);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "show_message: Hello#there");
  EXPECT_EQ(lines[1], "show_question: Sure?");
  Act(inst, "action_show_info", {});
  EXPECT_NE(lines.back().find("show_info"), std::string::npos) << lines.back();
  // A missing video file reports one error rather than failing silently.
  Act(inst, "action_show_video", {(dir / "missing.mpg").string(), 0, 0});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Video file not found (or name too long)."), std::string::npos);
}

// A picture of w x h pixels, all one colour, written as a PNG file.
std::string WritePicture(const TempDir& dir, const std::string& name, int w, int h) {
  RawBitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign(static_cast<size_t>(w * h), 0xFF00FF00u);
  const std::string path = (dir / name).string();
  EXPECT_TRUE(SaveBitmapPng(path, b, false));
  return path;
}

TEST_F(ActionTest, ReplacingResourcesKeepsTheirSettings) {
  TempDir dir;
  const std::string strip = WritePicture(dir, "strip.png", 6, 2);
  // Replacing this sprite from the 6-by-2 strip with 3 frames gives frames 6 / 3 = 2 wide and 2
  // tall. The origin (1, 2) and the precise flag carry over.
  const int32_t sprite = AddSprite({"####", "####", "####"}, true, 1, 2);
  Act(nullptr, "action_replace_sprite", {sprite, strip, 3});
  const CSprite* s = SpriteGet(sprite);
  EXPECT_EQ(s->FrameCount(), 3);
  EXPECT_EQ(s->Width(), 2);
  EXPECT_EQ(s->Height(), 2);
  EXPECT_EQ(s->XOrigin(), 1);
  EXPECT_EQ(s->YOrigin(), 2);
  EXPECT_TRUE(s->Precise());

  auto background = std::make_unique<CBackground>();
  // Width 8 and preload true; after replacement the width becomes 6 but preload stays set.
  background->CreateColor(8, 8, 0xFF0000FFu, true);
  const int32_t back = Backgrounds().Add("bg", std::move(background));
  Act(nullptr, "action_replace_background", {back, strip});
  EXPECT_EQ(BackgroundGet(back)->Width(), 6);
  EXPECT_TRUE(BackgroundGet(back)->Preload());
  EXPECT_TRUE(reports.empty());

  // A background-music sound without preloading stays one after its file is replaced.
  const std::string tone = HEARTH_SOURCE_DIR "/tests/games/sound_play/sounds/tone.wav";
  // The second and third arguments give the kind (1) and preloading (0) that the checks below
  // expect to survive replacement.
  const double sound = CallRegistered("sound_add", {tone, 1, 0}).real;
  ASSERT_GE(sound, 0);
  Act(nullptr, "action_replace_sound", {sound, tone});
  EXPECT_EQ(CallRegistered("sound_get_kind", {sound}).real, 1);
  EXPECT_EQ(CallRegistered("sound_get_preload", {sound}).real, 0);
  EXPECT_TRUE(reports.empty()) << reports[0];

  const struct {
    const char* function;
    std::vector<RValue> args;
    const char* error;
  } failures[] = {
      {"action_replace_sprite", {sprite + 1, strip, 1}, "Trying to replace non-existing resource."},
      {"action_replace_sprite", {sprite, (dir / "none.png").string(), 1}, "File does not exist."},
      {"action_replace_background", {back + 1, strip}, "Trying to replace non-existing resource."},
      {"action_replace_background", {back, ""}, "File does not exist."},
      {"action_replace_sound", {30, strip}, "Trying to replace non-existing resource."},
      {"action_replace_sound", {sound, (dir / "none.wav").string()}, "File does not exist."},
  };
  // Reports are cleared for each case, so each failure must produce exactly one error with its own
  // text.
  for (const auto& f : failures) {
    reports.clear();
    Act(nullptr, f.function, f.args);
    ASSERT_EQ(reports.size(), 1u) << f.function;
    EXPECT_NE(reports[0].find(f.error), std::string::npos) << reports[0];
  }
  // The failed replacements left the sprite with the 3 frames it had before.
  EXPECT_EQ(SpriteGet(sprite)->FrameCount(), 3);
  // The background and the sound are removed so that later tests do not find them.
  Backgrounds().Clear();
  CallRegistered("sound_delete", {sound});
}

TEST_F(ActionTest, CursorFullScreenAndWebpagesInSecureMode) {
  // The sprite index is stored as given. The second argument sets whether the cursor is displayed:
  // 0 hides it, 1 shows it.
  Act(nullptr, "action_set_cursor", {3, 0});
  EXPECT_EQ(Game().CursorSprite, 3);
  EXPECT_FALSE(Runner().GameSettings.DisplayCursor);
  Act(nullptr, "action_set_cursor", {-1, 1});
  EXPECT_EQ(Game().CursorSprite, -1);
  EXPECT_TRUE(Runner().GameSettings.DisplayCursor);

  const bool saved = Window().FullScreen;
  const struct {
    int mode;
    bool before, after;
  } modes[] = {{2, false, true}, {2, true, true}, {1, true, false}, {0, false, true}, {5, true, false}};
  for (const auto& m : modes) {
    Window().FullScreen = m.before;
    Act(nullptr, "action_fullscreen", {m.mode});
    EXPECT_EQ(Window().FullScreen, m.after) << m.mode;
  }
  Window().FullScreen = saved;

  // Secure mode is switched off right after the call, before any assertion can stop the test with
  // it still set.
  Runner().SecureMode = true;
  Act(nullptr, "action_webpage", {"https://example.invalid/"});
  Runner().SecureMode = false;
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("In secure mode you cannot open webpages."), std::string::npos);
}

TEST_F(ActionTest, SaveGameWritesTheFile) {
  TempDir dir;
  const std::string file = (dir / "slot.sav").string();
  // One instance is added so the saved room is not empty.
  AddInstance(NewObject(), 1, 2);
  Act(nullptr, "action_save_game", {file});
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace hearth::test
