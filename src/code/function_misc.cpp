#include "code/function_misc.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/resource.h>

#include <cstdint>

#include "code/function_math.h"
#include "code/function_registry.h"

namespace hearth {

namespace {

std::string& OwnClipboard() {
  static std::string text;
  return text;
}

bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The native handle of the window that draws: the X11 window id, or the address of
// the Wayland surface; 0 while there is none.
uint64_t NativeWindowHandle() {
  if (!SystemClipboard()) return 0;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return 0;
  switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11: return static_cast<uint64_t>(info.info.x11.window);
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    case SDL_SYSWM_WAYLAND: return reinterpret_cast<uintptr_t>(info.info.wl.surface);
#endif
    default: return 0;
  }
}

#define HANDLER(name) void name(CInstance*, CInstance*, [[maybe_unused]] int argc, RValue* args, RValue& result)

HANDLER(WindowHandle) { result.SetReal(static_cast<double>(NativeWindowHandle())); }

HANDLER(SetProgramPriority) {
  // Raising the priority needs privileges; where it is refused nothing changes.
  setpriority(PRIO_PROCESS, 0, NiceValueForPriority(IntegerArgument(args[0])));
}

HANDLER(ClipboardHasTextFn) { result.SetReal(ClipboardHasText()); }
HANDLER(ClipboardSetTextFn) { SetClipboardText(args[0].string.str()); }
HANDLER(ClipboardGetTextFn) { result.SetString(ClipboardText()); }

#undef HANDLER

}  // namespace

int NiceValueForPriority(long long priority) {
  switch (priority) {
    case -3: return 19;  // idle
    case -2: return 10;
    case -1: return 5;
    case 1: return -5;
    case 2: return -10;   // high
    case 3: return -20;   // realtime
    default: return 0;
  }
}

bool ClipboardHasText() {
  if (SystemClipboard()) return SDL_HasClipboardText() == SDL_TRUE;
  return !OwnClipboard().empty();
}

void SetClipboardText(const std::string& text) {
  if (SystemClipboard()) {
    SDL_SetClipboardText(text.c_str());
    return;
  }
  OwnClipboard() = text;
}

std::string ClipboardText() {
  if (!SystemClipboard()) return OwnClipboard();
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void RegisterMiscFunctions() {
  // The event calls, the external calls, "execute_string", "execute_file" and
  // "show_debug_message" are registered by their own subsystems.
  RegisterFunction("window_handle", &WindowHandle, 0);
  RegisterFunction("set_program_priority", &SetProgramPriority, 1);
  RegisterFunction("clipboard_has_text", &ClipboardHasTextFn, 0);
  RegisterFunction("clipboard_set_text", &ClipboardSetTextFn, 1);
  RegisterFunction("clipboard_get_text", &ClipboardGetTextFn, 0);
  RegisterDateFunctions();
}

}  // namespace hearth
