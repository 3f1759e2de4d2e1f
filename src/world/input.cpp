/*
 * Turns window input into the game's input flags, variables and events. The Handle functions run
 * between steps and do nothing while InputBlocked is set. They record keys, buttons and the wheel
 * as held, pressed and released flags in KeyboardMouseState, and update the InputState variables.
 * During a step, KeyboardEvents, MouseEvents and JoystickEvents turn those flags into events.
 * EndStepInput must run after them to clear the one-step flags; held flags carry over to the next
 * step.
 */
#include "world/input.h"

#include "base/game_runtime.h"
#include "graphics/window.h"
#include "base/runner_state.h"
#include "world/collision.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/input_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/input_joystick.h"

namespace hearth {

namespace {

constexpr int32_t kEsc = 27;
constexpr int32_t kCloseButtonEvent = 30;
constexpr size_t kMaxTypedText = 1024;

// Mouse event numbers.
constexpr int32_t kNoButton = 3, kMouseEnter = 10, kMouseLeave = 11, kGlobalPress = 12, kGlobalRelease = 13;
constexpr int32_t kWheelUp = 60, kWheelDown = 61;

// Only 1 to 3 index the button arrays, so every other value is dropped by the handlers before it
// touches them.
bool ValidButton(int32_t b) { return b >= 1 && b <= 3; }

// The event for every instance of the listed objects that contains the point.
void UnderMouse(int32_t number, int32_t mx, int32_t my) {
  for (int32_t object : EventObjects(ev_mouse, number)) {
    const auto& list = RoomInstances().OfExactObject(object);
    const size_t count = list.size();
    // The loop is bounded by both the starting count and the current size, because an event can
    // add or remove instances. Added ones are not visited, and a shrunk list is never read past
    // its end.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
      CInstance* inst = list[i];
      if (!inst->destroyed && InstanceMeetsPoint(*inst, mx, my, true)) {
        PerformInstanceEvent(inst, inst, ev_mouse, number);
      }
    }
  }
}

// An instance fires only when the first point is inside it and the second is outside. Passing new
// then old positions gives enter events; swapping them gives leave events.
void EnterOrLeave(int32_t number, int32_t inX, int32_t inY, int32_t outX, int32_t outY) {
  for (int32_t object : EventObjects(ev_mouse, number)) {
    const auto& list = RoomInstances().OfExactObject(object);
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
      CInstance* inst = list[i];
      if (!inst->destroyed && InstanceMeetsPoint(*inst, inX, inY, true) &&
          !InstanceMeetsPoint(*inst, outX, outY, true)) {
        PerformInstanceEvent(inst, inst, ev_mouse, number);
      }
    }
  }
}

// Events per flag from 8 up, then the "no key" (0) or "any key" (1) event.
void KeyEvents(int32_t type, const std::array<bool, kKeyCount>& a, const std::array<bool, kKeyCount>* b) {
  bool any = false;
  // Codes below 8 get no event of their own, which leaves numbers 0 and 1 free for the no-key and
  // any-key events.
  for (int k = 8; k < kKeyCount; ++k) {
    if (a[k] || (b && (*b)[k])) {
      any = true;
      DispatchEvent(type, k);
    }
  }
  DispatchEvent(type, any ? 1 : 0);
}

}  // namespace

KeyboardMouseState& KeyboardMouse() {
  return RuntimePart<KeyboardMouseState>();
}

void HandleKeyDown(int32_t code) {
  KeyboardMouseState& s = KeyboardMouse();
  // Both values are range-checked: the raw code indexes KeyMap, and the mapped key indexes the
  // flag arrays.
  if (s.InputBlocked || code < 0 || code >= kKeyCount) return;
  const int32_t k = s.KeyMap[code];
  if (k < 0 || k >= kKeyCount) return;
  Input().keyboard_lastkey = k;
  Input().keyboard_key = k;
  // A key is marked pressed only when it goes from up to down, so auto-repeated downs keep it held
  // without pressing it again.
  if (!s.KeyDown[k]) s.KeyPressed[k] = true;
  s.KeyDown[k] = true;
}

void HandleKeyUp(int32_t code) {
  KeyboardMouseState& s = KeyboardMouse();
  if (s.InputBlocked || code < 0 || code >= kKeyCount) return;
  const int32_t k = s.KeyMap[code];
  if (k < 0 || k >= kKeyCount) return;
  // keyboard_key drops to 0 only when the released key is the one it names. Releasing an older key
  // while a newer one is held leaves it unchanged.
  if (k == Input().keyboard_key) Input().keyboard_key = 0;
  s.KeyDown[k] = false;
  s.KeyReleased[k] = true;
}

void HandleCharacter(uint8_t ch) {
  if (KeyboardMouse().InputBlocked) return;
  InputState& in = Input();
  in.keyboard_lastchar = ch;
  std::string& text = in.keyboard_string;
  // The text is trimmed from the front before appending, keeping the newest characters. At 1025
  // bytes one byte is erased and the new character brings it back to 1025, so it never grows past
  // that.
  if (text.size() > kMaxTypedText) text.erase(0, text.size() - kMaxTypedText);
  if (ch == 8) {
    if (!text.empty()) text.pop_back();
  } else if (ch > 31) {
    text.push_back(static_cast<char>(ch));
  }
}

