/*
 * Holds the runner's process-wide state, created on first use, and decides whether messages can
 * use a display.
 */
#include "base/runner_state.h"

#include <cstdlib>

namespace hearth {

RunnerState& Runner() {
  static RunnerState state;
  return state;
}

bool HasDisplay() {
  if (Runner().options.headless) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Headless mode aside, a display counts as present when DISPLAY or WAYLAND_DISPLAY is set and
  // not empty.
  return (x && *x) || (wayland && *wayland);
}

}  // namespace hearth
