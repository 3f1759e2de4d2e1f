#pragma once
// What rooms and the main loop need from subsystems above the world (particles and
// effects, transitions, extension packages, the debug window, multiplayer, the sound
// output driven by game time, the game information window, saving). An empty entry
// means the subsystem is absent and its work is skipped; the runner lists every such
// entry in one place and checks the others.

#include <cstdint>
#include <string>

namespace hearth {

struct WorldHooks {
  // Particles and effects.
  void (*updateParticles)() = nullptr;
  void (*clearEffects)() = nullptr;

  // Transitions and the windows that cover the game.
  void (*prepareTransition)(int32_t kind) = nullptr;
  // Plays the transition into the frame just drawn; without one the frame is presented.
  void (*playTransition)(int32_t kind) = nullptr;
  // True while the game information or a splash screen covers the game window, or
  // while the game is frozen because the application is not the active one.
  bool (*stepSuspended)() = nullptr;
  void (*showGameInformation)() = nullptr;

  // Extension packages: initialization false stops the game start.
  bool (*initializeExtensions)() = nullptr;
  bool (*finalizeExtensions)() = nullptr;

  // Saving a running game; false when it was refused or failed (reported already).
  bool (*saveGame)(const std::string& file) = nullptr;
  bool (*loadGame)(const std::string& file) = nullptr;

  // The debug window.
  void (*updateDebugWindow)() = nullptr;
  // Dialog windows the game goes on beside (game information, splash screens).
  void (*updateSideWindows)() = nullptr;

  // Multiplayer: keeps the network serviced once a step.
  void (*pumpNetwork)() = nullptr;
  // Sound: one step of game time has passed.
  void (*advanceSound)(double seconds) = nullptr;
};

WorldHooks& Hooks();

}  // namespace hearth
