#include "world/function_timing.h"

#include "code/builtin.h"
#include "code/conversions.h"
#include "world/main_loop.h"

namespace hearth {

// The game can read the clock (current_time, the date functions), so the wait is real
// in every run, --no-pace included: that option paces steps, not the game's own waits.
void RegisterTimingFunctions() {
  RegisterFunctions("timing", {
      Builtin("sleep", [](double ms) { WaitWithWindowAlive(RoundToInt64(ms * 1000.0)); }),
  });
}

}  // namespace hearth
