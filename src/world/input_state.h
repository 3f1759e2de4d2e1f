#pragma once
// The input values games see as variables: the keys and buttons last held and pressed,
// the last typed character and the typed text. The window's input handlers fill them.

#include <cstdint>
#include <string>

namespace hearth {

struct InputState {
  int32_t keyboard_key = 0;      // key held now, 0 none
  int32_t keyboard_lastkey = 0;  // last key that went down
  uint8_t keyboard_lastchar = 0;
  std::string keyboard_string;
  int32_t mouse_button = 0;  // 1 left, 2 right, 3 middle, 0 none
  int32_t mouse_lastbutton = 0;
};

InputState& Input();

}  // namespace hearth
