#include "runner/assemble.h"

#include "code/code_functions.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/event_context.h"
#include "code/function_registry.h"
#include "code/instance_access.h"
#include "code/scripts.h"
#include "extensions/extension_packages.h"
#include "dialogs/game_information_window.h"
#include "dialogs/side_window.h"
#include "graphics/room_frame.h"
#include "graphics/sprite_drawing.h"
#include "graphics/texture.h"
#include "multiplayer/mp_state.h"
#include "resources/background.h"
#include "resources/font.h"
#include "resources/path.h"
#include "resources/sprite_list.h"
#include "resources/texture_maker.h"
#include "world/debug_commands.h"
#include "world/event_names.h"
#include "world/game_state.h"
#include "world/input.h"
#include "world/instance_access_table.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_drawing.h"
#include "world/room_transition.h"
#include "world/time_line.h"
#include "world/world_hooks.h"
#include "particles/particle_functions.h"
#include "saving/save_game.h"
#include "sound/sound.h"
#include "sound/sound_engine.h"

namespace hearth {

namespace {

struct Check {
  const char* name;
  bool filled;
};

// Every hook a built subsystem owns, with whether it is filled now.
std::vector<Check> OwnedHooks() {
  const InstanceAccess& a = Instances();
  const EventNameHooks& names = EventNames();
  const ErrorHooks& errors = GetErrorHooks();
  auto lookup = [](ResourceKind kind) { return GetResourceNameLookup(kind) != nullptr; };
  const ParticleLayers& particles = GetParticleLayers();
  return {
      {"debug window: update", Hooks().updateDebugWindow != nullptr},
      {"dialogs: windows beside the game", Hooks().updateSideWindows != nullptr},
      {"debug window: debug messages", GetDebugTextSink() != nullptr},
      {"instance access: variables", a.variables != nullptr},
      {"instance access: live", a.live != nullptr},
      {"instance access: id", a.id != nullptr},
      {"instance access: all", a.all != nullptr},
      {"instance access: ofObject", a.ofObject != nullptr},
      {"instance access: findById", a.findById != nullptr},
      {"instance access: detached", a.detached != nullptr},
      {"resource names: objects", lookup(ResourceKind::Object)},
      {"resource names: sprites", lookup(ResourceKind::Sprite)},
      {"resource names: backgrounds", lookup(ResourceKind::Background)},
      {"resource names: paths", lookup(ResourceKind::Path)},
      {"resource names: fonts", lookup(ResourceKind::Font)},
      {"resource names: time lines", lookup(ResourceKind::TimeLine)},
      {"resource names: scripts", lookup(ResourceKind::Script)},
      {"resource names: rooms", lookup(ResourceKind::Room)},
      {"resource names: sounds", lookup(ResourceKind::Sound)},
      {"sound: advance", Hooks().advanceSound != nullptr},
      {"error headings: event names", names.eventName != nullptr},
      {"error headings: object names", names.objectName != nullptr},
      {"error headings: time line names", names.timeLineName != nullptr},
      {"errors: clear input", errors.clearInput != nullptr},
      {"errors: end the game", errors.endGame != nullptr},
      {"graphics: room frame drawer", GetRoomFrameDrawer() != nullptr},
      {"graphics: image index reader", GetImageIndexReader() != nullptr},
      {"graphics: room area reader", GetRoomAreaReader() != nullptr},
      {"graphics: textures of resources", GetTextureMaker().fromBitmap && GetTextureMaker().fromAlphaMap &&
                                              GetTextureMaker().free && GetTextureMaker().preload},
      {"extensions: initialize", Hooks().initializeExtensions != nullptr},
      {"extensions: finalize", Hooks().finalizeExtensions != nullptr},
      {"extensions: functions", ExtensionFunctions().find && ExtensionFunctions().argumentCount &&
                                    ExtensionFunctions().call},
      {"particles: update", Hooks().updateParticles != nullptr},
      {"particles: layers to draw", particles.highestDepth && particles.nextDepth && particles.drawAt},
      {"effects: clear", Hooks().clearEffects != nullptr},
      {"transitions: prepare", Hooks().prepareTransition != nullptr},
      {"transitions: play", Hooks().playTransition != nullptr},
      {"multiplayer: network pump", Hooks().pumpNetwork != nullptr},
      {"game information: step suspended", Hooks().stepSuspended != nullptr},
      {"game information: show", Hooks().showGameInformation != nullptr},
      {"saving: save game", Hooks().saveGame != nullptr},
      {"saving: load game", Hooks().loadGame != nullptr},
  };
}

// The hooks of subsystems that do not exist yet: the one list of what is knowingly empty.
std::vector<Check> HooksOfAbsentSubsystems() { return {}; }

}  // namespace

void InstallHooks() {
  static bool done = false;
  if (done) return;
  done = true;
  // The language reaches instances, resource names and event names of the world.
  Instances() = WorldInstanceAccess();
  SetResourceNameLookup(ResourceKind::Object, &FindObjectByName);
  SetResourceNameLookup(ResourceKind::Sprite, &SpriteFind);
  SetResourceNameLookup(ResourceKind::Background, &BackgroundFind);
  SetResourceNameLookup(ResourceKind::Path, &PathFind);
  SetResourceNameLookup(ResourceKind::Font, &FontFind);
  SetResourceNameLookup(ResourceKind::TimeLine, &FindTimeLineByName);
  SetResourceNameLookup(ResourceKind::Room, &FindRoomByName);
  EventNames().eventName = &EventName;
  EventNames().objectName = &ObjectNameForErrors;
  EventNames().timeLineName = &TimeLineNameForErrors;
  // A shown error releases every key and button; a fatal one ends the game.
  GetErrorHooks().clearInput = &ClearInput;
  GetErrorHooks().endGame = &EndGameAfterError;
  // Drawing functions reach the room and the calling instance.
  SetRoomFrameDrawer(&DrawRoomFrame);
  SetImageIndexReader(&InstanceImageIndex);
  SetRoomAreaReader(&CurrentRoomArea);
  // Resources make their textures on the drawing device.
  SetTextureMaker(DeviceTextureMaker());
  // The main loop updates particle systems, rooms clear effects and draw the systems.
  InstallParticleHooks();
  // Extension packages bring functions of their own and run code at game start and end.
  ExtensionFunctions().find = &FindExtensionFunction;
  ExtensionFunctions().argumentCount = &ExtensionFunctionArgumentCount;
  ExtensionFunctions().call = [](int32_t number, CInstance* self, CInstance* other, int argc, RValue* args,
                                 RValue& result) {
    return CallExtensionFunction(number, self, other, result, args, argc);
  };
  Hooks().initializeExtensions = &InitializeExtensionPackages;
  Hooks().finalizeExtensions = &FinalizeExtensionPackages;
  // Room changes play transitions.
  Hooks().prepareTransition = &PrepareTransition;
  Hooks().playTransition = &PlayTransition;
  // The debug window follows every step; debug messages reach its messages window.
  Hooks().updateDebugWindow = &DebugAfterStep;
  SetDebugTextSink(&DebugMessage);
  // Sessions stay alive between the game's own network calls.
  Hooks().pumpNetwork = &PumpMultiplayer;
  // Sounds: their names are constants, and game time drives the mixer when nothing else does.
  SetResourceNameLookup(ResourceKind::Sound, &FindSound);
  Hooks().advanceSound = &AdvanceSound;
  // The game information window and splash screens cover the game.
  Hooks().stepSuspended = &GameCoveredByDisplay;
  Hooks().showGameInformation = &ShowGameInformation;
  // Dialog windows beside a running game are drawn after every step.
  Hooks().updateSideWindows = &UpdateSideWindows;
  // Saving and loading the running game (game functions, F5 and F6).
  Hooks().saveGame = &SaveGameState;
  Hooks().loadGame = &LoadGameState;
}

void AssembleRunner() {
  RegisterAllFunctions();
  RegisterBuiltinVariables();
  InstallHooks();
}

std::vector<std::string> MissingHooks() {
  std::vector<std::string> missing;
  for (const Check& c : OwnedHooks())
    if (!c.filled) missing.emplace_back(c.name);
  return missing;
}

std::vector<std::string> AbsentHooks() {
  std::vector<std::string> names;
  for (const Check& c : HooksOfAbsentSubsystems()) names.emplace_back(c.name);
  return names;
}

std::vector<std::string> FilledAbsentHooks() {
  std::vector<std::string> filled;
  for (const Check& c : HooksOfAbsentSubsystems())
    if (c.filled) filled.emplace_back(c.name);
  return filled;
}

}  // namespace hearth
