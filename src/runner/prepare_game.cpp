#include "runner/prepare_game.h"

#include <sys/resource.h>

#include <string_view>

#include "code/constants.h"
#include "code/scripts.h"
#include "dialogs/side_window.h"
#include "extensions/extension_packages.h"
#include "extensions/external_calls.h"
#include "graphics/prepare_graphics.h"
#include "graphics3d/graphics_3d.h"
#include "graphics3d/model_3d.h"
#include "particles/particle_state.h"
#include "multiplayer/mp_state.h"
#include "runner/game_loader.h"
#include "runner/included_files.h"
#include "runner/loading_window.h"
#include "base/messages.h"
#include "base/runner_state.h"
#include "world/action_list.h"
#include "world/time_line.h"
#include "sound/sound.h"
#include "sound/sound_engine.h"

namespace hearth {

namespace {

struct PrepareStep {
  int percent;  // -1: no progress shown
  const char* progress;
  bool (*work)();
  const char* failure;  // nullptr: the step shows its own message or cannot fail
};

bool Nothing() { return true; }

bool PrepareSoundSystem() {
  const RunOptions& options = Runner().options;
  StartSound(options.audioOut, !options.headless);
  SetGlobalVolume(1.0);
  return PrepareSounds();
}

// Steps whose subsystems do not exist yet do nothing; each subsystem puts its own
// function in its row when it arrives.
constexpr PrepareStep kSteps[] = {
    {50, "Extracting included files", &ExportAllIncludedFiles, nullptr},
    {54, "Preparing extension pacakges", &PrepareExtensionPackages, "Failed to prepare extension packages."},
    {56, "Preparing constants", &DefineGameConstants, "Failed to define the constants."},
    {58, "Compiling scripts", &CompileScripts, "Failed to compile the scripts."},
    {70, "Compiling time line actions", &PrepareTimeLineActions, "Failed to compile the actions in the time lines."},
    {72, "Compiling object actions", &PrepareObjectActions, "Failed to compile the actions in the objects."},
    {80, "Preparing sounds", &PrepareSoundSystem, "Failed to prepare the sounds."},
    {90, "Preparing graphics", &PrepareGraphics, nullptr},
    {-1, nullptr, &Nothing, nullptr},  // input handlers
};

}  // namespace

void SetProcessPriority() {
  // Raising priority needs privileges on Linux; where it is refused nothing changes.
  switch (Runner().GameSettings.Priority) {
    case 1: setpriority(PRIO_PROCESS, 0, -5); break;
    case 2: setpriority(PRIO_PROCESS, 0, -10); break;
    default: break;
  }
}

bool PrepareGame() {
  SetProcessPriority();
  for (const PrepareStep& step : kSteps) {
    if (step.percent >= 0) ReportProgress(step.percent, step.progress);
    if (!step.work()) {
      if (step.failure) ShowMessage(step.failure);
      StopSound();
      return false;
    }
  }
  ReportProgress(100, "Ready");
  CloseLoadingWindow();
  return true;
}

void ShutdownGame() {
  CloseSideWindows();
  // Particle shapes hold textures: they go while the device still exists.
  ResetParticles();
  EndMultiplayer();  // the other players learn at once that this one has gone
  ClearModels();
  ResetGraphics3D();
  ShutdownGraphics();
  StopSound();
  RemoveAllExportedFiles();
  FreeAllExternalLibraries();
}

}  // namespace hearth
