// The debug window's commands and texts, driven as the window drives them on a game
// running headless through the main loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "loop_fixture.h"
#include "world/current_room.h"
#include "world/debug_commands.h"
#include "world/debug_info.h"
#include "world/event_names.h"
#include "world/game_state.h"

namespace hearth::test {
namespace {

// Numbers of the ev_other events that CounterGame logs as "start" and "end". The tests read those
// words back through Words() to tell how often the game began and ended; one restart gives "start
// end start".
constexpr int kGameStart = 2, kGameEnd = 3;
// The separator the information texts put between groups of variables: 32 underscores and a CRLF.
// The tests find it just before score in the global text, and between path_scale and an instance's
// own variables in a local text.
const std::string kRule = std::string(32, '_') + "\r\n";

// Builds expected lines with the same function that the padding test below pins down, so the text
// tests follow its 20-column layout.
std::string L(std::string_view name, std::string_view value) { return DebugVariableLine(name, value); }

// Runs each test in debug mode with PauseWhenAsked as the debug view. The loop's call of the view
// in each step is where a test presses Pause, Stop or another command mid-game.
class DebugTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    // PauseAt is a static that outlives each test, so it is reset before the view is installed.
    // Otherwise a step number left by an earlier test could pause this one.
    PauseAt() = -1;
    SetDebugView(&PauseWhenAsked);
    Runner().DebugFlag = true;
    ShowDebugSession();
  }
  // Undoes SetUp before the base fixture does its teardown. The view and the debug flag live
  // outside this fixture object and would otherwise carry into later tests.
  void TearDown() override {
    SetDebugView(nullptr);
    Runner().DebugFlag = false;
    LoopTest::TearDown();
  }

  // The window's part in a step: here, pressing Pause once the step counter reaches it.
  static int32_t& PauseAt() {
    // It is a function-local static, not a member, because PauseWhenAsked is handed over as a
    // plain function pointer and has no fixture object to read from.
    static int32_t step = -1;
    return step;
  }
  static void PauseWhenAsked() {
    // Called by the view once a step. When the counter equals the chosen step it pauses, so
    // PauseAt() = 3 leaves the game paused with StepCounter 3.
    if (Game().StepCounter == PauseAt()) DebugPause();
  }

  // A counter object: "n" counts its steps, game start and end are logged.
  int32_t CounterGame() {
    // The step event counts in n and copies it to global.steps, where watches and the global text
    // can read it. The single placed instance gets id 100001, which is why that id heads the
    // instances text. The object index is returned so tests can add events to it.
    const int32_t o = NewObject();
    SetEvent(o, ev_create, 0, {Code("n = 0;")});
    SetEvent(o, ev_step, 0, {Code("n += 1; global.steps = n;")});
    SetEvent(o, ev_other, kGameStart, {LogAction("start")});
    SetEvent(o, ev_other, kGameEnd, {LogAction("end")});
    NewRoom({Placed(o, 100001)});
    return o;
  }

  // Collects the value text of each watch, in list order, as the debug session last computed it.
  static std::vector<std::string> Values() {
    std::vector<std::string> values;
    for (const DebugWatch& w : Debug().watches) values.push_back(w.value);
    return values;
  }
};

// The cases pin the text of reals one by one. Whole numbers drop the point (7, 123456). 0.25 keeps
// two decimals, 0.125 shows four and -2.5 shows two. Thirds are rounded at ten decimals (2/3 gives
// 0.6666666667), and both 1e-13 and -1e-13 print as a bare 0. Strings, the empty one too, come
// through unchanged.
TEST(DebugValueText, RealsShowTheDecimalsTheyNeed) {
  const std::vector<std::pair<RValue, std::string>> cases = {
      {RValue(1.0 / 3), "0.3333333333"}, {RValue(0.25), "0.25"},      {RValue(0.125), "0.1250"},
      {RValue(7.0), "7"},                {RValue(-2.5), "-2.50"},     {RValue(0.000001), "0.000001"},
      {RValue(1e-13), "0"},              {RValue(-1e-13), "0"},       {RValue(123456.0), "123456"},
      {RValue(2.0 / 3), "0.6666666667"}, {RValue("a b"), "a b"},     {RValue(""), ""},
  };
  // Streaming the expected text names the failing case in the test output.
  for (const auto& [value, text] : cases) EXPECT_EQ(DebugValueText(value), text) << text;
}

