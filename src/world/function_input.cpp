/*
 * Implements the keyboard, mouse and joystick script functions over the shared KeyboardMouseState
 * and InputState records and ReadJoystick. The check functions are templates on a pointer to
 * member, so one body reads the down, pressed or released arrays. Clearing and waiting pump window
 * messages before touching the state. Joystick functions read a fresh JoystickState on each call
 * and give a neutral answer when none can be read.
 */
#include "world/function_input.h"

#include <SDL.h>

#include "code/builtin.h"
#include "platform/event_pump.h"
#include "world/input.h"
#include "world/input_joystick.h"
#include "world/input_sdl.h"
#include "world/input_state.h"

namespace hearth {

namespace {

// The key code sent for the simulated Num Lock press.
constexpr int32_t kNumLock = 144;

// 0 asks whether no key is set, 1 whether any is, 2..255 about that key.
bool CheckKeys(const std::array<bool, kKeyCount>& flags, int32_t key) {
  // For example, key 1 with only key 65 set is true, and key 0 is then false.
  if (key == 0 || key == 1) {
    bool any = false;
    for (bool f : flags) any = any || f;
    return key == 1 ? any : !any;
  }
  // Codes below 0, or at or past kKeyCount, are always false.
  return key >= 2 && key < kKeyCount && flags[key];
}

// -1 any button, 0 none, 1..3 that button.
bool CheckButtons(const std::array<bool, 4>& flags, int32_t b) {
  // Index 0 of the button array is never read. Buttons are 1 to 3.
  const bool any = flags[1] || flags[2] || flags[3];
  if (b == -1) return any;
  if (b == 0) return !any;
  // Values below -1 or above 3 are false.
  return b >= 1 && b <= 3 && flags[b];
}

template <std::array<bool, kKeyCount> KeyboardMouseState::*Flags>
bool KeyboardCheck(int32_t key) {
  // The Flags template argument picks which of the three key arrays is read.
  return CheckKeys(KeyboardMouse().*Flags, key);
}

template <std::array<bool, 4> KeyboardMouseState::*Flags>
bool MouseCheck(int32_t button) {
  return CheckButtons(KeyboardMouse().*Flags, button);
}

void KeyboardSetNumlock(bool on) {
  // Nothing happens when Num Lock is already in the asked state.
  if (on == NumLockOn()) return;
  HandleKeyDown(kNumLock);
  HandleKeyUp(kNumLock);
  // The stored state is set after the simulated press and release of key 144.
  SetNumLock(on);
}

void KeyboardClear(int32_t key) {
  // Window messages are taken in first, so queued input is absorbed before the flags are cleared
  // instead of setting them again later.
  ProcessWindowMessages();
  // Out-of-range keys still get the message pumping but change no flags.
  if (key < 0 || key >= kKeyCount) return;
  KeyboardMouseState& s = KeyboardMouse();
  s.KeyDown[key] = s.KeyPressed[key] = s.KeyReleased[key] = false;
}

void MouseClear(int32_t b) {
  ProcessWindowMessages();
  if (b < 1 || b > 3) return;
  KeyboardMouseState& s = KeyboardMouse();
  // All three flags of the button are cleared together.
  s.ButtonDown[b] = s.ButtonPressed[b] = s.ButtonReleased[b] = false;
}

// Waits, with the window alive, until a handler sets the field again.
template <int32_t InputState::*Field>
void Wait() {
  // The field is zeroed first so that only input arriving after the call ends the wait.
  Input().*Field = 0;
  for (;;) {
    ProcessWindowMessages();
    if (Input().*Field != 0) return;
    // There is no timeout: the loop polls every 50 ms until a handler writes a nonzero value.
    SDL_Delay(50);
  }
}

// The numbered keypad direction the stick points to; 101 without a joystick.
double JoystickDirection(int32_t id) {
  JoystickState j;
  if (!ReadJoystick(id, j)) return 101;
  // Row 6 is the top, 3 the middle and 0 the bottom. Columns run 1 to 3 from left to right. For
  // example, a centred stick (32000, 32000) gives 96+3+2 = 101, and the top-left corner gives 103.
  const int row = j.y <= 19999 ? 6 : j.y < 44001 ? 3 : 0;
  const int column = j.x < 20000 ? 1 : j.x > 44000 ? 3 : 2;
  return 96 + row + column;
}

bool JoystickCheckButton(int32_t id, int32_t b) {
  JoystickState j;
  // Button b is bit b-1 of the mask. The range 1 to 32 keeps the shift inside 32 bits.
  return b >= 1 && b <= 32 && ReadJoystick(id, j) && (j.buttons & (1u << (b - 1))) != 0;
}

template <int32_t JoystickState::*Axis>
double JoystickAxis(int32_t id) {
  JoystickState j;
  // Maps a raw axis value onto about -1 to 1, so 32767 gives 0. Without a joystick the answer is
  // 0.
  return ReadJoystick(id, j) ? j.*Axis / 32767.0 - 1 : 0.0;
}

}  // namespace

// Input handlers are installed before the functions are registered under the "input" group.
void RegisterInputFunctions() {
  InstallInputHandlers();
  RegisterFunctions("input", {
      Builtin<&KeyboardCheck<&KeyboardMouseState::KeyDown>>("keyboard_check"),
      Builtin<&KeyboardCheck<&KeyboardMouseState::KeyPressed>>("keyboard_check_pressed"),
      Builtin<&KeyboardCheck<&KeyboardMouseState::KeyReleased>>("keyboard_check_released"),
      Builtin("keyboard_check_direct", [](int32_t key) { return KeyHeldNow(key); }),
      Builtin("keyboard_key_press", [](int32_t key) { HandleKeyDown(key); }),
      Builtin("keyboard_key_release", [](int32_t key) { HandleKeyUp(key); }),
      Builtin("keyboard_get_numlock", [] { return NumLockOn(); }),
      Builtin<&KeyboardSetNumlock>("keyboard_set_numlock"),
      Builtin("keyboard_set_map",
              [](int32_t from, int32_t to) {
                // Out-of-range source keys are ignored.
                if (from >= 0 && from < kKeyCount) KeyboardMouse().KeyMap[from] = to;
              }),
      Builtin("keyboard_get_map",
              [](int32_t key) { return key >= 0 && key < kKeyCount ? KeyboardMouse().KeyMap[key] : key; }),
      Builtin("keyboard_unset_map", [] { KeyboardMouse().ResetKeyMap(); }),
      Builtin<&KeyboardClear>("keyboard_clear"),
      Builtin<&Wait<&InputState::keyboard_lastkey>>("keyboard_wait"),
      Builtin<&MouseCheck<&KeyboardMouseState::ButtonDown>>("mouse_check_button"),
      Builtin<&MouseCheck<&KeyboardMouseState::ButtonPressed>>("mouse_check_button_pressed"),
      Builtin<&MouseCheck<&KeyboardMouseState::ButtonReleased>>("mouse_check_button_released"),
      Builtin<&MouseClear>("mouse_clear"),
      Builtin<&Wait<&InputState::mouse_lastbutton>>("mouse_wait"),
      Builtin("io_clear",
              [] {
                // Messages are pumped before ClearInput, as in keyboard_clear.
                ProcessWindowMessages();
                ClearInput();
              }),
      Builtin("io_handle", [] { ProcessWindowMessages(); }),
      Builtin("joystick_exists",
              [](int32_t id) {
                JoystickState j;
                // A successful read counts as the joystick existing.
                return ReadJoystick(id, j);
              }),
      Builtin<&JoystickDirection>("joystick_direction"),
      Builtin("joystick_name",
              [](int32_t id) {
                JoystickState j;
                // Without a joystick the name is an empty string.
                return ReadJoystick(id, j) ? j.name : std::string();
              }),
      Builtin("joystick_axes",
              [](int32_t id) {
                JoystickState j;
                return ReadJoystick(id, j) ? j.axes : 0;
              }),
      Builtin("joystick_buttons",
              [](int32_t id) {
                JoystickState j;
                return ReadJoystick(id, j) ? j.buttonCount : 0;
              }),
      Builtin("joystick_has_pov",
              [](int32_t id) {
                JoystickState j;
                return ReadJoystick(id, j) && j.hasPov;
              }),
      Builtin<&JoystickCheckButton>("joystick_check_button"),
      Builtin<&JoystickAxis<&JoystickState::x>>("joystick_xpos"),
      Builtin<&JoystickAxis<&JoystickState::y>>("joystick_ypos"),
      Builtin<&JoystickAxis<&JoystickState::z>>("joystick_zpos"),
      Builtin<&JoystickAxis<&JoystickState::r>>("joystick_rpos"),
      Builtin<&JoystickAxis<&JoystickState::u>>("joystick_upos"),
      Builtin<&JoystickAxis<&JoystickState::v>>("joystick_vpos"),
      Builtin("joystick_pov",
              [](int32_t id) {
                JoystickState j;
                // Values up to 36000 are divided by 100. Larger values, or no joystick, give -1.
                return ReadJoystick(id, j) && j.pov <= 36000 ? j.pov / 100.0 : -1.0;
              }),
  });
}

}  // namespace hearth
