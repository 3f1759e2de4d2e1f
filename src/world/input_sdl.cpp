/*
 * Connects SDL events to the input handlers and the record file. KeyTables, built once on first
 * use, maps SDL scancodes to virtual-key codes and back. OnInputEvent, added to the event pump by
 * InstallInputHandlers, converts key, text, mouse, wheel and quit events, records them through
 * RecordInput and passes them to the Handle functions. While a script plays, live events other
 * than quit are ignored, and KeyHeldNow answers from the scripted key flags.
 */
#include "world/input_sdl.h"

#include <array>

#include "platform/event_pump.h"
#include "world/input.h"
#include "world/input_script.h"

namespace hearth {

namespace {

struct KeyPair {
  SDL_Scancode scancode;
  int32_t vk;
};

// Keys whose code is not simply a letter, digit or function key.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 8},     {SDL_SCANCODE_TAB, 9},          {SDL_SCANCODE_KP_5, 12},
    {SDL_SCANCODE_RETURN, 13},       {SDL_SCANCODE_KP_ENTER, 13},    {SDL_SCANCODE_LSHIFT, 16},
    {SDL_SCANCODE_RSHIFT, 16},       {SDL_SCANCODE_LCTRL, 17},       {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_LALT, 18},         {SDL_SCANCODE_RALT, 18},        {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_CAPSLOCK, 20},     {SDL_SCANCODE_ESCAPE, 27},      {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},       {SDL_SCANCODE_PAGEDOWN, 34},    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},         {SDL_SCANCODE_LEFT, 37},        {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},        {SDL_SCANCODE_DOWN, 40},        {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},       {SDL_SCANCODE_DELETE, 46},      {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},         {SDL_SCANCODE_APPLICATION, 93}, {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},     {SDL_SCANCODE_KP_MINUS, 109},   {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},   {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_SEMICOLON, 186},   {SDL_SCANCODE_EQUALS, 187},     {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},       {SDL_SCANCODE_PERIOD, 190},     {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},       {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

struct KeyTables {
  std::array<int32_t, SDL_NUM_SCANCODES> toVk{};
  std::array<SDL_Scancode, 256> toScancode{};
  KeyTables() {
    toScancode.fill(SDL_SCANCODE_UNKNOWN);
    auto add = [&](SDL_Scancode s, int32_t vk) {
      toVk[s] = vk;
      // The first scancode added for a code wins the reverse map: 13 maps back to RETURN, not
      // KP_ENTER, and 16 maps back to LSHIFT.
      if (toScancode[vk] == SDL_SCANCODE_UNKNOWN) toScancode[vk] = s;
    };
    for (int i = 0; i < 26; ++i) add(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), 65 + i);
    add(SDL_SCANCODE_0, 48);
    for (int i = 0; i < 9; ++i) add(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), 49 + i);
    for (int i = 0; i < 12; ++i) add(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), 112 + i);
    for (int i = 0; i < 12; ++i) add(static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i), 124 + i);
    add(SDL_SCANCODE_KP_0, 96);
    for (int i = 0; i < 9; ++i) add(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i), 97 + i);
    for (const KeyPair& k : kKeys) add(k.scancode, k.vk);
  }
};

const KeyTables& Tables() {
  static const KeyTables tables;
  return tables;
}

int32_t ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// Control characters the window sends as characters along with their keys.
void CharacterForKey(int32_t vk) {
  // Only these control codes are typed here; printable characters come from text events. In
  // replay, TypeKey types letters and digits from the keys instead.
  if (vk == 8 || vk == 9 || vk == 13 || vk == 27) HandleCharacter(static_cast<uint8_t>(vk));
}

// Text arrives as UTF-8; games see one byte per character, so characters beyond
// Latin-1 are dropped.
void TypeText(const char* utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    uint32_t cp = *p;
    // For é (bytes C3 A9), the lead byte needs one extra byte, masking leaves 0x03, and adding
    // A9's low six bits gives 0xE9, 233, which is kept. A sequence cut short leaves extra above 0
    // and is dropped.
    int extra = cp < 0x80 ? 0 : cp < 0xE0 ? 1 : cp < 0xF0 ? 2 : 3;
    if (extra > 0) cp &= 0x3F >> extra;
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = (cp << 6) | (*p & 0x3F);
    if (extra == 0 && cp <= 255) HandleCharacter(static_cast<uint8_t>(cp));
  }
}

