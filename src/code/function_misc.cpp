#include "code/function_misc.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/resource.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "code/builtin.h"
#include "code/error_report.h"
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

// Variables by name. The name becomes an id as in compiled code (new names are
// registered); global access reads the global list, local access goes through the
// instance so that built-in variables and their handlers work by name too.

// The flattened element that the array indices select; false (after the report) when
// one is out of range.
bool Element(std::initializer_list<int64_t> indices, int32_t& element) {
  int64_t flat = 0;
  for (const int64_t index : indices) {
    if (index < 0 || index >= kArrayRowLength) {
      ReportRunError("Array index >= 32000", false);
      return false;
    }
    flat = flat * kArrayRowLength + index;
  }
  element = static_cast<int32_t>(flat);
  return true;
}

bool ReadVariable(bool global, CInstance* self, int32_t id, int32_t element, RValue& out) {
  if (global) return GlobalVariables().GetValue(id, element, out);
  return self && GetInstanceVariable(self, id, element, out);
}

// A variable that does not exist, or an index out of range, gives real 0.
RValue GetVariable(bool global, CInstance* self, std::string_view name, std::initializer_list<int64_t> indices) {
  const int32_t id = FindVariableId(name);
  int32_t element = 0;
  RValue value;
  if (!Element(indices, element) || !ReadVariable(global, self, id, element, value)) return {};
  return value;
}

bool VariableExists(bool global, CInstance* self, std::string_view name) {
  RValue value;
  return ReadVariable(global, self, FindVariableId(name), 0, value);
}

void SetVariable(bool global, CInstance* self, std::string_view name, std::initializer_list<int64_t> indices,
                 const RValue& value) {
  const int32_t id = FindVariableId(name);
  int32_t element = 0;
  if (!Element(indices, element)) return;
  if (global) {
    GlobalVariables().SetValue(id, element, value);
  } else if (self) {
    SetInstanceVariable(self, id, element, value);
  }
}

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
  RegisterFunctions("misc", {
      Builtin("window_handle", [] { return static_cast<double>(NativeWindowHandle()); }),
      // Raising the priority needs privileges; where it is refused nothing changes.
      Builtin("set_program_priority",
              [](int64_t priority) { setpriority(PRIO_PROCESS, 0, NiceValueForPriority(priority)); }),
      Builtin("variable_global_exists", [](std::string_view name) { return VariableExists(true, nullptr, name); }),
      Builtin("variable_global_get", [](std::string_view name) { return GetVariable(true, nullptr, name, {}); }),
      Builtin("variable_global_array_get",
              [](std::string_view name, int64_t i) { return GetVariable(true, nullptr, name, {i}); }),
      Builtin("variable_global_array2_get",
              [](std::string_view name, int64_t i, int64_t j) { return GetVariable(true, nullptr, name, {i, j}); }),
      Builtin("variable_global_set",
              [](std::string_view name, const RValue& value) { SetVariable(true, nullptr, name, {}, value); }),
      Builtin("variable_global_array_set",
              [](std::string_view name, int64_t i, const RValue& value) {
                SetVariable(true, nullptr, name, {i}, value);
              }),
      Builtin("variable_global_array2_set",
              [](std::string_view name, int64_t i, int64_t j, const RValue& value) {
                SetVariable(true, nullptr, name, {i, j}, value);
              }),
      Builtin("variable_local_exists",
              [](Self self, std::string_view name) { return VariableExists(false, self.instance, name); }),
      Builtin("variable_local_get",
              [](Self self, std::string_view name) { return GetVariable(false, self.instance, name, {}); }),
      Builtin("variable_local_array_get",
              [](Self self, std::string_view name, int64_t i) { return GetVariable(false, self.instance, name, {i}); }),
      Builtin("variable_local_array2_get",
              [](Self self, std::string_view name, int64_t i, int64_t j) {
                return GetVariable(false, self.instance, name, {i, j});
              }),
      Builtin("variable_local_set",
              [](Self self, std::string_view name, const RValue& value) {
                SetVariable(false, self.instance, name, {}, value);
              }),
      Builtin("variable_local_array_set",
              [](Self self, std::string_view name, int64_t i, const RValue& value) {
                SetVariable(false, self.instance, name, {i}, value);
              }),
      Builtin("variable_local_array2_set",
              [](Self self, std::string_view name, int64_t i, int64_t j, const RValue& value) {
                SetVariable(false, self.instance, name, {i, j}, value);
              }),
      Builtin("clipboard_has_text", [] { return ClipboardHasText(); }),
      Builtin("clipboard_set_text", [](std::string_view text) { SetClipboardText(std::string(text)); }),
      Builtin("clipboard_get_text", [] { return ClipboardText(); }),
  });
  RegisterDateFunctions();
}

}  // namespace hearth
