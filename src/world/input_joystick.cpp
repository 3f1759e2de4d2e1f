/*
 * Reads one of two joysticks through SDL into a JoystickState. Open initialises SDL's joystick
 * subsystem on first use and keeps one handle per device index, closing and reopening it if the
 * device was detached. ReadJoystick then converts the axes, buttons, first hat and name into the
 * header's ranges.
 */
#include "world/input_joystick.h"

#include <SDL.h>

namespace hearth {

namespace {

SDL_Joystick* Open(int index) {
  static bool tried = false, up = false;
  static SDL_Joystick* opened[2] = {nullptr, nullptr};
  if (!tried) {
    tried = true;
    // Initialisation is tried only once; if it fails, no joystick is ever read.
    up = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  }
  if (!up) return nullptr;
  SDL_JoystickUpdate();
  SDL_Joystick*& j = opened[index];
  if (j && !SDL_JoystickGetAttached(j)) {
    SDL_JoystickClose(j);
    j = nullptr;
  }
  if (!j && index < SDL_NumJoysticks()) j = SDL_JoystickOpen(index);
  return j;
}

int32_t Axis(SDL_Joystick* j, int axis) {
  if (axis >= SDL_JoystickNumAxes(j)) return 32767;
  // SDL axes run from -32768 to 32767, so adding 32768 gives 0 to 65535. An absent axis reads as
  // the centre, 32767.
  return static_cast<int32_t>(SDL_JoystickGetAxis(j, axis)) + 32768;
}

int32_t HatDegrees(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 65535;
  }
}

}  // namespace

bool ReadJoystick(int id, JoystickState& out) {
  SDL_Joystick* j = Open(id == 2 ? 1 : 0);
  if (!j) return false;
  out.x = Axis(j, 0);
  out.y = Axis(j, 1);
  out.z = Axis(j, 2);
  out.r = Axis(j, 3);
  out.u = Axis(j, 4);
  out.v = Axis(j, 5);
  out.buttons = 0;
  out.buttonCount = SDL_JoystickNumButtons(j);
  // Only the first 32 buttons fit the mask, though buttonCount still reports them all.
  for (int b = 0; b < out.buttonCount && b < 32; ++b) {
    if (SDL_JoystickGetButton(j, b)) out.buttons |= 1u << b;
  }
  out.axes = SDL_JoystickNumAxes(j);
  out.hasPov = SDL_JoystickNumHats(j) > 0;
  out.pov = out.hasPov ? HatDegrees(SDL_JoystickGetHat(j, 0)) : 65535;
  const char* name = SDL_JoystickName(j);
  out.name = name ? std::string(name).substr(0, 32) : std::string();
  return true;
}

}  // namespace hearth
