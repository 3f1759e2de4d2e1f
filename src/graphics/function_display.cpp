// Built-in functions of the display, the window and the screen.
#include <string>
#include <string_view>

#include "base/runner_state.h"
#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/device.h"
#include "graphics/display.h"
#include "graphics/graphics_functions.h"
#include "graphics/room_frame.h"
#include "graphics/screenshot.h"
#include "graphics/window.h"

namespace hearth {

namespace {

// -1 leaves a part of the mode as it is.
bool SetModeAndReset(int32_t w, int32_t h, int32_t frequency, int32_t depth) {
  // The mode change's success is the result, but the window style and device reset run whether or
  // not it succeeded. ResetDevice comes last, so the device is rebuilt only after both the display
  // mode and the window have changed.
  const bool set = SetDisplayMode(w, h, frequency, depth);
  ApplyWindowStyle();  // a full-screen window takes the new mode
  ResetDevice();
  return set;
}

void DisplayReset() {
  // Restores the display mode, then repeats the same order as SetModeAndReset: window style first,
  // device reset last.
  RestoreDisplayMode();
  ApplyWindowStyle();
  ResetDevice();
}

// An integer pixel pair, so one cursor query can hand back both coordinates. The fields start at
// 0, so any field the query leaves unwritten reads 0.
struct ScreenPoint {
  int x = 0, y = 0;
};

ScreenPoint CursorOnScreen() {
  ScreenPoint p;
  // Each call queries the cursor afresh. The separate _x and _y built-ins therefore read it twice
  // and can see different positions if it moves between the calls.
  GetCursorScreenPos(p.x, p.y);
  return p;
}

ScreenPoint CursorInWindow() {
  const ScreenPoint p = CursorOnScreen();
  // Window-relative coordinates subtract the window's position. For example, a cursor at (500,
  // 300) with the window at (100, 50) gives (400, 250).
  return {p.x - WindowX(), p.y - WindowY()};
}

ScreenPoint CursorThroughView(int32_t view) {
  const ScreenPoint s = CursorOnScreen();
  ScreenPoint p;
  // The screen position is handed to RegionToRoom for the given view, and the room coordinates it
  // writes become the result.
  RegionToRoom(view, s.x, s.y, p.x, p.y);
  return p;
}

void WindowSetCursor(int32_t cursor) {
  // A cursor of -1 records DisplayCursor as false; any other value records it as true, alongside
  // the window's own cursor.
  SetWindowCursor(cursor);
  Runner().GameSettings.DisplayCursor = cursor != -1;
}

void WindowViewMouseSet(int32_t view, double x, double y) {
  int rx = 0, ry = 0, sx = 0, sy = 0;
  // Runs the inverse chain of the view getters: room to region through the view, then region to
  // screen, and only then moves the cursor.
  RoomToRegion(view, x, y, rx, ry);
  RegionToScreen(rx, ry, sx, sy);
  SetCursorScreenPos(sx, sy);
}

void ScreenRedraw() {
  // Draws the room frame if there is one, presents it, then opens a new frame at once, so later
  // drawing calls have a frame to draw into.
  DrawRoomFrameIfAny();
  PresentFrame();
  BeginFrame();
}

void SaveScreen(std::string_view name, int x, int y, int w, int h) {
  // An empty name is reported and nothing is saved. The full-screen and partial variants share
  // this check.
  if (name.empty()) {
    ReportRunError("Trying to save screen to empty image file name.", false);
    return;
  }
  SaveScreenBmp(std::string(name), x, y, w, h);  // errors while saving are ignored
}

int32_t DrawGetPixel(double x, double y) {
  int rx = 0, ry = 0;
  // The current view maps the room point to a region pixel, and that pixel is read back from the
  // screen as a 32-bit colour.
  RoomToRegion(ViewCurrent(), x, y, rx, ry);
  return ReadScreenPixel(rx, ry);
}

}  // namespace

void RegisterDisplayFunctions() {
  RegisterFunctions("display", {
      Builtin("display_get_width", [] { return DisplayWidth(); }),
      Builtin("display_get_height", [] { return DisplayHeight(); }),
      Builtin("display_get_colordepth", [] { return DisplayColorDepth(); }),
      Builtin("display_get_frequency", [] { return DisplayFrequency(); }),
      Builtin("display_set_size", [](int32_t w, int32_t h) { return SetModeAndReset(w, h, -1, -1); }),
      Builtin("display_set_colordepth", [](int32_t depth) { return SetModeAndReset(-1, -1, -1, depth); }),
      Builtin("display_set_frequency", [](int32_t frequency) { return SetModeAndReset(-1, -1, frequency, -1); }),
      Builtin<&SetModeAndReset>("display_set_all"),
      Builtin<&TestDisplayMode>("display_test_all"),
      Builtin<&DisplayReset>("display_reset"),
      Builtin("display_mouse_get_x", [] { return CursorOnScreen().x; }),
      Builtin("display_mouse_get_y", [] { return CursorOnScreen().y; }),
      Builtin("display_mouse_set", [](int32_t x, int32_t y) { SetCursorScreenPos(x, y); }),
      Builtin("window_set_visible", [](bool on) { SetWindowVisible(on); }),
      Builtin("window_get_visible", [] { return WindowVisible(); }),
      Builtin("window_set_fullscreen", [](bool on) { SetFullScreen(on); }),
      Builtin("window_get_fullscreen", [] { return Window().FullScreen; }),
      Builtin("window_set_showborder", [](bool on) { SetShowBorder(on); }),
      Builtin("window_get_showborder", [] { return Window().ShowBorder; }),
      Builtin("window_set_showicons", [](bool on) { SetShowIcons(on); }),
      Builtin("window_get_showicons", [] { return Window().ShowIcons; }),
      Builtin("window_set_stayontop", [](bool on) { SetStayOnTop(on); }),
      Builtin("window_get_stayontop", [] { return Window().StayOnTop; }),
      Builtin("window_set_sizeable", [](bool on) { SetSizeable(on); }),
      Builtin("window_get_sizeable", [] { return Window().Sizeable; }),
      Builtin("window_set_caption", [](std::string_view caption) { SetWindowCaption(std::string(caption)); }),
      Builtin("window_get_caption", [] { return WindowCaption(); }),
      Builtin<&WindowSetCursor>("window_set_cursor"),
      Builtin("window_get_cursor", [] { return WindowCursor(); }),
      Builtin("window_set_color", [](int32_t color) { SetWindowColor(color); }),
      Builtin("window_get_color", [] { return GetWindowColor(); }),
      Builtin("window_set_position", [](int32_t x, int32_t y) { SetWindowPosition(x, y); }),
      Builtin("window_set_size", [](int32_t w, int32_t h) { SetWindowSize(w, h); }),
      Builtin("window_set_rectangle",
              [](int32_t x, int32_t y, int32_t w, int32_t h) { SetWindowRectangle(x, y, w, h); }),
      Builtin("window_center", [] { CenterWindow(); }),
      Builtin("window_default", [] { DefaultWindow(); }),
      Builtin("window_get_x", [] { return WindowX(); }),
      Builtin("window_get_y", [] { return WindowY(); }),
      Builtin("window_get_width", [] { return WindowWidth(); }),
      Builtin("window_get_height", [] { return WindowHeight(); }),
      Builtin("window_set_region_size", [](int32_t w, int32_t h, bool adapt) { SetRegionSize(w, h, adapt); }),
      Builtin("window_get_region_width", [] { return Window().RegionWidth; }),
      Builtin("window_get_region_height", [] { return Window().RegionHeight; }),
      Builtin("window_set_region_scale", [](double scale, bool adapt) { SetRegionScale(scale, adapt); }),
      Builtin("window_get_region_scale", [] { return Window().RegionScale; }),
      Builtin("window_mouse_get_x", [] { return CursorInWindow().x; }),
      Builtin("window_mouse_get_y", [] { return CursorInWindow().y; }),
      Builtin("window_mouse_set", [](int32_t x, int32_t y) { SetCursorScreenPos(WindowX() + x, WindowY() + y); }),
      Builtin("window_view_mouse_get_x", [](int32_t view) { return CursorThroughView(view).x; }),
      Builtin("window_view_mouse_get_y", [](int32_t view) { return CursorThroughView(view).y; }),
      Builtin<&WindowViewMouseSet>("window_view_mouse_set"),
      Builtin("window_views_mouse_get_x", [] { return MouseRoomX(); }),
      Builtin("window_views_mouse_get_y", [] { return MouseRoomY(); }),
      Builtin("window_views_mouse_set", [](int32_t x, int32_t y) { SetMouseThroughViews(x, y); }),
      Builtin("set_synchronization", [](bool on) { SetSynchronization(on); }),
      Builtin("set_automatic_draw", [](bool on) { AutomaticDraw() = on; }),
      Builtin<&ScreenRedraw>("screen_redraw"),
      Builtin("screen_refresh", [] { RefreshScreen(); }),
      Builtin("screen_wait_vsync", [] { WaitVerticalBlank(); }),
      Builtin("screen_save",
              [](std::string_view name) {
                // The whole device region, from its top-left corner, is what screen_save writes.
                SaveScreen(name, 0, 0, Device().DeviceRegionWidth, Device().DeviceRegionHeight);
              }),
      Builtin("screen_save_part",
              [](std::string_view name, int32_t x, int32_t y, int32_t w, int32_t h) { SaveScreen(name, x, y, w, h); }),
      Builtin<&DrawGetPixel>("draw_getpixel"),
  });
}

}  // namespace hearth
