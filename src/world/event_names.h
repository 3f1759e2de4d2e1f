#pragma once
// The names of events and keys as error messages and the debug window show them.

#include <cstdint>
#include <string>

namespace hearth {

enum EventType : int32_t {
  ev_create = 0,
  ev_destroy = 1,
  ev_alarm = 2,
  ev_step = 3,
  ev_collision = 4,
  ev_keyboard = 5,
  ev_mouse = 6,
  ev_other = 7,
  ev_draw = 8,
  ev_keypress = 9,
  ev_keyrelease = 10,
};

std::string EventName(int32_t type, int32_t number);
std::string KeyName(int32_t number);

}  // namespace hearth