TEST(DebugValueText, VariableLinesArePaddedAndLoseNulCharacters) {
  // The name and its colon are padded with spaces to 20 columns before the value. So "x" with "3"
  // gives 20 + 1 + 2 = 23 characters with the CRLF.
  EXPECT_EQ(DebugVariableLine("x", "3"), "x:                  3\r\n");
  // A name longer than the column is neither cut nor followed by a space; the value starts
  // straight after the colon.
  EXPECT_EQ(DebugVariableLine("a_rather_long_name_here", "v"), "a_rather_long_name_here:v\r\n");
  // The embedded NUL is dropped from the value, so the three bytes a, NUL, b show as "ab".
  EXPECT_EQ(DebugVariableLine("s", std::string_view("a\0b", 3)), "s:                  ab\r\n");
}

TEST_F(DebugTest, PauseStepRunRestartAndStop) {
  CounterGame();
  WatchAdd("global.steps * 10");
  PauseAt() = 3;
  // Runs the loop with the fixture's view. PauseAt() = 3 pauses it after the third step, and the
  // test then drives the game as the window would.
  Play(1000);
  // Paused after step 3: the game is kept, the watch shows that step.
  EXPECT_TRUE(Runner().GameRunning);
  EXPECT_TRUE(Game().GamePaused);
  EXPECT_EQ(Game().StepCounter, 3);
  // global.steps is 3 here, so the watch "global.steps * 10" shows 30.
  EXPECT_EQ(Values(), std::vector<std::string>{"30"});
  const DebugCommandStates paused = DebugEnabledCommands();
  EXPECT_TRUE(paused.run && paused.step && paused.restart && paused.stop);
  EXPECT_FALSE(paused.pause);

  DebugPause();  // already paused: nothing
  DebugStep();
  DebugStep();
  // Each DebugStep runs one step and stays paused: 3 + 2 = 5, and the watch follows with 50.
  EXPECT_EQ(Game().StepCounter, 5);
  EXPECT_TRUE(Game().GamePaused);
  EXPECT_EQ(Values(), std::vector<std::string>{"50"});

  PauseAt() = 8;
  // Run resumes the loop until the view pauses again, here when the counter reaches 8.
  DebugRun();
  EXPECT_EQ(Game().StepCounter, 8);
  EXPECT_TRUE(Game().GamePaused);

  // Restart while paused: the game starts over and keeps running until paused again.
  PauseAt() = 2;
  // Restart ends the running game, so its end event logs "end". It then starts a new game that
  // logs "start" and counts from the beginning again, letting the view pause it at step 2.
  DebugRestart();
  EXPECT_EQ(Words(), "start end start");
  EXPECT_TRUE(Runner().GameRunning);
  EXPECT_TRUE(Game().GamePaused);
  EXPECT_EQ(Game().StepCounter, 2);

  // Stop runs the game end event once more and leaves the game neither running nor paused.
  DebugStop();
  EXPECT_EQ(Words(), "start end start end");
  EXPECT_FALSE(Runner().GameRunning);
  EXPECT_FALSE(Game().GamePaused);
  const DebugCommandStates ended = DebugEnabledCommands();
  // With no game left, every command is disabled.
  EXPECT_FALSE(ended.run || ended.pause || ended.step || ended.restart || ended.stop);
  // Once ended, the game commands do nothing.
  DebugRun();
  DebugStep();
  DebugRestart();
  EXPECT_EQ(Words(), "start end start end");
  EXPECT_FALSE(Runner().GameRunning);
}

// Stop called from the view while running ends the game after the step in progress. The counter
// stays at 4 and only one start/end pair is logged.
TEST_F(DebugTest, StopWhileRunningEndsTheGameAfterTheStep) {
  CounterGame();
  SetDebugView([] {
    if (Game().StepCounter == 4) DebugStop();
  });
  Play(1000);
  EXPECT_EQ(Game().StepCounter, 4);
  EXPECT_FALSE(Runner().GameRunning);
  EXPECT_EQ(Words(), "start end");
}

