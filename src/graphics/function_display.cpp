// Built-in functions of the display, the window and the screen.
#include "code/error_report.h"
#include "code/function_registry.h"
#include "graphics/device.h"
#include "graphics/display.h"
#include "graphics/function_args.h"
#include "graphics/graphics_functions.h"
#include "graphics/room_frame.h"
#include "graphics/screenshot.h"
#include "graphics/window.h"
#include "base/runner_state.h"

namespace hearth {

namespace {

#define BUILTIN(name) void name(CInstance*, CInstance*, int, RValue* args, RValue& result)

BUILTIN(DisplayGetWidth) { (void)args, result = DisplayWidth(); }
BUILTIN(DisplayGetHeight) { (void)args, result = DisplayHeight(); }
BUILTIN(DisplayGetColordepth) { (void)args, result = DisplayColorDepth(); }
BUILTIN(DisplayGetFrequency) { (void)args, result = DisplayFrequency(); }

void SetModeAndReset(RValue& result, int w, int h, int f, int d) {
  result = SetDisplayMode(w, h, f, d) ? 1 : 0;
  ApplyWindowStyle();  // a full-screen window takes the new mode
  ResetDevice();
}

BUILTIN(DisplaySetSize) { SetModeAndReset(result, ArgInt(args[0]), ArgInt(args[1]), -1, -1); }
BUILTIN(DisplaySetColordepth) { SetModeAndReset(result, -1, -1, -1, ArgInt(args[0])); }
BUILTIN(DisplaySetFrequency) { SetModeAndReset(result, -1, -1, ArgInt(args[0]), -1); }
BUILTIN(DisplaySetAll) {
  SetModeAndReset(result, ArgInt(args[0]), ArgInt(args[1]), ArgInt(args[2]), ArgInt(args[3]));
}
BUILTIN(DisplayTestAll) {
  result = TestDisplayMode(ArgInt(args[0]), ArgInt(args[1]), ArgInt(args[2]), ArgInt(args[3])) ? 1 : 0;
}
BUILTIN(DisplayReset) {
  (void)args, (void)result;
  RestoreDisplayMode();
  ApplyWindowStyle();
  ResetDevice();
}
BUILTIN(DisplayMouseGetX) {
  (void)args;
  int x = 0, y = 0;
  GetCursorScreenPos(x, y);
  result = x;
}
BUILTIN(DisplayMouseGetY) {
  (void)args;
  int x = 0, y = 0;
  GetCursorScreenPos(x, y);
  result = y;
}
BUILTIN(DisplayMouseSet) { (void)result, SetCursorScreenPos(ArgInt(args[0]), ArgInt(args[1])); }

BUILTIN(WindowSetVisible) { (void)result, SetWindowVisible(ArgBool(args[0])); }
BUILTIN(WindowGetVisible) { (void)args, result = WindowVisible() ? 1 : 0; }
BUILTIN(WindowSetFullscreen) { (void)result, SetFullScreen(ArgBool(args[0])); }
BUILTIN(WindowGetFullscreen) { (void)args, result = Window().FullScreen ? 1 : 0; }
BUILTIN(WindowSetShowborder) { (void)result, SetShowBorder(ArgBool(args[0])); }
BUILTIN(WindowGetShowborder) { (void)args, result = Window().ShowBorder ? 1 : 0; }
BUILTIN(WindowSetShowicons) { (void)result, SetShowIcons(ArgBool(args[0])); }
BUILTIN(WindowGetShowicons) { (void)args, result = Window().ShowIcons ? 1 : 0; }
BUILTIN(WindowSetStayontop) { (void)result, SetStayOnTop(ArgBool(args[0])); }
BUILTIN(WindowGetStayontop) { (void)args, result = Window().StayOnTop ? 1 : 0; }
BUILTIN(WindowSetSizeable) { (void)result, SetSizeable(ArgBool(args[0])); }
BUILTIN(WindowGetSizeable) { (void)args, result = Window().Sizeable ? 1 : 0; }
BUILTIN(WindowSetCaption) { (void)result, SetWindowCaption(args[0].string.str()); }
BUILTIN(WindowGetCaption) { (void)args, result = WindowCaption(); }
BUILTIN(WindowSetCursor) {
  (void)result;
  const int cursor = ArgInt(args[0]);
  SetWindowCursor(cursor);
  Runner().GameSettings.DisplayCursor = cursor != -1;
}
BUILTIN(WindowGetCursor) { (void)args, result = WindowCursor(); }
BUILTIN(WindowSetColor) { (void)result, SetWindowColor(ArgInt(args[0])); }
BUILTIN(WindowGetColor) { (void)args, result = GetWindowColor(); }
BUILTIN(WindowSetPosition) { (void)result, SetWindowPosition(ArgInt(args[0]), ArgInt(args[1])); }
BUILTIN(WindowSetSize) { (void)result, SetWindowSize(ArgInt(args[0]), ArgInt(args[1])); }
BUILTIN(WindowSetRectangle) {
  (void)result, SetWindowRectangle(ArgInt(args[0]), ArgInt(args[1]), ArgInt(args[2]), ArgInt(args[3]));
}
BUILTIN(WindowCenter) { (void)args, (void)result, CenterWindow(); }
BUILTIN(WindowDefault) { (void)args, (void)result, DefaultWindow(); }
BUILTIN(WindowGetX) { (void)args, result = WindowX(); }
BUILTIN(WindowGetY) { (void)args, result = WindowY(); }
BUILTIN(WindowGetWidth) { (void)args, result = WindowWidth(); }
BUILTIN(WindowGetHeight) { (void)args, result = WindowHeight(); }
BUILTIN(WindowSetRegionSize) { (void)result, SetRegionSize(ArgInt(args[0]), ArgInt(args[1]), ArgBool(args[2])); }
BUILTIN(WindowGetRegionWidth) { (void)args, result = Window().RegionWidth; }
BUILTIN(WindowGetRegionHeight) { (void)args, result = Window().RegionHeight; }
BUILTIN(WindowSetRegionScale) { (void)result, SetRegionScale(ArgReal(args[0]), ArgBool(args[1])); }
BUILTIN(WindowGetRegionScale) { (void)args, result = Window().RegionScale; }

void CursorInWindow(int& x, int& y) {
  GetCursorScreenPos(x, y);
  x -= WindowX();
  y -= WindowY();
}

BUILTIN(WindowMouseGetX) {
  (void)args;
  int x = 0, y = 0;
  CursorInWindow(x, y);
  result = x;
}
BUILTIN(WindowMouseGetY) {
  (void)args;
  int x = 0, y = 0;
  CursorInWindow(x, y);
  result = y;
}
BUILTIN(WindowMouseSet) {
  (void)result;
  SetCursorScreenPos(WindowX() + ArgInt(args[0]), WindowY() + ArgInt(args[1]));
}

void CursorThroughView(int view, int& x, int& y) {
  int sx = 0, sy = 0;
  GetCursorScreenPos(sx, sy);
  RegionToRoom(view, sx, sy, x, y);
}

BUILTIN(WindowViewMouseGetX) {
  int x = 0, y = 0;
  CursorThroughView(ArgInt(args[0]), x, y);
  result = x;
}
BUILTIN(WindowViewMouseGetY) {
  int x = 0, y = 0;
  CursorThroughView(ArgInt(args[0]), x, y);
  result = y;
}
BUILTIN(WindowViewMouseSet) {
  (void)result;
  int rx = 0, ry = 0, sx = 0, sy = 0;
  RoomToRegion(ArgInt(args[0]), ArgReal(args[1]), ArgReal(args[2]), rx, ry);
  RegionToScreen(rx, ry, sx, sy);
  SetCursorScreenPos(sx, sy);
}
BUILTIN(WindowViewsMouseGetX) { (void)args, result = MouseRoomX(); }
BUILTIN(WindowViewsMouseGetY) { (void)args, result = MouseRoomY(); }
BUILTIN(WindowViewsMouseSet) { (void)result, SetMouseThroughViews(ArgInt(args[0]), ArgInt(args[1])); }

BUILTIN(SetSynchronizationFn) { (void)result, SetSynchronization(ArgBool(args[0])); }
BUILTIN(SetAutomaticDraw) { (void)result, AutomaticDraw() = ArgBool(args[0]); }
BUILTIN(ScreenRedraw) {
  (void)args, (void)result;
  DrawRoomFrameIfAny();
  PresentFrame();
  BeginFrame();
}
BUILTIN(ScreenRefresh) { (void)args, (void)result, RefreshScreen(); }
BUILTIN(ScreenWaitVsync) { (void)args, (void)result, WaitVerticalBlank(); }

void SaveScreen(const RValue& name, int x, int y, int w, int h) {
  if (name.string.empty()) {
    ReportRunError("Trying to save screen to empty image file name.", false);
    return;
  }
  SaveScreenBmp(name.string.str(), x, y, w, h);  // errors while saving are ignored
}

BUILTIN(ScreenSave) {
  (void)result;
  SaveScreen(args[0], 0, 0, Device().DeviceRegionWidth, Device().DeviceRegionHeight);
}
BUILTIN(ScreenSavePart) {
  (void)result;
  SaveScreen(args[0], ArgInt(args[1]), ArgInt(args[2]), ArgInt(args[3]), ArgInt(args[4]));
}
BUILTIN(DrawGetpixel) {
  int rx = 0, ry = 0;
  RoomToRegion(ViewCurrent(), ArgReal(args[0]), ArgReal(args[1]), rx, ry);
  result = ReadScreenPixel(rx, ry);
}

#undef BUILTIN

}  // namespace

void RegisterDisplayFunctions() {
  RegisterFunction("display_get_width", &DisplayGetWidth, 0);
  RegisterFunction("display_get_height", &DisplayGetHeight, 0);
  RegisterFunction("display_get_colordepth", &DisplayGetColordepth, 0);
  RegisterFunction("display_get_frequency", &DisplayGetFrequency, 0);
  RegisterFunction("display_set_size", &DisplaySetSize, 2);
  RegisterFunction("display_set_colordepth", &DisplaySetColordepth, 1);
  RegisterFunction("display_set_frequency", &DisplaySetFrequency, 1);
  RegisterFunction("display_set_all", &DisplaySetAll, 4);
  RegisterFunction("display_test_all", &DisplayTestAll, 4);
  RegisterFunction("display_reset", &DisplayReset, 0);
  RegisterFunction("display_mouse_get_x", &DisplayMouseGetX, 0);
  RegisterFunction("display_mouse_get_y", &DisplayMouseGetY, 0);
  RegisterFunction("display_mouse_set", &DisplayMouseSet, 2);
  RegisterFunction("window_set_visible", &WindowSetVisible, 1);
  RegisterFunction("window_get_visible", &WindowGetVisible, 0);
  RegisterFunction("window_set_fullscreen", &WindowSetFullscreen, 1);
  RegisterFunction("window_get_fullscreen", &WindowGetFullscreen, 0);
  RegisterFunction("window_set_showborder", &WindowSetShowborder, 1);
  RegisterFunction("window_get_showborder", &WindowGetShowborder, 0);
  RegisterFunction("window_set_showicons", &WindowSetShowicons, 1);
  RegisterFunction("window_get_showicons", &WindowGetShowicons, 0);
  RegisterFunction("window_set_stayontop", &WindowSetStayontop, 1);
  RegisterFunction("window_get_stayontop", &WindowGetStayontop, 0);
  RegisterFunction("window_set_sizeable", &WindowSetSizeable, 1);
  RegisterFunction("window_get_sizeable", &WindowGetSizeable, 0);
  RegisterFunction("window_set_caption", &WindowSetCaption, 1);
  RegisterFunction("window_get_caption", &WindowGetCaption, 0);
  RegisterFunction("window_set_cursor", &WindowSetCursor, 1);
  RegisterFunction("window_get_cursor", &WindowGetCursor, 0);
  RegisterFunction("window_set_color", &WindowSetColor, 1);
  RegisterFunction("window_get_color", &WindowGetColor, 0);
  RegisterFunction("window_set_position", &WindowSetPosition, 2);
  RegisterFunction("window_set_size", &WindowSetSize, 2);
  RegisterFunction("window_set_rectangle", &WindowSetRectangle, 4);
  RegisterFunction("window_center", &WindowCenter, 0);
  RegisterFunction("window_default", &WindowDefault, 0);
  RegisterFunction("window_get_x", &WindowGetX, 0);
  RegisterFunction("window_get_y", &WindowGetY, 0);
  RegisterFunction("window_get_width", &WindowGetWidth, 0);
  RegisterFunction("window_get_height", &WindowGetHeight, 0);
  RegisterFunction("window_set_region_size", &WindowSetRegionSize, 3);
  RegisterFunction("window_get_region_width", &WindowGetRegionWidth, 0);
  RegisterFunction("window_get_region_height", &WindowGetRegionHeight, 0);
  RegisterFunction("window_set_region_scale", &WindowSetRegionScale, 2);
  RegisterFunction("window_get_region_scale", &WindowGetRegionScale, 0);
  RegisterFunction("window_mouse_get_x", &WindowMouseGetX, 0);
  RegisterFunction("window_mouse_get_y", &WindowMouseGetY, 0);
  RegisterFunction("window_mouse_set", &WindowMouseSet, 2);
  RegisterFunction("window_view_mouse_get_x", &WindowViewMouseGetX, 1);
  RegisterFunction("window_view_mouse_get_y", &WindowViewMouseGetY, 1);
  RegisterFunction("window_view_mouse_set", &WindowViewMouseSet, 3);
  RegisterFunction("window_views_mouse_get_x", &WindowViewsMouseGetX, 0);
  RegisterFunction("window_views_mouse_get_y", &WindowViewsMouseGetY, 0);
  RegisterFunction("window_views_mouse_set", &WindowViewsMouseSet, 2);
  RegisterFunction("set_synchronization", &SetSynchronizationFn, 1);
  RegisterFunction("set_automatic_draw", &SetAutomaticDraw, 1);
  RegisterFunction("screen_redraw", &ScreenRedraw, 0);
  RegisterFunction("screen_refresh", &ScreenRefresh, 0);
  RegisterFunction("screen_wait_vsync", &ScreenWaitVsync, 0);
  RegisterFunction("screen_save", &ScreenSave, 1);
  RegisterFunction("screen_save_part", &ScreenSavePart, 5);
  RegisterFunction("draw_getpixel", &DrawGetpixel, 2);
}

}  // namespace hearth
