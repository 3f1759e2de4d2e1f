// The one place that fixes the order in which the function families register.
#include "code/code_functions.h"
#include "code/function_math.h"
#include "code/function_misc.h"
#include "code/function_registry.h"
#include "datastructures/ds_functions.h"
#include "runner/included_files.h"
#include "system/file_functions.h"
#include "graphics/graphics_functions.h"
#include "world/event_dispatch.h"
#include "world/function_collision.h"
#include "world/function_input.h"
#include "world/function_motion.h"
#include "world/instance_ops.h"
#include "world/room_runtime.h"

namespace hearth {

void RegisterAllFunctions() {
  static bool done = false;
  if (done) return;
  done = true;
  // Each family adds its call here, in the order the families register.
  RegisterMathFunctions();
  RegisterMiscFunctions();
  RegisterCodeFunctions();
  RegisterDataStructureFunctions();
  RegisterIncludedFileFunctions();
  RegisterFileFunctions();
  RegisterGraphicsFunctions();
  RegisterInstanceFunctions();
  RegisterEventFunctions();
  RegisterMotionFunctions();
  RegisterCollisionFunctions();
  RegisterInputFunctions();
  RegisterRoomFunctions();
}

}  // namespace hearth
