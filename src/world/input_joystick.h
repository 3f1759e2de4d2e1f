#pragma once
// Joysticks through SDL, read as the game expects them: axes from 0 to 65535 with the
// centre at 32767, up to 32 buttons as a bit mask, a hat in hundredths of a degree.

#include <cstdint>
#include <string>

namespace hearth {

struct JoystickState {
  int32_t x = 32767, y = 32767, z = 32767, r = 32767, u = 32767, v = 32767;
  uint32_t buttons = 0;
  int32_t pov = 65535;  // above 36000: centred
  int axes = 0, buttonCount = 0;
  bool hasPov = false;
  std::string name;
};

// id 2 is the second joystick, any other id the first. False when it cannot be read.
bool ReadJoystick(int id, JoystickState& out);

}  // namespace hearth
