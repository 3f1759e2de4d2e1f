#include "code/function_misc.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/resource.h>

#include <cstdint>

#include "code/error_report.h"
#include "code/function_math.h"
#include "code/function_registry.h"
#include "code/variable_list.h"
#include "code/variables.h"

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

// Variables by name. The name becomes an id as in compiled code (new names are
// registered); global access reads the global list, local access goes through the
// instance so that built-in variables and their handlers work by name too.

// An array index given by the game; false (after the report) when it is out of range.
bool ArrayIndex(const RValue& v, int64_t& index) {
  index = IntegerArgument(v);
  if (index < 0 || index >= kArrayRowLength) {
    ReportRunError("Array index >= 32000", false);
    return false;
  }
  return true;
}

// The flattened element that args[first] (and args[first + 1] for two dimensions)
// select; false when an index is out of range.
bool Element(const RValue* args, int first, int dimensions, int32_t& element) {
  int64_t i = 0, j = 0;
  if (dimensions >= 1 && !ArrayIndex(args[first], i)) return false;
  if (dimensions == 2 && !ArrayIndex(args[first + 1], j)) return false;
  element = static_cast<int32_t>(dimensions == 2 ? i * kArrayRowLength + j : i);
  return true;
}

int32_t IdOf(const RValue& name) { return FindVariableId(name.string.view()); }

bool ReadVariable(bool global, CInstance* self, int32_t id, int32_t element, RValue& out) {
  if (global) return GlobalVariables().GetValue(id, element, out);
  return self && GetInstanceVariable(self, id, element, out);
}

template <bool kGlobal, int kDimensions>
void VariableGet(CInstance* self, CInstance*, int, RValue* args, RValue& result) {
  const int32_t id = IdOf(args[0]);
  int32_t element = 0;
  if (!Element(args, 1, kDimensions, element)) return;
  RValue value;
  if (ReadVariable(kGlobal, self, id, element, value)) result = value;
}

template <bool kGlobal>
void VariableExists(CInstance* self, CInstance*, int, RValue* args, RValue& result) {
  RValue value;
  result.SetReal(ReadVariable(kGlobal, self, IdOf(args[0]), 0, value) ? 1 : 0);
}

template <bool kGlobal, int kDimensions>
void VariableSet(CInstance* self, CInstance*, int, RValue* args, RValue&) {
  const int32_t id = IdOf(args[0]);
  int32_t element = 0;
  if (!Element(args, 1, kDimensions, element)) return;
  const RValue& value = args[1 + kDimensions];
  if (kGlobal) {
    GlobalVariables().SetValue(id, element, value);
  } else if (self) {
    SetInstanceVariable(self, id, element, value);
  }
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
  RegisterFunction("variable_global_exists", &VariableExists<true>, 1);
  RegisterFunction("variable_global_get", &VariableGet<true, 0>, 1);
  RegisterFunction("variable_global_array_get", &VariableGet<true, 1>, 2);
  RegisterFunction("variable_global_array2_get", &VariableGet<true, 2>, 3);
  RegisterFunction("variable_global_set", &VariableSet<true, 0>, 2);
  RegisterFunction("variable_global_array_set", &VariableSet<true, 1>, 3);
  RegisterFunction("variable_global_array2_set", &VariableSet<true, 2>, 4);
  RegisterFunction("variable_local_exists", &VariableExists<false>, 1);
  RegisterFunction("variable_local_get", &VariableGet<false, 0>, 1);
  RegisterFunction("variable_local_array_get", &VariableGet<false, 1>, 2);
  RegisterFunction("variable_local_array2_get", &VariableGet<false, 2>, 3);
  RegisterFunction("variable_local_set", &VariableSet<false, 0>, 2);
  RegisterFunction("variable_local_array_set", &VariableSet<false, 1>, 3);
  RegisterFunction("variable_local_array2_set", &VariableSet<false, 2>, 4);
  RegisterFunction("clipboard_has_text", &ClipboardHasTextFn, 0);
  RegisterFunction("clipboard_set_text", &ClipboardSetTextFn, 1);
  RegisterFunction("clipboard_get_text", &ClipboardGetTextFn, 0);
  RegisterDateFunctions();
}

}  // namespace hearth