TEST_F(DebugTest, AStepThatEndsTheGameEndsItWithItsEvents) {
  const int32_t o = CounterGame();
  // A second step event on the counter object calls game_end once n reaches 3.
  SetEvent(o, ev_step, 2, {Code("if (n == 3) game_end();")});
  PauseAt() = 2;
  Play(1000);
  ASSERT_TRUE(Game().GamePaused);
  // From the pause after step 2, this single step runs step 3, whose game_end ends the game. The
  // end event is logged, nothing stays paused, and no room remains current.
  DebugStep();
  EXPECT_FALSE(Runner().GameRunning);
  EXPECT_FALSE(Game().GamePaused);
  EXPECT_EQ(Words(), "start end");
  EXPECT_EQ(CurrentRoom(), nullptr);
}

// Watches are evaluated as expressions. "1 +" cannot be compiled and shows COMPILE ERROR.
// "global.s - 1" compiles but fails when run and shows ERROR. Reals use the DebugValueText form,
// so 0.125 shows 0.1250.
TEST_F(DebugTest, WatchValuesAndErrors) {
  Run("global.g = 0.125; global.s = 'text';");
  for (const char* e : {"global.g", "global.s", "1/3", "1 +", "global.s - 1", "7"}) WatchAdd(e);
  // Recomputes every watch from its expression.
  UpdateDebugWindows();
  EXPECT_EQ(Values(), (std::vector<std::string>{"0.1250", "text", "0.3333333333", "COMPILE ERROR", "ERROR", "7"}));
  // Neither kind of failure is reported as an error of the game.
  EXPECT_TRUE(reports.empty());
  // Recompiled at every update: a changed variable shows at once.
  Run("global.g = 2;");
  UpdateDebugWindows();
  EXPECT_EQ(Values()[0], "2");
}

// The list has an empty last row just past its end: changing that row appends, and deleting it is
// ignored. Trace: a, b; change 1 gives a, c; change 2 (the empty row) gives a, c, d; delete 3 does
// nothing; delete 0 leaves c, d.
TEST_F(DebugTest, WatchListEditing) {
  WatchAdd("a");
  WatchAdd("");  // an empty answer adds nothing
  WatchAdd("b");
  WatchChange(1, "c");
  WatchChange(2, "d");  // the empty last row: as Add
  ASSERT_EQ(Debug().watches.size(), 3u);
  WatchDelete(3);  // the empty last row: nothing
  EXPECT_EQ(Debug().watches.size(), 3u);
  WatchDelete(0);
  ASSERT_EQ(Debug().watches.size(), 2u);
  EXPECT_EQ(Debug().watches[0].expression, "c");
  EXPECT_EQ(Debug().watches[1].expression, "d");

  TempDir dir;
  const std::string file = (dir.path() / "watches.txt").string();
  ASSERT_TRUE(WatchSave(file));
  WatchClear();
  EXPECT_TRUE(Debug().watches.empty());
  WatchAdd("first");
  // Loading appends rather than replaces: "first" stays at index 0 and the saved c and d follow
  // it.
  ASSERT_TRUE(WatchLoad(file));
  ASSERT_EQ(Debug().watches.size(), 3u);
  EXPECT_EQ(Debug().watches[1].expression, "c");
  EXPECT_EQ(Debug().watches[2].expression, "d");
  // Lines with either line end; empty ones become expressions too.
  std::ofstream(dir.path() / "crlf.txt", std::ios::binary) << "x\r\n\r\ny\n";
  WatchClear();
  ASSERT_TRUE(WatchLoad((dir.path() / "crlf.txt").string()));
  ASSERT_EQ(Debug().watches.size(), 3u);
  EXPECT_EQ(Debug().watches[0].expression, "x");
  // Unlike WatchAdd(""), a blank line read from a file keeps its empty expression.
  EXPECT_EQ(Debug().watches[1].expression, "");
  EXPECT_EQ(Debug().watches[2].expression, "y");
  // Files that cannot be read or written fail and leave the list.
  EXPECT_FALSE(WatchLoad((dir.path() / "missing.txt").string()));
  EXPECT_FALSE(WatchSave((dir.path() / "no/such/dir.txt").string()));
  // Neither failed call changed the three entries loaded from crlf.txt.
  EXPECT_EQ(Debug().watches.size(), 3u);
}

