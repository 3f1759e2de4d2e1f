#include "world/function_input.h"

#include <SDL.h>

#include <cmath>

#include "code/function_registry.h"
#include "platform/event_pump.h"
#include "world/input.h"
#include "world/input_joystick.h"
#include "world/input_sdl.h"
#include "world/input_state.h"

namespace hearth {

namespace {

constexpr int32_t kNumLock = 144;

int32_t Int(const RValue& v) { return static_cast<int32_t>(std::nearbyint(v.real)); }
bool Bool(const RValue& v) { return v.real >= 0.5; }
RValue Truth(bool b) { return RValue(b ? 1.0 : 0.0); }

// 0 asks whether no key is set, 1 whether any is, 2..255 about that key.
bool CheckKeys(const std::array<bool, kKeyCount>& flags, int32_t key) {
  if (key == 0 || key == 1) {
    bool any = false;
    for (bool f : flags) any = any || f;
    return key == 1 ? any : !any;
  }
  return key >= 2 && key < kKeyCount && flags[key];
}

// -1 any button, 0 none, 1..3 that button.
bool CheckButtons(const std::array<bool, 4>& flags, int32_t b) {
  const bool any = flags[1] || flags[2] || flags[3];
  if (b == -1) return any;
  if (b == 0) return !any;
  return b >= 1 && b <= 3 && flags[b];
}

template <std::array<bool, kKeyCount> KeyboardMouseState::*Flags>
void FnKeyboardCheck(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  r = Truth(CheckKeys(KeyboardMouse().*Flags, Int(a[0])));
}

template <std::array<bool, 4> KeyboardMouseState::*Flags>
void FnMouseCheck(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  r = Truth(CheckButtons(KeyboardMouse().*Flags, Int(a[0])));
}

void FnKeyboardCheckDirect(CInstance*, CInstance*, int, RValue* a, RValue& r) { r = Truth(KeyHeldNow(Int(a[0]))); }

void FnKeyboardKeyPress(CInstance*, CInstance*, int, RValue* a, RValue&) { HandleKeyDown(Int(a[0])); }
void FnKeyboardKeyRelease(CInstance*, CInstance*, int, RValue* a, RValue&) { HandleKeyUp(Int(a[0])); }

void FnKeyboardGetNumlock(CInstance*, CInstance*, int, RValue*, RValue& r) { r = Truth(NumLockOn()); }

void FnKeyboardSetNumlock(CInstance*, CInstance*, int, RValue* a, RValue&) {
  const bool on = Bool(a[0]);
  if (on == NumLockOn()) return;
  HandleKeyDown(kNumLock);
  HandleKeyUp(kNumLock);
  SetNumLock(on);
}

void FnKeyboardSetMap(CInstance*, CInstance*, int, RValue* a, RValue&) {
  const int32_t from = Int(a[0]);
  if (from >= 0 && from < kKeyCount) KeyboardMouse().KeyMap[from] = Int(a[1]);
}

void FnKeyboardGetMap(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  const int32_t key = Int(a[0]);
  r = RValue(key >= 0 && key < kKeyCount ? KeyboardMouse().KeyMap[key] : key);
}

void FnKeyboardUnsetMap(CInstance*, CInstance*, int, RValue*, RValue&) { KeyboardMouse().ResetKeyMap(); }

void FnKeyboardClear(CInstance*, CInstance*, int, RValue* a, RValue&) {
  ProcessWindowMessages();
  const int32_t key = Int(a[0]);
  if (key < 0 || key >= kKeyCount) return;
  KeyboardMouseState& s = KeyboardMouse();
  s.KeyDown[key] = s.KeyPressed[key] = s.KeyReleased[key] = false;
}

void FnMouseClear(CInstance*, CInstance*, int, RValue* a, RValue&) {
  ProcessWindowMessages();
  const int32_t b = Int(a[0]);
  if (b < 1 || b > 3) return;
  KeyboardMouseState& s = KeyboardMouse();
  s.ButtonDown[b] = s.ButtonPressed[b] = s.ButtonReleased[b] = false;
}

void FnIoClear(CInstance*, CInstance*, int, RValue*, RValue&) {
  ProcessWindowMessages();
  ClearInput();
}

void FnIoHandle(CInstance*, CInstance*, int, RValue*, RValue&) { ProcessWindowMessages(); }

// Waits, with the window alive, until a handler sets the field again.
template <int32_t InputState::*Field>
void FnWait(CInstance*, CInstance*, int, RValue*, RValue&) {
  Input().*Field = 0;
  for (;;) {
    ProcessWindowMessages();
    if (Input().*Field != 0) return;
    SDL_Delay(50);
  }
}

bool Joystick(const RValue& id, JoystickState& j) { return ReadJoystick(Int(id), j); }

void FnJoystickExists(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  r = Truth(Joystick(a[0], j));
}

void FnJoystickDirection(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  if (!Joystick(a[0], j)) {
    r = RValue(101.0);
    return;
  }
  const int row = j.y <= 19999 ? 6 : j.y < 44001 ? 3 : 0;
  const int column = j.x < 20000 ? 1 : j.x > 44000 ? 3 : 2;
  r = RValue(static_cast<double>(96 + row + column));
}

void FnJoystickName(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  r = RValue(Joystick(a[0], j) ? j.name : std::string());
}

void FnJoystickAxes(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  r = RValue(Joystick(a[0], j) ? j.axes : 0);
}

void FnJoystickButtons(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  r = RValue(Joystick(a[0], j) ? j.buttonCount : 0);
}

void FnJoystickHasPov(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  r = Truth(Joystick(a[0], j) && j.hasPov);
}

void FnJoystickCheckButton(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  const int32_t b = Int(a[1]);
  r = Truth(b >= 1 && b <= 32 && Joystick(a[0], j) && (j.buttons & (1u << (b - 1))) != 0);
}

template <int32_t JoystickState::*Axis>
void FnJoystickAxis(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  r = RValue(Joystick(a[0], j) ? j.*Axis / 32767.0 - 1 : 0.0);
}

void FnJoystickPov(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  JoystickState j;
  r = RValue(Joystick(a[0], j) && j.pov <= 36000 ? j.pov / 100.0 : -1.0);
}

}  // namespace

void RegisterInputFunctions() {
  InstallInputHandlers();
  RegisterFunction("keyboard_check", &FnKeyboardCheck<&KeyboardMouseState::KeyDown>, 1);
  RegisterFunction("keyboard_check_pressed", &FnKeyboardCheck<&KeyboardMouseState::KeyPressed>, 1);
  RegisterFunction("keyboard_check_released", &FnKeyboardCheck<&KeyboardMouseState::KeyReleased>, 1);
  RegisterFunction("keyboard_check_direct", &FnKeyboardCheckDirect, 1);
  RegisterFunction("keyboard_key_press", &FnKeyboardKeyPress, 1);
  RegisterFunction("keyboard_key_release", &FnKeyboardKeyRelease, 1);
  RegisterFunction("keyboard_get_numlock", &FnKeyboardGetNumlock, 0);
  RegisterFunction("keyboard_set_numlock", &FnKeyboardSetNumlock, 1);
  RegisterFunction("keyboard_set_map", &FnKeyboardSetMap, 2);
  RegisterFunction("keyboard_get_map", &FnKeyboardGetMap, 1);
  RegisterFunction("keyboard_unset_map", &FnKeyboardUnsetMap, 0);
  RegisterFunction("keyboard_clear", &FnKeyboardClear, 1);
  RegisterFunction("keyboard_wait", &FnWait<&InputState::keyboard_lastkey>, 0);
  RegisterFunction("mouse_check_button", &FnMouseCheck<&KeyboardMouseState::ButtonDown>, 1);
  RegisterFunction("mouse_check_button_pressed", &FnMouseCheck<&KeyboardMouseState::ButtonPressed>, 1);
  RegisterFunction("mouse_check_button_released", &FnMouseCheck<&KeyboardMouseState::ButtonReleased>, 1);
  RegisterFunction("mouse_clear", &FnMouseClear, 1);
  RegisterFunction("mouse_wait", &FnWait<&InputState::mouse_lastbutton>, 0);
  RegisterFunction("io_clear", &FnIoClear, 0);
  RegisterFunction("io_handle", &FnIoHandle, 0);
  RegisterFunction("joystick_exists", &FnJoystickExists, 1);
  RegisterFunction("joystick_direction", &FnJoystickDirection, 1);
  RegisterFunction("joystick_name", &FnJoystickName, 1);
  RegisterFunction("joystick_axes", &FnJoystickAxes, 1);
  RegisterFunction("joystick_buttons", &FnJoystickButtons, 1);
  RegisterFunction("joystick_has_pov", &FnJoystickHasPov, 1);
  RegisterFunction("joystick_check_button", &FnJoystickCheckButton, 2);
  RegisterFunction("joystick_xpos", &FnJoystickAxis<&JoystickState::x>, 1);
  RegisterFunction("joystick_ypos", &FnJoystickAxis<&JoystickState::y>, 1);
  RegisterFunction("joystick_zpos", &FnJoystickAxis<&JoystickState::z>, 1);
  RegisterFunction("joystick_rpos", &FnJoystickAxis<&JoystickState::r>, 1);
  RegisterFunction("joystick_upos", &FnJoystickAxis<&JoystickState::u>, 1);
  RegisterFunction("joystick_vpos", &FnJoystickAxis<&JoystickState::v>, 1);
  RegisterFunction("joystick_pov", &FnJoystickPov, 1);
}

}  // namespace hearth
