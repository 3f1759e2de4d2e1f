#include "world/main_loop.h"

#include "base/game_runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <exception>

#include "code/random_generator.h"
#include "graphics/screenshot.h"
#include "graphics/window.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "base/runner_state.h"
#include "world/action_list.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/frame_output.h"
#include "world/collision_phase.h"
#include "world/game_state.h"
#include "world/input.h"
#include "world/input_script.h"
#include "world/input_state.h"
#include "world/instance_lists.h"
#include "world/motion_planning.h"
#include "world/retired_code.h"
#include "world/room_runtime.h"
#include "world/step_phases.h"
#include "world/time_line_step.h"
#include "world/world_hooks.h"

namespace hearth {

namespace {

constexpr int32_t kStepBegin = 1, kStepNormal = 0, kStepEnd = 2;
constexpr int kDefaultCursor = 0, kNoCursor = -1;

// Steps run since the program started the game; --frames counts them across restarts.
struct StepsRunState {
  int64_t steps = 0;
};
int64_t& StepsRun() { return RuntimePart<StepsRunState>().steps; }

void Call(void (*hook)()) {
  if (hook) hook();
}

// A headless run has no window whose messages need processing (and polling for them
// would start the desktop services the window system uses).
void ProcessMessages() {
  if (!Runner().options.headless) ProcessWindowMessages();
}

// As WaitMicroseconds, without processing window messages in headless runs.
void Wait(int64_t n) {
  if (!Runner().options.headless) {
    WaitMicroseconds(n);
    return;
  }
  if (n <= 0) return;
  const int64_t start = ClockMicroseconds();
  if (const int64_t ms = PacedSleepMilliseconds(n); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  for (int64_t t = ClockMicroseconds(); t >= start && t < start + n; t = ClockMicroseconds()) {
    std::this_thread::yield();
  }
}

// The phases that may request a room change; the step ends at the first that did.
bool Phases() {
  auto phase = [](auto&& work) {
    work();
    return !RoomChangePending();
  };
  return phase([] { DispatchEvent(ev_step, kStepBegin); }) &&  //
         phase(StepTimeLines) &&                              //
         phase(StepAlarms) &&                                 //
         phase(KeyboardEvents) &&                             //
         phase(JoystickEvents) &&                             //
         phase(MouseEvents) &&                                //
         phase([] { DispatchEvent(ev_step, kStepNormal); }) &&
         // Outside and boundary events cannot run while a change is pending, so the
         // motion phase is checked together with them.
         phase([] {
           StepMotion();
           OutsideAndBoundaryEvents();
         }) &&
         phase(CollisionEvents) &&  //
         phase([] { DispatchEvent(ev_step, kStepEnd); });
}

// Each step is 1/room_speed seconds of game time for the sound output.
void AdvanceSoundOneStep() {
  if (!Hooks().advanceSound) return;
  const CRoom* room = CurrentRoom();
  Hooks().advanceSound(1.0 / std::max(room ? room->room_speed : 30, 1));
}

bool FrameLimitReached() {
  const int64_t limit = Runner().options.frames;
  return limit >= 0 && StepsRun() >= limit;
}

}  // namespace

int64_t StepPeriod(int32_t roomSpeed) { return 1000000 / std::max(roomSpeed, 1); }

std::string QuickSaveFile() { return "_save" + std::to_string(Runner().GameId) + ".sav"; }

void StartGame() {
  GameState& game = Game();
  BuildEventLists();
  // The parts a game starts afresh: no global variables, no run-time rooms, nothing
  // carried. In a run no room is current here (the game has not started or has
  // ended); freeing first keeps the current room from pointing into dropped rooms.
  FreeRuntimeRooms();
  RenewGameStartParts();
  game.Score = 0;
  game.Lives = -1;
  game.CursorSprite = -1;
  game.StepCounter = 0;
  game.TransitionKind = 0;
  ResetRandomSeed();
  RunLibraryInitCode();
  if (Hooks().initializeExtensions && !Hooks().initializeExtensions()) return;
  SetWindowCursor(Runner().GameSettings.DisplayCursor ? kDefaultCursor : kNoCursor);
  RoomRuntime().RoomStates.resize(static_cast<size_t>(std::max(0, Rooms().rooms.Count())));
  StartRoom(FirstRoom(), true);
}

void EndGame() {
  EndRoom(true);
  FreeRuntimeRooms();
  FreeGrids();
  RoomRuntime().CarriedInstances.clear();
  FreeRetiredWhenIdle();
  if (!Hooks().finalizeExtensions || Hooks().finalizeExtensions()) SetWindowCursor(kDefaultCursor);
}

void RunGame() {
  RunnerState& runner = Runner();
  if (!runner.GameRunning) {
    runner.GameRunning = true;
    StepsRun() = 0;
    StartGame();
  }
  runner.GameRunning = true;
  Game().GamePaused = false;
  MainLoop();
  if (!runner.GameRunning) EndGame();
}

bool HandleRequest() {
  GameState& game = Game();
  switch (game.NewRoomRequest) {
    case kNoRequest:
      return true;
    case kRequestEndGame:
    case kRequestEndAfterError:
      Runner().GameRunning = false;
      return false;
    case kRequestLoad:
      game.NewRoomRequest = kNoRequest;
      ClearInput();
      if (Hooks().loadGame) Hooks().loadGame(game.pendingLoadName);
      return true;
    case kRequestRestart:
      EndGame();
      StartGame();
      return true;
    default:
      GotoRoom(game.NewRoomRequest);
      return true;
  }
}

void HandleFunctionKeys() {
  const WorldHooks& hooks = Hooks();
  const GameSettingsRecord& settings = Runner().GameSettings;
  int32_t& lastKey = Input().keyboard_lastkey;
  const int32_t key = lastKey;
  auto take = [&] { lastKey = 0; };
  if (key == 112 && settings.KeyF1Information) {
    take();
    Call(hooks.showGameInformation);
    ClearInput();
  } else if (key == 27 && settings.KeyEscEnds) {
    take();
    Game().NewRoomRequest = kRequestEndGame;
  } else if (key == 115 && settings.KeyF4FullScreen) {
    take();
    SetFullScreen(!Window().FullScreen);
  } else if (key == 116 && settings.KeyF5F6SaveLoad) {
    take();
    if (hooks.saveGame) hooks.saveGame(QuickSaveFile());
  } else if (key == 117 && settings.KeyF5F6SaveLoad) {
    take();
    if (hooks.loadGame) hooks.loadGame(QuickSaveFile());
  } else if (key == 120 && settings.KeyF9Screenshot) {
    take();
    SaveNumberedScreenshot();
  }
}

void StepGame() {
  // Between steps no event runs: what game code replaced during the last one can go.
  FreeRetiredWhenIdle();
  const WorldHooks& hooks = Hooks();
  Call(hooks.pumpNetwork);
  if (hooks.stepSuspended && hooks.stepSuspended()) return;
  HandleFunctionKeys();
  StorePreviousPositions();
  if (Phases()) {
    Call(hooks.updateParticles);
    // Nothing runs between these two: the walk that looks for destroyed instances also
    // finds whether drawing needs to sort the room's.
    InstanceLists& instances = RoomInstances();
    const bool ordered = instances.RemoveDestroyed();
    const CRoom* current = CurrentRoom();
    if (AutomaticDrawOn()) DrawRoomNow(ordered && current && &current->instances == &instances);
    if (CRoom* room = CurrentRoom()) ScrollBackgrounds(*room);
    AnimateInstances();
    ++Game().StepCounter;
    if (Runner().DebugFlag) Call(hooks.updateDebugWindow);
    Call(hooks.updateSideWindows);
    EndStepInput();
  }
}

void MainLoop() {
  RunnerState& runner = Runner();
  GameState& game = Game();
  if (!HandleRequest()) return;
  ResetClock();
  int64_t t = ClockMicroseconds();
  game.Fps = 0;
  int32_t frames = 0;
  int64_t s = t;
  ProcessMessages();
  const bool paced = !runner.options.noPace;
  // --frames 0: the game ends as soon as it has started.
  if (FrameLimitReached()) {
    game.NewRoomRequest = kRequestEndGame;
    HandleRequest();
    return;
  }
  while (runner.GameRunning && !game.GamePaused) {
    try {
      BeforeStepInput();
      StepGame();
      AdvanceSoundOneStep();
      SaveRequestedScreenshots(++StepsRun());
      // The step that reaches the --frames limit is the last one.
      if (FrameLimitReached()) game.NewRoomRequest = kRequestEndGame;
      int64_t now = ClockMicroseconds();
      if (now < t) t = now;
      CRoom* room = CurrentRoom();
      if (room && room->room_speed < 1) room->room_speed = 1;
      int64_t wait = 0;
      if (paced) {
        wait = std::clamp<int64_t>(StepPeriod(room ? room->room_speed : 30) - (now - t), 0, 1000000);
        Wait(wait);
      }
      t = now + wait;
      if (t < s) s = t;
      if (t / 1000000 > s / 1000000) {
        game.Fps = frames;
        frames = 0;
        s = t;
      }
      ++frames;
      if (!RoomChangePending() && AutomaticDrawOn()) {
        PresentDeviceFrame();
        BeginDeviceFrame();
      }
      if (!HandleRequest()) return;
      ProcessMessages();
    } catch (const std::exception&) {
      // An error that escapes a step or a request ends only this pass of the loop.
    }
  }
}

void SingleStep() {
  ProcessMessages();
  BeforeStepInput();
  StepGame();
  AdvanceSoundOneStep();
  if (!RoomChangePending() && AutomaticDrawOn()) {
    PresentDeviceFrame();
    BeginDeviceFrame();
  }
  HandleRequest();
  ProcessMessages();
}

void WaitWithWindowAlive(int64_t n) { Wait(n); }

}  // namespace hearth