TEST_F(DebugTest, ExecuteCodeAndSpeed) {
  CounterGame();
  // Pauses after step 1 so that the code below runs in a live game.
  PauseAt() = 1;
  Play(1000);
  ASSERT_TRUE(Game().GamePaused);
  // The result tells whether the code compiled. Compiled code is kept as lastCode. The next call
  // fails to compile, while the one after it runs into an error and still returns true.
  EXPECT_TRUE(DebugExecuteCode("global.done = 5;"));
  EXPECT_EQ(Debug().lastCode, "global.done = 5;");
  EXPECT_FALSE(DebugExecuteCode("global.done = ;"));
  EXPECT_TRUE(DebugExecuteCode("global.done = global.done - 'a';"));  // run-time errors are silent
  EXPECT_TRUE(reports.empty());
  WatchAdd("global.done");
  // The failing subtraction left global.done at 5, as the new watch shows.
  EXPECT_EQ(Values(), std::vector<std::string>{"5"});

  // The current room's speed as text, which is 30 for the room CounterGame made.
  EXPECT_EQ(DebugCurrentSpeedText(), "30");
  EXPECT_TRUE(DebugSetSpeed("45"));
  EXPECT_EQ(CurrentRoom()->room_speed, 45);
  // Each rejected text leaves the speed at 45: a non-number, a decimal, empty text, and
  // 9999999999, which is more than a 32-bit int can hold.
  for (const char* bad : {"abc", "2.5", "", "9999999999"}) {
    EXPECT_FALSE(DebugSetSpeed(bad)) << bad;
    EXPECT_EQ(CurrentRoom()->room_speed, 45) << bad;
  }
  EXPECT_TRUE(DebugSetSpeed("-3"));  // the loop raises it to 1
  // DebugSetSpeed stores the parsed value unchanged, -3 included.
  EXPECT_EQ(CurrentRoom()->room_speed, -3);
  DebugStop();
}

TEST_F(DebugTest, InformationTexts) {
  const int32_t o = CounterGame();
  // Names are set so that the texts can show them. Two instances of obj_other are added as 100002
  // and 100003, and the first has creation code that sets mine.
  Objects().SlotAt(o).name = "obj_counter";
  const int32_t other = NewObject();
  Objects().SlotAt(other).name = "obj_other";
  Rooms().rooms.Get(0)->placedInstances.push_back(Placed(other, 100002, "mine = 'here';", 4, 5));
  Rooms().rooms.Get(0)->placedInstances.push_back(Placed(other, 100003));
  PauseAt() = 1;
  Play(1000);
  ASSERT_TRUE(Game().GamePaused);
  Run("global.alpha = 1.5;");

  DebugShowGlobal();
  EXPECT_EQ(Debug().global.caption, "Global Variables");
  const std::string& global = Debug().global.text;
  // The global text starts with mouse_x, padded to 20 columns.
  EXPECT_EQ(global.find("mouse_x:            "), 0u);
  // score and lives follow the separator directly; this game shows lives as -1.
  EXPECT_NE(global.find(kRule + L("score", "0") + L("lives", "-1")),
            std::string::npos);
  EXPECT_NE(global.find(L("room_speed", "30")), std::string::npos);
  // Variables set by game code come after the built-in ones, and 1.5 shows as 1.50, as reals do.
  EXPECT_NE(global.find(L("alpha", "1.50")), std::string::npos);
  EXPECT_NE(global.find(L("steps", "1")), std::string::npos);

  DebugShowInstances();
  EXPECT_EQ(Debug().instances.caption, "All Instances");
  // The columns are fixed: id, object name and sprite name, right-aligned under a header and a
  // 36-underscore rule. Here the rows come as 100001, 100002, 100003, and objects without a sprite
  // show <undefined>.
  EXPECT_EQ(Debug().instances.text,
            "   Id     Object Name    Sprite Name\r\n____________________________________\r\n"
            "100001    obj_counter    <undefined>\r\n"
            "100002      obj_other    <undefined>\r\n"
            "100003      obj_other    <undefined>\r\n");

  // By id, whatever the object; by name, the first instance of exactly that object.
  EXPECT_EQ(DebugShowLocal("100003"), 0);
  // Windows fill from index 0. The id request took window 0, this name request takes window 1, and
  // the unknown name takes window 2.
  EXPECT_EQ(DebugShowLocal("obj_other"), 1);
  EXPECT_EQ(DebugShowLocal("nothing"), 2);
  const auto& locals = Debug().locals;
  EXPECT_EQ(locals[0].caption, "Local Variables for 100003");
  EXPECT_EQ(locals[0].name, "##########");
  // Window 1 was opened by object name, so it holds no instance id (-1) and shows the first
  // instance of obj_other, 100002.
  EXPECT_EQ(locals[1].id, -1);
  // The local text begins with x and y: two 23-character lines fill the first 46 characters.
  EXPECT_EQ(locals[0].text.substr(0, 46), L("x", "0") + L("y", "0"));
  EXPECT_NE(locals[0].text.find(L("id", "100003")), std::string::npos);
  EXPECT_NE(locals[1].text.find(L("id", "100002")), std::string::npos);
  // The built-in variables end with path_scale. The variables set by the instance's creation code
  // follow the separator.
  EXPECT_NE(locals[1].text.find(L("path_scale", "1") + kRule + L("mine", "here")),
            std::string::npos);
  EXPECT_EQ(locals[2].text, "NO SUCH INSTANCE EXISTS");

  // After the instance goes, the next of that object shows; then none.
  EXPECT_TRUE(DebugExecuteCode("with (100002) instance_destroy();"));
  // The texts refresh on DebugStep, and after it the name window has moved on to the next
  // obj_other, 100003.
  DebugStep();
  EXPECT_NE(locals[1].text.find(L("id", "100003")), std::string::npos);
  EXPECT_TRUE(DebugExecuteCode("with (obj_other) instance_destroy();"));
  DebugStep();
  // With no obj_other left, the name window reports none. The instances text drops the destroyed
  // rows, and the count reads "1 inst" for the counter alone.
  EXPECT_EQ(locals[1].text, "NO SUCH INSTANCE EXISTS");
  EXPECT_EQ(Debug().instances.text.find("obj_other"), std::string::npos);
  EXPECT_EQ(Debug().instancesText, "1 inst");
  DebugStop();
}