void HandleMouseDown(int32_t b) {
  KeyboardMouseState& s = KeyboardMouse();
  if (s.InputBlocked || !ValidButton(b)) return;
  Input().mouse_lastbutton = b;
  Input().mouse_button = b;
  s.ButtonDown[b] = true;
  s.ButtonPressed[b] = true;
}

void HandleMouseUp(int32_t b) {
  KeyboardMouseState& s = KeyboardMouse();
  if (s.InputBlocked || !ValidButton(b)) return;
  Input().mouse_button = 0;
  s.ButtonDown[b] = false;
  s.ButtonReleased[b] = true;
}

void HandleWheel(bool up) {
  KeyboardMouseState& s = KeyboardMouse();
  if (s.InputBlocked) return;
  (up ? s.WheelUp : s.WheelDown) = true;
}

void HandleCloseRequest() {
  if (KeyboardMouse().InputBlocked) return;
  // With CloseAsEsc, closing acts as Escape held down. It is set straight on KeyDown[27],
  // bypassing the key map and the pressed flag. Otherwise every instance gets the close button
  // event.
  if (!Runner().GameSettings.CloseAsEsc) {
    PerformEventForAll(ev_other, kCloseButtonEvent);
    return;
  }
  KeyboardMouse().KeyDown[kEsc] = true;
  Input().keyboard_key = Input().keyboard_lastkey = kEsc;
}

void ClearInput() {
  KeyboardMouseState& s = KeyboardMouse();
  InputState& in = Input();
  in.keyboard_string.clear();
  in.keyboard_key = in.keyboard_lastkey = 0;
  in.keyboard_lastchar = 0;
  s.KeyDown.fill(false);
  s.KeyPressed.fill(false);
  s.KeyReleased.fill(false);
  in.mouse_button = in.mouse_lastbutton = 0;
  s.ButtonDown.fill(false);
  s.ButtonPressed.fill(false);
  s.ButtonReleased.fill(false);
  s.WheelUp = s.WheelDown = false;
}

void EndStepInput() {
  KeyboardMouseState& s = KeyboardMouse();
  s.KeyPressed.fill(false);
  s.KeyReleased.fill(false);
  s.ButtonPressed.fill(false);
  s.ButtonReleased.fill(false);
  s.WheelUp = s.WheelDown = false;
}

void KeyboardEvents() {
  const KeyboardMouseState& s = KeyboardMouse();
  // KeyPressed is passed as a second source, so a key pressed and released between two steps still
  // gets one keyboard event.
  KeyEvents(ev_keyboard, s.KeyDown, &s.KeyPressed);
  KeyEvents(ev_keypress, s.KeyPressed, nullptr);
  KeyEvents(ev_keyrelease, s.KeyReleased, nullptr);
}

void MouseEvents() {
  KeyboardMouseState& s = KeyboardMouse();
  const int32_t mx = MouseRoomX(), my = MouseRoomY();
  const int32_t ox = s.lastMouseX, oy = s.lastMouseY;
  s.lastMouseX = mx;
  s.lastMouseY = my;
  bool anyButton = false;
  for (int32_t b = 1; b <= 3; ++b) {
    // A button counts when it is held or was pressed this step. Button b fires under-mouse event
    // b-1 and global event 49+b, so left gives 0 and 50.
    if (!s.ButtonDown[b] && !s.ButtonPressed[b]) continue;
    anyButton = true;
    UnderMouse(b - 1, mx, my);
    DispatchEvent(ev_mouse, 49 + b);
  }
  if (!anyButton) UnderMouse(kNoButton, mx, my);
  for (int32_t b = 1; b <= 3; ++b) {
    if (!s.ButtonPressed[b]) continue;
    // For a left press this gives event 4 for instances under the mouse, then 12 and 53 for all
    // listeners. Each pressed button repeats event 12.
    UnderMouse(3 + b, mx, my);
    DispatchEvent(ev_mouse, kGlobalPress);
    DispatchEvent(ev_mouse, 52 + b);
  }
  for (int32_t b = 1; b <= 3; ++b) {
    if (!s.ButtonReleased[b]) continue;
    UnderMouse(6 + b, mx, my);
    DispatchEvent(ev_mouse, kGlobalRelease);
    DispatchEvent(ev_mouse, 55 + b);
  }
  EnterOrLeave(kMouseEnter, mx, my, ox, oy);
  EnterOrLeave(kMouseLeave, ox, oy, mx, my);
  if (s.WheelUp) DispatchEvent(ev_mouse, kWheelUp);
  if (s.WheelDown) DispatchEvent(ev_mouse, kWheelDown);
}

void JoystickEvents() {
  for (int id = 1; id <= 2; ++id) {
    JoystickState j;
    if (!ReadJoystick(id, j)) continue;
    const int32_t base = id == 1 ? 16 : 31;
    // An axis fires its direction event below 20000 or above 44000, well away from the 32767
    // centre. Buttons add 4 to their number, so joystick 2 button 3 fires 31+4+3 = 38.
    if (j.x < 20000) DispatchEvent(ev_mouse, base);
    if (j.x > 44000) DispatchEvent(ev_mouse, base + 1);
    if (j.y < 20000) DispatchEvent(ev_mouse, base + 2);
    if (j.y > 44000) DispatchEvent(ev_mouse, base + 3);
    for (int b = 1; b <= 8; ++b) {
      if (j.buttons & (1u << (b - 1))) DispatchEvent(ev_mouse, base + 4 + b);
    }
  }
}

}  // namespace hearth
