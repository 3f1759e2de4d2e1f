// Keyboard and mouse state, the keyboard and mouse phases, and scripted input.

#include <cmath>

#include "motion_fixture.h"
#include "world/event_names.h"
#include "world/input.h"
#include "world/input_script.h"
#include "world/input_sdl.h"
#include "world/input_state.h"

namespace hearth::test {
namespace {

// Each test starts with no keys or buttons held, an identity key map and input unblocked; TearDown
// clears input and the key map again, but InputBlocked is reset only by the next SetUp.
class InputTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    ClearInput();
    KeyboardMouse().ResetKeyMap();
    KeyboardMouse().InputBlocked = false;
  }
  void TearDown() override {
    ClearInput();
    KeyboardMouse().ResetKeyMap();
    MotionTest::TearDown();
  }
};

// Pressing 65 and then 66 makes 66 both keyboard_key and keyboard_lastkey. Releasing 65 leaves
// keyboard_key at 66, since 65 is no longer the key held last, and 65 still gets its released
// flag.
TEST_F(InputTest, KeyFlagsAndVariables) {
  HandleKeyDown(65);
  HandleKeyDown(65);  // auto-repeat: no second press
  EXPECT_TRUE(KeyboardMouse().KeyPressed[65]);
  EXPECT_EQ(Input().keyboard_key, 65);
  HandleKeyDown(66);
  HandleKeyUp(65);  // not the key held last: keyboard_key stays
  EXPECT_EQ(Input().keyboard_key, 66);
  EXPECT_EQ(Input().keyboard_lastkey, 66);
  EXPECT_TRUE(KeyboardMouse().KeyReleased[65]);
  CInstance* i = AddInstance(NewObject(), 0, 0);
  EXPECT_EQ(Eval(i, "keyboard_check(66)"), 1);
  EXPECT_EQ(Eval(i, "keyboard_check(65)"), 0);
  EXPECT_EQ(Eval(i, "keyboard_check_released(65)"), 1);
  EXPECT_EQ(Eval(i, "keyboard_check(vk_anykey)"), 1);
  EXPECT_EQ(Eval(i, "keyboard_check(vk_nokey)"), 0);
  // Ending the step clears the per-step pressed and released flags but keeps held keys, so 66
  // still checks as down.
  EndStepInput();
  EXPECT_EQ(Eval(i, "keyboard_check_pressed(vk_anykey)"), 0);
  EXPECT_EQ(Eval(i, "keyboard_check(66)"), 1);
  HandleKeyUp(66);
  HandleKeyDown(3);  // low keys count for "any key"
  EXPECT_EQ(Eval(i, "keyboard_check(1)"), 1);
}

// Mapping 65 to 66 makes a press of 65 count as 66, both in the held flags and in
// keyboard_lastkey. Keys never mapped, even past 255 such as 300, map to themselves, and
// keyboard_unset_map puts 65 back to itself.
TEST_F(InputTest, KeyMapMakesOneKeyAnother) {
  CInstance* i = AddInstance(NewObject(), 0, 0);
  ASSERT_EQ(RunAs(i, "keyboard_set_map(65, 66);"), "");
  EXPECT_EQ(Eval(i, "keyboard_get_map(65)"), 66);
  EXPECT_EQ(Eval(i, "keyboard_get_map(300)"), 300);
  HandleKeyDown(65);
  EXPECT_EQ(Eval(i, "keyboard_check(66)"), 1);
  EXPECT_EQ(Input().keyboard_lastkey, 66);
  ASSERT_EQ(RunAs(i, "keyboard_unset_map();"), "");
  EXPECT_EQ(Eval(i, "keyboard_get_map(65)"), 65);
}

