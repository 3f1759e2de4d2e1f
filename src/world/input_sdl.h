#pragma once
// The game window's input handlers on SDL: keys arrive as the virtual-key codes games
// expect, text as one byte per character, mouse buttons, the wheel and the close
// button. Everything that reaches the handlers can be written to a record file.

#include <SDL.h>

#include <cstdint>

namespace hearth {

// 0 for scancodes that have no virtual-key code.
int32_t VirtualKeyFromScancode(SDL_Scancode code);
// SDL_SCANCODE_UNKNOWN for codes no key produces.
SDL_Scancode ScancodeFromVirtualKey(int32_t vk);

// Adds the listener to the window's event pump (once).
void InstallInputHandlers();
// What SDL says of a key right now, without the key map.
bool KeyHeldNow(int32_t vk);
bool NumLockOn();
void SetNumLock(bool on);

}  // namespace hearth
