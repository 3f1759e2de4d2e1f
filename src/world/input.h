#pragma once
// Keyboard and mouse as the game sees them: the key and button flags the window's
// handlers record between steps, the key map, and the phases of a step that turn the
// flags into keyboard, key press, key release, mouse and wheel events.

#include <array>
#include <cstdint>

namespace hearth {

inline constexpr int kKeyCount = 256;

struct KeyboardMouseState {
  std::array<bool, kKeyCount> KeyDown{}, KeyPressed{}, KeyReleased{};
  std::array<int32_t, kKeyCount> KeyMap{};
  // Index 1 left, 2 right, 3 middle; 0 unused.
  std::array<bool, 4> ButtonDown{}, ButtonPressed{}, ButtonReleased{};
  bool WheelUp = false, WheelDown = false;
  // True while the game information or a splash screen covers the game window.
  bool InputBlocked = false;
  // The mouse position the mouse phase saw last, for enter and leave events.
  int32_t lastMouseX = 0, lastMouseY = 0;

  KeyboardMouseState() { ResetKeyMap(); }
  void ResetKeyMap() {
    for (int i = 0; i < kKeyCount; ++i) KeyMap[i] = i;
  }
};

KeyboardMouseState& KeyboardMouse();

// What the window's handlers do with a message (codes are virtual-key codes).
void HandleKeyDown(int32_t code);
void HandleKeyUp(int32_t code);
void HandleCharacter(uint8_t ch);
// button: 1 left, 2 right, 3 middle.
void HandleMouseDown(int32_t button);
void HandleMouseUp(int32_t button);
void HandleWheel(bool up);
void HandleCloseRequest();

// Every key and button up, the typed text empty.
void ClearInput();
// The pressed and released flags and the wheel flags are cleared after every step.
void EndStepInput();

void KeyboardEvents();
void MouseEvents();
void JoystickEvents();

}  // namespace hearth