// Key and button numbers beyond the integers saturate, and NaN is 0 (no key, no button).
TEST_F(InputTest, KeyAndButtonNumbersBeyondTheIntegers) {
  const double nan = std::nan("");
  CInstance* i = AddInstance(NewObject(), 0, 0);
  // Rows run in order on shared state, so a map set in one row is read by the next: setting key 0
  // through NaN and then reading key 0 gives 66. NaN as a key or button checks true while nothing
  // is held, and codes out of range check as 0.
  const struct {
    const char* function;
    std::vector<RValue> args;
    double result;
  } steps[] = {
      {"keyboard_set_map", {0, 1e10}, 0},
      {"keyboard_get_map", {0}, 2147483647},
      {"keyboard_set_map", {0, -1e10}, 0},
      {"keyboard_get_map", {0}, -2147483648.0},
      {"keyboard_unset_map", {}, 0},
      {"keyboard_get_map", {1e10}, 2147483647},
      {"keyboard_get_map", {-1e10}, -2147483648.0},
      {"keyboard_get_map", {nan}, 0},
      {"keyboard_set_map", {nan, 66}, 0},
      {"keyboard_get_map", {0}, 66},
      {"keyboard_check", {nan}, 1},  // nothing is held
      {"keyboard_check_pressed", {nan}, 1},
      {"keyboard_check", {1e10}, 0},
      {"keyboard_check", {-1e10}, 0},
      {"mouse_check_button", {nan}, 1},
      {"mouse_check_button_released", {nan}, 1},
      {"mouse_check_button", {1e10}, 0},
      {"mouse_check_button", {-1e10}, 0},
      {"keyboard_key_press", {1e10}, 0},
      {"keyboard_check", {1}, 0},  // pressing a key beyond the table did nothing
  };
  for (const auto& step : steps) {
    const RValue result = Invoke(i, step.function, step.args);
    // On failure, the message names the function and its first argument, or 0 when it takes none.
    EXPECT_EQ(result.real, step.result) << step.function << "(" << (step.args.empty() ? 0 : step.args[0].real) << ")";
  }
}

TEST_F(InputTest, TypedText) {
  HandleCharacter(8);  // backspace on nothing
  EXPECT_EQ(Input().keyboard_string, "");
  for (int n = 0; n < 1100; ++n) HandleCharacter(static_cast<uint8_t>('a' + n % 26));
  HandleCharacter('!');
  // Trimmed to 1024 before each character is added.
  EXPECT_EQ(Input().keyboard_string.size(), 1025u);
  EXPECT_EQ(Input().keyboard_string.back(), '!');
  // Backspace trims first as well: 1025 becomes 1024, then one character goes, leaving 1023.
  HandleCharacter(8);
  EXPECT_EQ(Input().keyboard_string.size(), 1023u);
  // A carriage return sets keyboard_lastchar but adds nothing to keyboard_string.
  HandleCharacter(13);
  EXPECT_EQ(Input().keyboard_lastchar, 13);
  EXPECT_EQ(Input().keyboard_string.size(), 1023u);
}

// Button 2 is the right button. After its release mb_none checks true, its released flag is set
// and mouse_lastbutton stays 2. With InputBlocked set, key and button downs leave no held state.
TEST_F(InputTest, MouseButtonsAndBlockedInput) {
  CInstance* i = AddInstance(NewObject(), 0, 0);
  HandleMouseDown(2);
  EXPECT_EQ(Eval(i, "mouse_check_button(mb_right)"), 1);
  EXPECT_EQ(Eval(i, "mouse_check_button(mb_any)"), 1);
  EXPECT_EQ(Eval(i, "mouse_check_button_pressed(mb_left)"), 0);
  HandleMouseUp(2);
  EXPECT_EQ(Eval(i, "mouse_check_button(mb_none)"), 1);
  EXPECT_EQ(Eval(i, "mouse_check_button_released(2)"), 1);
  EXPECT_EQ(Input().mouse_lastbutton, 2);
  KeyboardMouse().InputBlocked = true;
  HandleKeyDown(65);
  HandleMouseDown(1);
  EXPECT_FALSE(KeyboardMouse().KeyDown[65]);
  EXPECT_FALSE(KeyboardMouse().ButtonDown[1]);
}

TEST_F(InputTest, KeyboardPhaseForPressedHeldAndReleasedKeys) {
  const int32_t o = NewObject();
  SetEvent(o, ev_keyboard, 37, {Code("global.log += 'k';")});
  SetEvent(o, ev_keypress, 37, {Code("global.log += 'p';")});
  SetEvent(o, ev_keyrelease, 37, {Code("global.log += 'r';")});
  SetEvent(o, ev_keyboard, 1, {Code("global.log += 'A';")});
  SetEvent(o, ev_keyboard, 0, {Code("global.log += '0';")});
  BuildEventLists();
  AddInstance(o, 0, 0);
  // One step of the keyboard phase: keyboard events run, the step's pressed and released flags are
  // cleared, and a space closes that step's word in the log.
  auto step = [this] {
    KeyboardEvents();
    EndStepInput();
    Run("global.log += ' ';");
  };
  step();
  HandleKeyDown(37);
  step();
  step();
  HandleKeyUp(37);
  step();
  // Down and up between two steps still gives all three.
  HandleKeyDown(37);
  HandleKeyUp(37);
  step();
  // Nothing held runs the no-key event 0. The first press gives the key event, the any-key event 1
  // and the press event, and holding gives only key and any-key. After the release, the no-key
  // event runs before the release event. A press and release within one step runs key, any-key,
  // press and release, with no no-key event.
  EXPECT_EQ(Log(), "0 kAp kA 0r kApr ");
}

