// The one place that fixes the order in which the function families and the built-in
// variable families register: positions in these tables are the ids games use.
#include "runner/assemble.h"

#include "code/builtin_variables.h"
#include "code/code_functions.h"
#include "code/function_math.h"
#include "code/function_misc.h"
#include "code/function_registry.h"
#include "datastructures/ds_functions.h"
#include "extensions/external_functions.h"
#include "multiplayer/mp_functions.h"
#include "dialogs/high_score_functions.h"
#include "dialogs/message_functions.h"
#include "dialogs/splash_functions.h"
#include "runner/included_files.h"
#include "system/file_functions.h"
#include "graphics/graphics_functions.h"
#include "graphics/resource_functions.h"
#include "graphics3d/graphics_3d.h"
#include "world/event_dispatch.h"
#include "world/function_action_families.h"
#include "world/function_collision.h"
#include "world/function_input.h"
#include "world/function_motion.h"
#include "world/function_motion_planning.h"
#include "world/function_timing.h"
#include "world/function_tiles.h"
#include "world/room_transition.h"
#include "world/instance_ops.h"
#include "world/builtin_variables_world.h"
#include "world/room_runtime.h"
#include "particles/particle_functions.h"
#include "sound/sound_functions.h"
#include "system/function_action_webpage.h"
#include "world/function_action_game.h"
#include "world/function_action_instances.h"
#include "world/function_action_motion.h"
#include "world/function_action_questions.h"
#include "world/function_action_rooms.h"
#include "code/function_scripts.h"
#include "world/function_paths.h"
#include "world/function_time_lines.h"
#include "world/function_objects.h"
#include "world/function_room_resources.h"

namespace hearth {

// The families register in a single fixed sequence, and each family's functions take the next
// positions in the table.
void RegisterAllFunctions() {
  // Only the first call registers. Later calls return at once, so the tables are filled once
  // however often this is reached.
  static bool done = false;
  if (done) return;
  done = true;
  // Each family adds its call here, in the order the families register.
  RegisterMathFunctions();
  // Every family below takes its positions after the one above it. Inserting or moving a line
  // shifts the id of every function that follows it.
  RegisterMiscFunctions();
  RegisterCodeFunctions();
  RegisterDataStructureFunctions();
  RegisterIncludedFileFunctions();
  RegisterFileFunctions();
  RegisterGraphicsFunctions();
  // Instance functions sit between the graphics and event families. Their ids depend on how many
  // functions the families above them add.
  RegisterInstanceFunctions();
  RegisterEventFunctions();
  RegisterMotionFunctions();
  RegisterCollisionFunctions();
  RegisterInputFunctions();
  RegisterRoomFunctions();
  RegisterMotionPlanningFunctions();
  RegisterTimingFunctions();
  RegisterExternalFunctions();
  RegisterParticleFunctions();
  RegisterSurfaceFunctions();
  RegisterTileFunctions();
  RegisterTransitionFunctions();
  RegisterMultiplayerFunctions();
  RegisterSoundFunctions();
  Register3DFunctions();
  // The dialog, high score and splash families come after the 3D family and before the action
  // families.
  RegisterDialogFunctions();
  RegisterHighScoreFunctions();
  RegisterSplashFunctions();
  // The action families form one consecutive run of rows. A new action family placed among them
  // shifts every resource family below.
  RegisterActionMotionFunctions();
  RegisterActionInstanceFunctions();
  RegisterActionRoomFunctions();
  RegisterActionGameFunctions();
  RegisterActionWebpageFunction();
  RegisterActionQuestionFunctions();
  RegisterActionInertFunctions();
  RegisterActionScoreFunctions();
  RegisterActionParticleFunctions();
  RegisterActionCdFunctions();
  RegisterActionDrawFunctions();
  // The resource families come last, so adding functions to them moves no earlier id.
  RegisterSpriteResourceFunctions();
  RegisterBackgroundResourceFunctions();
  RegisterFontResourceFunctions();
  RegisterScriptResourceFunctions();
  RegisterPathResourceFunctions();
  RegisterTimeLineResourceFunctions();
  RegisterObjectResourceFunctions();
  // A new family appended after this line keeps every existing id unchanged.
  RegisterRoomResourceFunctions();
}

// This has the same single-run guard and the same rule as the function list: the row order fixes
// each variable's id.
void RegisterBuiltinVariables() {
  // A second call returns at once, so the variable tables are never filled twice.
  static bool done = false;
  if (done) return;
  done = true;
  // In table order: instance variables first, then the global ones.
  RegisterInstanceVariables();
  // Argument variables follow directly after the instance variables, and the room change variables
  // start the global ones.
  RegisterArgumentRelativeVariable();
  RegisterArgumentVariables();
  RegisterRoomChangeVariables();
  RegisterScoreVariables();
  RegisterProgramVariables();
  RegisterRoomVariables();
  RegisterInputVariables();
  RegisterCaptionVariables();
  RegisterTimeVariables();
  RegisterEventVariables();
  RegisterSecureModeVariable();
  // The error variables are last. They include the one the eval mode notes can be set back to 0 by
  // a game.
  RegisterErrorVariables();
}

}  // namespace hearth