TEST_F(DebugTest, LocalWindowsAreReusedAndLimited) {
  // Each distinct request opens a new window, up to kMaxLocalWindows. The next request gets -1 and
  // adds nothing. A window marked not visible is handed out again at its old index with the new
  // caption.
  for (size_t i = 0; i < kMaxLocalWindows; ++i) EXPECT_EQ(DebugShowLocal(std::to_string(i)), static_cast<int>(i));
  EXPECT_EQ(DebugShowLocal("one more"), -1);
  EXPECT_EQ(Debug().locals.size(), kMaxLocalWindows);
  Debug().locals[7].visible = false;  // closed by the user
  EXPECT_EQ(DebugShowLocal("again"), 7);
  EXPECT_EQ(Debug().locals[7].caption, "Local Variables for again");
}

TEST_F(DebugTest, DebugMessagesGoToTheMessagesWindowOnlyInDebugMode) {
  // In debug mode, show_debug_message makes the Messages window without showing it and appends the
  // text with CRLF ends. DebugShowMessages only makes the window visible.
  Invoke(nullptr, "show_debug_message", {RValue("hello")});
  EXPECT_TRUE(Debug().messages.made);
  EXPECT_FALSE(Debug().messages.visible);
  EXPECT_EQ(Debug().messages.caption, "Messages");
  EXPECT_EQ(Debug().messages.text, "hello\r\n\r\n");
  DebugShowMessages();
  EXPECT_TRUE(Debug().messages.visible);

  // A default DebugSession is outside debug mode. Posted text is dropped, no window is made, and
  // an update leaves the fps text empty.
  Debug() = DebugSession{};  // not in debug mode
  PostDebugText("lost");
  EXPECT_FALSE(Debug().messages.made);
  EXPECT_EQ(Debug().messages.text, "");
  UpdateDebugWindows();
  EXPECT_EQ(Debug().fpsText, "");
}

TEST_F(DebugTest, InformationTextsSaveAsFiles) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "info.txt";
  // The text is written byte for byte, and the binary read gets the same CRLF pairs back. Saving
  // into a directory that does not exist fails.
  ASSERT_TRUE(SaveDebugText("a\r\nb\r\n", file.string()));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a\r\nb\r\n");
  EXPECT_FALSE(SaveDebugText("x", (dir.path() / "no/dir.txt").string()));
}

}  // namespace
}  // namespace hearth::test