// With CloseAsEsc off, a close request runs the ev_other 30 event. With it on, the request marks
// Esc (27) as held and as the last key, but sets no pressed flag.
TEST_F(InputTest, CloseButtonWithoutCloseAsEsc) {
  const int32_t o = NewObject();
  SetEvent(o, ev_other, 30, {Code("global.log += 'close';")});
  BuildEventLists();
  AddInstance(o, 0, 0);
  Runner().GameSettings.CloseAsEsc = false;
  HandleCloseRequest();
  EXPECT_EQ(Log(), "close");
  Runner().GameSettings.CloseAsEsc = true;
  HandleCloseRequest();
  EXPECT_TRUE(KeyboardMouse().KeyDown[27]);
  EXPECT_FALSE(KeyboardMouse().KeyPressed[27]);
  EXPECT_EQ(Input().keyboard_lastkey, 27);
}

// Arrow, letter and digit scancodes map to their key codes, F1 to 112, keypad 0 to 96 and right
// shift to 16. A code with no key, such as 7, maps back to SDL_SCANCODE_UNKNOWN.
TEST_F(InputTest, ScancodesGiveTheKeyCodesGamesExpect) {
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_LEFT), 37);
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_A), 65);
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_0), 48);
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_F1), 112);
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_KP_0), 96);
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_RSHIFT), 16);
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_RETURN), 13);
  EXPECT_EQ(ScancodeFromVirtualKey(32), SDL_SCANCODE_SPACE);
  EXPECT_EQ(ScancodeFromVirtualKey(7), SDL_SCANCODE_UNKNOWN);
}

// Covers each line form: comments, blank lines, pointer moves, button up and down, wheel, key up
// and down, and a CRLF ending. FormatInput writes each parsed event back as its source text.
TEST(InputScriptTest, ParsesEveryFormAndNamesTheBadLine) {
  std::vector<ScriptedInput> events;
  std::string error;
  const char* text =
      "# comment\n"
      "\n"
      "1 mouse 10 20\n"
      "1 mouse down left\n"
      "2 mouse up middle\n"
      "2 wheel down\n"
      "3 key down 37\n"
      "3 key up 37\r\n";
  ASSERT_TRUE(ParseInputScript(text, events, error)) << error;
  std::string round;
  for (const ScriptedInput& e : events) round += FormatInput(e.step, e.event) + "|";
  EXPECT_EQ(round, "1 mouse 10 20|1 mouse down left|2 mouse up middle|2 wheel down|3 key down 37|3 key up 37|");
  for (const char* bad : {"1 key down\n", "0 key down 37\n", "1 key push 37\n", "1 mouse down thumb\n",
                          "x wheel up\n", "1 key down 256\n", "1 wheel sideways\n"}) {
    EXPECT_FALSE(ParseInputScript(std::string("# ok\n") + bad, events, error)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
  // A step that goes back is a mistake, not something to reorder.
  EXPECT_FALSE(ParseInputScript("3 key down 37\n# note\n1 key up 37\n", events, error));
  EXPECT_EQ(error, "line 3: step 1 comes before step 3 of an earlier line");
}

// After the word answer and one space, the rest of the line is kept as is, with extra and trailing
// spaces but without the CR, and a bare answer gives empty text. Several events may share a step
// and steps may skip ahead, but step 0 or a step lower than an earlier one fails.
TEST(InputScript, AnswerLinesKeepTheRestOfTheLine) {
  std::vector<ScriptedInput> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript("1 answer  two  spaces \r\n1 answer\n2 key down 65\n4 answer 3\n", events, error))
      << error;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(events[0].isAnswer);
  EXPECT_EQ(events[0].answer, " two  spaces ");
  EXPECT_TRUE(events[1].isAnswer);
  EXPECT_EQ(events[1].answer, "");
  EXPECT_FALSE(events[2].isAnswer);
  EXPECT_EQ(events[3].step, 4);
  EXPECT_EQ(events[3].answer, "3");
  EXPECT_FALSE(ParseInputScript("0 answer yes\n", events, error));
  EXPECT_FALSE(ParseInputScript("2 answer yes\n1 answer no\n", events, error));
}

}  // namespace
}  // namespace hearth::test
