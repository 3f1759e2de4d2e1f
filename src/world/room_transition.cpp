/*
 * Plays room transitions. PrepareTransition draws the old room into one surface and leaves a
 * second surface as the drawing target, so the new room's first frame lands there. PlayTransition
 * then draws frames that blend the two with a built-in or a game-defined transition, and frees
 * both surfaces. Kinds 1 to kBuiltInTransitionCount are built in; other positive kinds count once
 * transition_define ties them to a function. PreparedKind carries the choice between the two calls
 * and is -1 when preparing failed for a valid kind.
 */
#include "world/room_transition.h"

#include <array>
#include <string>
#include <vector>

#include "base/game_runtime.h"
#include "base/runner_state.h"
#include "code/builtin.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/scripts.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "graphics/transition_frames.h"
#include "world/frame_output.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/room_drawing.h"

namespace hearth {

namespace {

// These are function indices from FindFunction: scripts start at 100000 and extension functions at
// 500000. The offset is subtracted before the call, and an index below kFirstScript draws nothing.
constexpr int32_t kFirstScript = 100000;
constexpr int32_t kFirstExtension = 500000;
// Custom kinds must be below kKindLimit. The table grows kGrowth slots past a new kind, so nearby
// kinds need no further resize.
constexpr int32_t kKindLimit = 1000000;
constexpr size_t kGrowth = 1000;

struct CustomTransition {
  int32_t function = -1;
  std::string name;
};

struct TransitionState {
  int OldPicture = -1;
  int NewPicture = -1;
  int32_t PreparedKind = 0;
  std::vector<CustomTransition> custom;
};

TransitionState& State() { return RuntimePart<TransitionState>(); }

// The device's listeners are process-wide: one registration serves every runtime.
bool& Listening() {
  static bool listening = false;
  return listening;
}

bool IsCustom(int32_t kind) {
  const auto& c = State().custom;
  // Slots added by a resize hold function -1 and are not custom until defined.
  return kind >= 1 && static_cast<size_t>(kind) < c.size() && c[static_cast<size_t>(kind)].function >= 0;
}

bool IsValid(int32_t kind) { return (kind >= 1 && kind <= kBuiltInTransitionCount) || IsCustom(kind); }

void FreePictures() {
  TransitionState& s = State();
  FreeSurface(s.OldPicture);
  FreeSurface(s.NewPicture);
  s.OldPicture = s.NewPicture = -1;
}

void DrawCustom(int32_t kind, double t, int w, int h) {
  TransitionState& s = State();
  const CustomTransition& c = s.custom[static_cast<size_t>(kind)];
  // The function gets 16 arguments, zero past the first five: old and new surface ids, width,
  // height and the progress t from 0 to 1. A temporary instance serves as self and other. A failed
  // call is reported, and the transition keeps going.
  CInstance temporary(0, 0);
  std::array<RValue, 16> args;
  for (RValue& a : args) a.SetReal(0);
  args[0].SetReal(s.OldPicture);
  args[1].SetReal(s.NewPicture);
  args[2].SetReal(w);
  args[3].SetReal(h);
  args[4].SetReal(t);
  RValue result;
  bool ok = true;
  if (c.function >= kFirstExtension) {
    if (ExtensionFunctions().call)
      ok = ExtensionFunctions().call(c.function - kFirstExtension, &temporary, &temporary, 5, args.data(), result);
  } else if (c.function >= kFirstScript) {
    ok = RunScript(c.function - kFirstScript, &temporary, &temporary, result, args);
  }
  if (!ok) ReportError("ERROR in transition function " + c.name + "\r" + ErrorText(), false);
}

}  // namespace

void PrepareTransition(int32_t kind) {
  TransitionState& s = State();
  if (!Listening()) {
    // A device reset or close frees every surface: the pictures' ids are gone with them
    // (and may be given to new surfaces).
    AddDeviceResetListener([] {
      State().OldPicture = State().NewPicture = -1;
      State().PreparedKind = 0;
    });
    Listening() = true;
  }
  // A transition prepared earlier but never played (its first frame was not drawn)
  // is abandoned: the back buffer is the target again.
  if (s.OldPicture >= 0 || s.NewPicture >= 0) {
    ResetSurfaceTarget();
    FreePictures();
  }
  s.PreparedKind = kind;
  // Kind 0 or an unknown kind leaves nothing prepared, and PlayTransition then only presents the
  // frame.
  if (!IsValid(kind) || !DeviceExists()) {
    if (IsValid(kind)) s.PreparedKind = -1;
    return;
  }
  // Both surfaces are the size of the device region.
  const int w = Device().DeviceRegionWidth, h = Device().DeviceRegionHeight;
  s.OldPicture = CreateSurface(w, h);
  if (s.OldPicture < 0) {
    s.PreparedKind = -1;
    return;
  }
  SetSurfaceTarget(s.OldPicture);
  // Events do not run while a room change is pending; the draw events must.
  const int32_t pending = Game().NewRoomRequest;
  Game().NewRoomRequest = kNoRequest;
  DrawRoomFrame();
  Game().NewRoomRequest = pending;
  s.NewPicture = CreateSurface(w, h);
  if (s.NewPicture < 0) {
    s.PreparedKind = -1;
    ResetSurfaceTarget();
    FreePictures();
    return;
  }
  // The new room is drawn here until PlayTransition resets the target.
  SetSurfaceTarget(s.NewPicture);
}

// The kind recorded at preparation is played; the argument is not used.
void PlayTransition(int32_t /*kind*/) {
  TransitionState& s = State();
  if (!IsValid(s.PreparedKind) || s.NewPicture < 0) {
    PresentDeviceFrame();
    return;
  }
  ResetSurfaceTarget();
  const int w = Device().DeviceRegionWidth, h = Device().DeviceRegionHeight;
  // There are steps + 1 frames, with steps at least 1. For steps 4, t goes 0, 0.25, 0.5, 0.75, 1.
  const int steps = std::max(1, Game().TransitionSteps);
  // A headless run draws every frame too, without showing or waiting for them.
  const bool shown = !Runner().options.headless;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    BeginFrame();
    // A built-in kind number that was also defined through transition_define plays the custom
    // function.
    if (IsCustom(s.PreparedKind)) {
      DrawCustom(s.PreparedKind, t, w, h);
    } else {
      DrawBuiltInTransition(s.PreparedKind, t, s.OldPicture, s.NewPicture, w, h, steps);
    }
    if (shown) WaitVerticalBlank();
    PresentDeviceFrame();
  }
  FreePictures();
  s.PreparedKind = 0;
}

bool DefineTransition(int32_t kind, std::string_view name) {
  int32_t index = -1;
  // Returns true whenever the name is a known function, even when the kind is out of range and
  // nothing is stored. Defining a kind again replaces its function.
  if (!FindFunction(name, index)) return false;
  if (kind > 0 && kind < kKindLimit) {
    auto& c = State().custom;
    if (static_cast<size_t>(kind) >= c.size()) c.resize(static_cast<size_t>(kind) + kGrowth);
    c[static_cast<size_t>(kind)] = {index, std::string(name)};
  }
  return true;
}

bool TransitionExists(int32_t kind) { return IsValid(kind); }

void RegisterTransitionFunctions() {
  RegisterFunctions("transitions", {
      Builtin("transition_define", [](int32_t kind, std::string_view name) { return DefineTransition(kind, name); }),
      Builtin("transition_exists", [](int32_t kind) { return TransitionExists(kind); }),
  });
}

}  // namespace hearth
