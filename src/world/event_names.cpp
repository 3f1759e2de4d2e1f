/*
 * Turns event types and numbers, key codes and mouse event numbers into the English names that
 * messages show. EventName picks the wording by type, and the keyboard and mouse types use KeyName
 * and MouseName for the number part. Any number outside the covered ranges gives "<unknown>".
 */
#include "world/event_names.h"

#include "world/object.h"

namespace hearth {

namespace {

std::string MouseName(int32_t n) {
  static const char* const kButtons[] = {"Left Button",    "Right Button",   "Middle Button", "No Button",
                                         "Left Pressed",   "Right Pressed",  "Middle Pressed", "Left Released",
                                         "Right Released", "Middle Released", "Mouse Enter",   "Mouse Leave"};
  static const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
  if (n >= 0 && n <= 11) return kButtons[n];
  // Joystick 1 starts at 16 and joystick 2 at 31. The four directions come first, and buttons 1 to
  // 8 start 5 past the base, so 21 is "Joystick 1 Button 1". The number 4 past the base, such as
  // 20, has no name.
  for (int joystick = 1; joystick <= 2; ++joystick) {
    const int base = joystick == 1 ? 16 : 31;
    const std::string prefix = "Joystick " + std::to_string(joystick) + " ";
    if (n >= base && n < base + 4) return prefix + kDirections[n - base];
    if (n >= base + 5 && n <= base + 12) return prefix + "Button " + std::to_string(n - base - 4);
  }
  // The global buttons skip "No Button": 50 to 52 give the three buttons, and 53 onward shift by
  // one, so 53 is "Glob Left Pressed" and 58 is "Glob Middle Released".
  if (n >= 50 && n <= 58) return std::string("Glob ") + kButtons[n - 50 + (n >= 53 ? 1 : 0)];
  if (n == 60) return "Mouse Wheel Up";
  if (n == 61) return "Mouse Wheel Down";
  return "<unknown>";
}

std::string OtherName(int32_t n) {
  static const char* const kNames[] = {"Outside Room", "Intersect Boundary", "Game Start", "Game End",
                                       "Room Start",   "Room End",           "No More Lives", "Animation End",
                                       "End Of Path",  "No More Health"};
  if (n >= 0 && n <= 9) return kNames[n];
  // Numbers 10 to 25 give user events 0 to 15, matching event_user, which adds 10 to the user
  // number.
  if (n >= 10 && n <= 25) return "User Defined " + std::to_string(n - 10);
  if (n == 30) return "Close Button";
  if (n >= 40 && n <= 47) return "Outside View " + std::to_string(n - 40);
  if (n >= 50 && n <= 57) return "Boundary View " + std::to_string(n - 50);
  return "<unknown>";
}

}  // namespace

std::string KeyName(int32_t n) {
  switch (n) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: break;
  }
  // Digit and capital letter codes are their own character, so 65 is "A-key".
  if ((n >= 48 && n <= 57) || (n >= 65 && n <= 90)) return std::string(1, static_cast<char>(n)) + "-key";
  // Codes 96 to 105 give keypad digits 0 to 9.
  if (n >= 96 && n <= 105) return "Keypad " + std::to_string(n - 96);
  // Codes 112 to 123 give F1 to F12.
  if (n >= 112 && n <= 123) return "F" + std::to_string(n - 111);
  return "<unknown>";
}

std::string EventName(int32_t type, int32_t number) {
  switch (type) {
    case ev_create: return "Create Event";
    case ev_destroy: return "Destroy Event";
    case ev_draw: return "Draw Event";
    case ev_alarm: return "Alarm Event for alarm " + std::to_string(number);
    case ev_step: {
      // Number 0 leaves the word empty, so the text is " Step Event" with a leading space.
      const char* word = number == 0 ? "" : number == 1 ? "Begin" : number == 2 ? "End" : "<unknown>";
      return std::string(word) + " Step Event";
    }
    // For collisions, the event number is the other object's index, and its name is looked up.
    case ev_collision: return "Collision Event with object " + ObjectName(number);
    case ev_keyboard: return "Keyboard Event for " + KeyName(number) + " Key";
    case ev_keypress: return "Key Press Event for " + KeyName(number) + " Key";
    case ev_keyrelease: return "Key Release Event for " + KeyName(number) + " Key";
    case ev_mouse: return "Mouse Event for " + MouseName(number);
    case ev_other: return "Other Event: " + OtherName(number);
    default: return "<Unknown Event>";
  }
}

}  // namespace hearth