void OnInputEvent(const SDL_Event& e) {
  // Scripted runs take their input from the script alone.
  if (ScriptedInputActive()) {
    // Quit still goes through, so the window's close button works during a script.
    if (e.type == SDL_QUIT) HandleCloseRequest();
    return;
  }
  switch (e.type) {
    case SDL_KEYDOWN: {
      const int32_t vk = VirtualKeyFromScancode(e.key.keysym.scancode);
      if (vk == 0) break;
      // Auto-repeats reach the handlers but are not recorded, so a held key replays as one down.
      if (!e.key.repeat) RecordInput(InputEvent{InputEvent::KeyDown, vk, 0, 0});
      HandleKeyDown(vk);
      CharacterForKey(vk);
      break;
    }
    case SDL_KEYUP: {
      const int32_t vk = VirtualKeyFromScancode(e.key.keysym.scancode);
      if (vk == 0) break;
      RecordInput(InputEvent{InputEvent::KeyUp, vk, 0, 0});
      HandleKeyUp(vk);
      break;
    }
    // Text is not recorded; replay rebuilds it from the keys.
    case SDL_TEXTINPUT: TypeText(e.text.text); break;
    // Motion is only recorded here and is passed to no handler.
    case SDL_MOUSEMOTION: RecordInput(InputEvent{InputEvent::MouseMove, 0, e.motion.x, e.motion.y}); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int32_t b = ButtonOf(e.button.button);
      if (b == 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The click position is recorded first as a pending move. The button's RecordInput then
      // writes it ahead of the button, so replay clicks at the same spot.
      RecordInput(InputEvent{InputEvent::MouseMove, 0, e.button.x, e.button.y});
      RecordInput(InputEvent{down ? InputEvent::MouseDown : InputEvent::MouseUp, b, 0, 0});
      if (down) {
        HandleMouseDown(b);
      } else {
        HandleMouseUp(b);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.y == 0) break;
      // Only the sign of y counts: each SDL wheel event gives one wheel event, however far it
      // scrolled.
      RecordInput(InputEvent{InputEvent::Wheel, e.wheel.y > 0 ? 1 : 0, 0, 0});
      HandleWheel(e.wheel.y > 0);
      break;
    case SDL_QUIT: HandleCloseRequest(); break;
    default: break;
  }
}

}  // namespace

int32_t VirtualKeyFromScancode(SDL_Scancode code) {
  return code >= 0 && code < SDL_NUM_SCANCODES ? Tables().toVk[code] : 0;
}

SDL_Scancode ScancodeFromVirtualKey(int32_t vk) {
  return vk >= 0 && vk < 256 ? Tables().toScancode[vk] : SDL_SCANCODE_UNKNOWN;
}

void InstallInputHandlers() { AddEventListener(&OnInputEvent); }

bool KeyHeldNow(int32_t vk) {
  // During a script this reads KeyDown by code directly, without the key map or SDL, so scripted
  // runs ignore the physical keyboard.
  if (ScriptedInputActive()) return vk >= 0 && vk < kKeyCount && KeyboardMouse().KeyDown[vk];
  const SDL_Scancode s = ScancodeFromVirtualKey(vk);
  if (s == SDL_SCANCODE_UNKNOWN) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  // The scancode must also be below the length of SDL's state array.
  return state && s < count && state[s] != 0;
}

bool NumLockOn() { return (SDL_GetModState() & KMOD_NUM) != 0; }

void SetNumLock(bool on) {
  const SDL_Keymod mod = SDL_GetModState();
  SDL_SetModState(static_cast<SDL_Keymod>(on ? (mod | KMOD_NUM) : (mod & ~KMOD_NUM)));
}

}  // namespace hearth
