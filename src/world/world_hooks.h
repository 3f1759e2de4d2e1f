#pragma once
// What rooms and the main loop need from subsystems that sit above the game world
// (input, collisions, paths, particles, effects, transitions, the window, extension
// packages, saving, the debug window). Each subsystem fills its entries when it
// registers; an empty entry means the subsystem is absent and its work is skipped.

#include <cstdint>
#include <string>

namespace hearth {

class CInstance;

struct WorldHooks {
  // Input (keyboard, mouse, joystick).
  void (*clearInputState)() = nullptr;  // every key and button released
  void (*keyboardEvents)() = nullptr;   // keyboard, key press and key release events
  void (*joystickEvents)() = nullptr;
  void (*mouseEvents)() = nullptr;
  void (*clearInputFlags)() = nullptr;  // pressed, released and wheel flags
  int32_t (*lastKey)() = nullptr;       // keyboard_lastkey
  void (*setLastKey)(int32_t key) = nullptr;

  // Motion and collisions. pathAdvance returns true when the path's end was reached.
  bool (*pathAdvance)(CInstance& instance) = nullptr;
  void (*collisionEvents)() = nullptr;

  // Particles and effects.
  void (*updateParticles)() = nullptr;
  void (*clearEffects)() = nullptr;

  // Window, drawing and transitions.
  void (*fitRegionToRoom)() = nullptr;
  void (*showGameWindow)() = nullptr;
  void (*setDefaultCursor)(bool visible) = nullptr;
  void (*drawRoom)() = nullptr;  // defaults to the room frame drawer of the graphics
  void (*prepareTransition)(int32_t kind) = nullptr;
  // Plays the transition into the frame just drawn; without one the frame is presented.
  void (*playTransition)(int32_t kind) = nullptr;
  void (*toggleFullScreen)() = nullptr;
  bool (*saveScreenshot)(const std::string& file) = nullptr;
  // True while the game information or a splash screen covers the game window, or
  // while the game is frozen because the application is not the active one.
  bool (*stepSuspended)() = nullptr;
  void (*showGameInformation)() = nullptr;

  // Extension packages: initialization false stops the game start.
  bool (*initializeExtensions)() = nullptr;
  bool (*finalizeExtensions)() = nullptr;

  // Saving a running game.
  bool (*saveGame)(const std::string& file) = nullptr;
  bool (*loadGame)(const std::string& file) = nullptr;

  // The debug window.
  void (*updateDebugWindow)() = nullptr;
};

WorldHooks& Hooks();

}  // namespace hearth
