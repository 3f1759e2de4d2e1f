#pragma once
// The event being run: read by error headings and the event variables. The game world
// sets it while events, actions and time line moments run.

#include <cstdint>
#include <string>

#include "base/game_runtime.h"

namespace hearth {

inline constexpr int32_t kTimeLineEventType = 100000;

struct EventContext {
  int32_t objectIndex = 0;  // or the time line index during a time line moment
  int32_t eventType = 0;
  int32_t eventNumber = 0;  // or the moment's time step
  int32_t actionIndex = 0;  // 0-based
};

// Inline: every event run and action asks for it.
inline EventContext& CurrentEventContext() { return RuntimePart<EventContext>(); }

// Names used in error headings; the game world installs the real ones.
struct EventNameHooks {
  std::string (*eventName)(int32_t type, int32_t number) = nullptr;
  std::string (*objectName)(int32_t index) = nullptr;
  std::string (*timeLineName)(int32_t index) = nullptr;
};
EventNameHooks& EventNames();

}  // namespace hearth
