/*
 * Keeps the game window's state in one shared WindowState, applies it to the SDL window once
 * BindGameWindow has found one, and maps points between screen, drawing region and room. Most
 * setters follow one order: SaveWindowGeometry records where the user left the window, the field
 * changes, then ApplyWindowStyle pushes the style and rectangle to the platform. The region scale
 * chooses the mapping: 0 stretches the region over the client, a positive value fixes the scale,
 * and a negative one fits the region while keeping its aspect.
 */
#include "graphics/window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "code/conversions.h"
#include "graphics/device.h"
#include "graphics/display.h"
#include "platform/event_pump.h"
#include "platform/sdl_window.h"

namespace hearth {

namespace {

// Platform calls are made only while a game window is bound and SDL still has it; when unbound,
// getters fall back to the stored fields.
bool Bound() { return Window().GameWindow && GameSdlWindow() != nullptr; }

// The minimum client size follows the fixed scale; with stretching or aspect
// scaling there is none. SDL enforces it while the user drags the border.
void UpdateMinimumSize() {
  WindowState& w = Window();
  if (!Bound()) return;
  if (w.RegionScale > 0 && !w.FullScreen)
    PlatformSetMinimumClientSize(RoundToInt32(w.RegionWidth * w.RegionScale), RoundToInt32(w.RegionHeight * w.RegionScale));
  else
    PlatformSetMinimumClientSize(1, 1);
}

void OnWindowEvent(const SDL_Event& e) {
  // Events for other windows are ignored. Size changes and moves both go through OnWindowResized,
  // which saves the geometry before repainting.
  if (e.type != SDL_WINDOWEVENT || !Bound()) return;
  if (e.window.windowID != SDL_GetWindowID(GameSdlWindow())) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED: OnWindowResized(); break;
    case SDL_WINDOWEVENT_EXPOSED: PaintWindow(); break;
    default: break;
  }
}

double EffectiveScale(int clientWidth, int clientHeight) {
  const WindowState& w = Window();
  // A fixed or zero scale is returned as set. A negative one becomes the largest scale at which
  // the whole region fits: a client of 800 × 500 with a region of 320 × 240 gives min(2.08, 2.5) ≈
  // 2.08.
  if (w.RegionScale >= 0) return w.RegionScale;
  return std::min(static_cast<double>(clientHeight) / w.RegionHeight, static_cast<double>(clientWidth) / w.RegionWidth);
}

bool SlotUsable(int view) {
  if (view < 0 || view > 31) return false;
  return Window().MouseViews[view].Active;
}

}  // namespace

WindowState& Window() {
  static WindowState state;
  return state;
}

void ResetWindowState() { Window() = WindowState{}; }

PixelRect ComputeDrawRect(int clientWidth, int clientHeight, int regionWidth, int regionHeight, double scale) {
  // Zero stretches the region over the whole client. Otherwise the scaled region is centred:
  // client 800 × 600, region 320 × 240 and scale 2 give 640 × 480 at (80, 60), while scale −1 fits
  // at 2.5 and fills the client.
  if (scale == 0) return {0, 0, clientWidth, clientHeight};
  double s = scale;
  if (s < 0) {
    s = std::min(static_cast<double>(clientHeight) / regionHeight, static_cast<double>(clientWidth) / regionWidth);
  }
  const int w = RoundToInt32(regionWidth * s);
  const int h = RoundToInt32(regionHeight * s);
  return {(clientWidth - w) / 2, (clientHeight - h) / 2, w, h};
}

PixelRect DrawRect() {
  const WindowState& w = Window();
  return ComputeDrawRect(WindowWidth(), WindowHeight(), w.RegionWidth, w.RegionHeight, w.RegionScale);
}

void BindGameWindow() {
  if (!GameSdlWindow()) return;
  Window().GameWindow = true;
  // Listening starts here, so window events from before binding are not seen.
  AddEventListener(&OnWindowEvent);
  ApplyWindowStyle();
}

void ApplyWindowStyle() {
  WindowState& w = Window();
  if (!Bound()) return;
  // While Applying is set, SaveWindowGeometry and ConstrainResize do nothing, so resizes caused by
  // these platform calls are not saved as the user's geometry.
  w.Applying = true;
  // The constraint first: SDL would otherwise hold the old minimum against the new size.
  UpdateMinimumSize();
  int modeWidth = 0, modeHeight = 0, modeFrequency = 0;
  // Exclusive full screen is used only when full screen is on and DisplayModeChanged reports a
  // mode; in every other case the same call turns it off.
  const bool ownMode = w.FullScreen && DisplayModeChanged(modeWidth, modeHeight, modeFrequency);
  PlatformSetExclusiveFullScreen(ownMode, modeWidth, modeHeight, modeFrequency);
  if (w.FullScreen) {
    // A borderless window covering the screen (in the game's display mode when it
    // chose one); the device stays a windowed one.
    PlatformSetBorder(false);
    PlatformSetResizable(false);
    if (!ownMode) PlatformSetClientRect({0, 0, DisplayWidth(), DisplayHeight()});
  } else {
    PlatformSetBorder(w.ShowBorder);
    PlatformSetResizable(w.ShowBorder && w.Sizeable);
    // Caption buttons are the window manager's; ShowIcons is kept for the getter.
    PlatformSetClientRect({w.ClientX, w.ClientY, w.ClientWidth, w.ClientHeight});
  }
  w.Applying = false;
}

void SaveWindowGeometry() {
  WindowState& w = Window();
  // Full-screen geometry is never saved, so leaving full screen brings back the last windowed
  // rectangle. FrameWidth and FrameHeight keep the border size that ConstrainResize adds back.
  if (w.FullScreen || w.Applying || !Bound()) return;
  const ScreenRect r = PlatformClientRect();
  w.ClientX = r.x;
  w.ClientY = r.y;
  w.ClientWidth = r.w;
  w.ClientHeight = r.h;
  PlatformFrameExtents(w.FrameWidth, w.FrameHeight);
}

void ConstrainResize(int& proposedWidth, int& proposedHeight) {
  const WindowState& w = Window();
  if (w.Applying || w.RegionScale <= 0) return;
  // Proposed sizes include the frame. The client part is raised to the scaled region and the frame
  // is added again: scale 2, region width 320, frame 16 and proposed width 500 give max(640, 484)
  // + 16 = 656.
  proposedWidth = std::max(RoundToInt32(w.RegionScale * w.RegionWidth), proposedWidth - w.FrameWidth) + w.FrameWidth;
  proposedHeight = std::max(RoundToInt32(w.RegionScale * w.RegionHeight), proposedHeight - w.FrameHeight) + w.FrameHeight;
}

void OnWindowResized() {
  SaveWindowGeometry();
  PaintWindow();
}

void PaintWindow() { RefreshScreen(); }

void SetWindowVisible(bool visible) {
  Window().Visible = visible;
  PlatformSetVisible(visible);
  SaveWindowGeometry();
}

bool WindowVisible() { return Bound() ? PlatformVisible() : Window().Visible; }

void SetFullScreen(bool on) {
  if (Window().FullScreen == on) return;
  SaveWindowGeometry();
  Window().FullScreen = on;
  ApplyWindowStyle();
}

void SetShowBorder(bool on) {
  SaveWindowGeometry();
  Window().ShowBorder = on;
  ApplyWindowStyle();
}

void SetShowIcons(bool on) {
  SaveWindowGeometry();
  Window().ShowIcons = on;
  ApplyWindowStyle();
}

void SetSizeable(bool on) {
  SaveWindowGeometry();
  Window().Sizeable = on;
  ApplyWindowStyle();
}

void SetStayOnTop(bool on) {
  Window().StayOnTop = on;
  PlatformSetStayOnTop(on);
}

void SetWindowCaption(const std::string& text) {
  if (Window().Caption == text) return;  // called every frame by the room drawing
  Window().Caption = text;
  PlatformSetCaption(text);
}

const std::string& WindowCaption() { return Window().Caption; }

void SetWindowCursor(int cursor) {
  Window().Cursor = cursor;
  PlatformSetCursor(cursor);
}

int WindowCursor() { return Window().Cursor; }

void SetWindowColor(int color) { Window().Color = color; }
int GetWindowColor() { return Window().Color; }

void SetWindowPosition(int x, int y) {
  SaveWindowGeometry();
  Window().ClientX = x;
  Window().ClientY = y;
  ApplyWindowStyle();
}

void SetWindowSize(int w, int h) {
  SaveWindowGeometry();  // the position where the window is now
  SetWindowRectangle(Window().ClientX, Window().ClientY, w, h);
}

void SetWindowRectangle(int x, int y, int width, int height) {
  SaveWindowGeometry();
  WindowState& w = Window();
  if (w.RegionScale > 0) {
    // A fixed scale also bounds the requested size from below, as UpdateMinimumSize does for
    // dragging.
    width = std::max(width, RoundToInt32(w.RegionWidth * w.RegionScale));
    height = std::max(height, RoundToInt32(w.RegionHeight * w.RegionScale));
  }
  w.ClientX = x;
  w.ClientY = y;
  w.ClientWidth = width;
  w.ClientHeight = height;
  ApplyWindowStyle();
}

void CenterWindow() {
  // Uses the current client size, so the window keeps its size and only moves.
  SetWindowPosition((DisplayWidth() - WindowWidth()) / 2, (DisplayHeight() - WindowHeight()) / 2);
}

void DefaultWindow() {
  const WindowState& w = Window();
  // Uses the region's size, scaled when the scale is fixed, and centres it on the display.
  int width = w.RegionWidth, height = w.RegionHeight;
  if (w.RegionScale > 0) {
    width = RoundToInt32(w.RegionWidth * w.RegionScale);
    height = RoundToInt32(w.RegionHeight * w.RegionScale);
  }
  SetWindowRectangle((DisplayWidth() - width) / 2, (DisplayHeight() - height) / 2, width, height);
}

int WindowX() { return Bound() ? PlatformClientRect().x : Window().ClientX; }
int WindowY() { return Bound() ? PlatformClientRect().y : Window().ClientY; }
int WindowWidth() { return Bound() ? PlatformClientRect().w : Window().ClientWidth; }
int WindowHeight() { return Bound() ? PlatformClientRect().h : Window().ClientHeight; }

namespace {

void AfterRegionChange(bool adapt) {
  WindowState& w = Window();
  // Only a fixed scale resizes the window. With adapt, the window is set to exactly the scaled
  // region; without it, the window only grows on a side that has become too small.
  if (w.RegionScale > 0) {
    const int nw = RoundToInt32(w.RegionWidth * w.RegionScale);
    const int nh = RoundToInt32(w.RegionHeight * w.RegionScale);
    if (adapt)
      SetWindowSize(nw, nh);
    else if (w.ClientWidth < nw || w.ClientHeight < nh)
      SetWindowSize(std::max(nw, w.ClientWidth), std::max(nh, w.ClientHeight));
  }
  UpdateMinimumSize();
}

}  // namespace

void SetRegionSize(int w, int h, bool adapt) {
  WindowState& s = Window();
  if (w > 0) s.RegionWidth = w;
  if (h > 0) s.RegionHeight = h;
  AfterRegionChange(adapt);
}

void SetRegionScale(double scale, bool adapt) {
  Window().RegionScale = scale;
  AfterRegionChange(adapt);
}

void FitRegionToSize(int w, int h) {
  // The region is capped at the display size. An unchanged size returns early, leaving the window
  // and the device as they are.
  w = std::min(w, DisplayWidth());
  h = std::min(h, DisplayHeight());
  const WindowState& s = Window();
  if (w == s.RegionWidth && h == s.RegionHeight) return;
  SetRegionSize(w, h, true);
  DefaultWindow();
  SetDeviceRegion(w, h);
}

void FitRegionToRoom(bool viewsEnabled, const ViewPort* views, int count, int roomWidth, int roomHeight) {
  int w = roomWidth, h = roomHeight;
  if (viewsEnabled) {
    // With views, the region is the bounding box of the visible ports measured from (0, 0), at
    // least 8 × 8; invisible views do not count.
    w = h = 8;
    for (int i = 0; i < count; ++i) {
      if (!views[i].visible) continue;
      w = std::max(w, views[i].xport + views[i].wport);
      h = std::max(h, views[i].yport + views[i].hport);
    }
  }
  FitRegionToSize(w, h);
}

void WindowToRegion(int sx, int sy, int& rx, int& ry) {
  const WindowState& w = Window();
  const int cw = WindowWidth(), ch = WindowHeight();
  // Positions become client-relative. When stretched, each axis scales on its own: a client 640
  // wide with a region 320 wide maps a point 100 in to 50. Otherwise the centring offset of
  // ComputeDrawRect is removed and the rest is divided by the scale; a zero effective scale maps
  // to (0, 0).
  const double a = sx - WindowX(), b = sy - WindowY();
  if (w.RegionScale == 0) {
    rx = cw > 0 ? RoundToInt32(a * w.RegionWidth / cw) : 0;
    ry = ch > 0 ? RoundToInt32(b * w.RegionHeight / ch) : 0;
    return;
  }
  const double s = EffectiveScale(cw, ch);
  if (s == 0) {
    rx = ry = 0;
    return;
  }
  const int ox = (cw - RoundToInt32(w.RegionWidth * s)) / 2;
  const int oy = (ch - RoundToInt32(w.RegionHeight * s)) / 2;
  rx = RoundToInt32((a - ox) / s);
  ry = RoundToInt32((b - oy) / s);
}

void RegionToScreen(int rx, int ry, int& sx, int& sy) {
  const WindowState& w = Window();
  const int cw = WindowWidth(), ch = WindowHeight();
  if (w.RegionScale == 0) {
    sx = WindowX() + RoundToInt32(static_cast<double>(rx) * cw / w.RegionWidth);
    sy = WindowY() + RoundToInt32(static_cast<double>(ry) * ch / w.RegionHeight);
    return;
  }
  const double s = EffectiveScale(cw, ch);
  // Inverts WindowToRegion: the region point is scaled, then offset by the centred region's margin
  // within the client.
  sx = WindowX() + cw / 2 + RoundToInt32(rx * s) - RoundToInt32(w.RegionWidth * s) / 2;
  sy = WindowY() + ch / 2 + RoundToInt32(ry * s) - RoundToInt32(w.RegionHeight * s) / 2;
}

void RegionToRoom(int view, int sx, int sy, int& x, int& y) {
  int rx = 0, ry = 0;
  WindowToRegion(sx, sy, rx, ry);
  x = rx;
  y = ry;
  // Without an active slot, the region point is the room point. Otherwise the port point is scaled
  // into the view and, for angles of 0.01 degrees or more, turned about the view's centre by the
  // view angle in degrees.
  if (!SlotUsable(view)) return;
  const MouseViewSlot& v = Window().MouseViews[view];
  if (v.portWidth == 0 || v.portHeight == 0) return;
  const double d = (rx - v.portX) * v.viewWidth / v.portWidth;
  const double e = (ry - v.portY) * v.viewHeight / v.portHeight;
  if (std::fabs(v.angle) < 0.01) {
    x = RoundToInt32(v.viewX + d);
    y = RoundToInt32(v.viewY + e);
    return;
  }
  const double t = v.angle * std::numbers::pi / 180.0;
  const double d2 = d - v.viewWidth / 2, e2 = e - v.viewHeight / 2;
  x = RoundToInt32(v.viewX + v.viewWidth / 2 + d2 * std::cos(t) - e2 * std::sin(t));
  y = RoundToInt32(v.viewY + v.viewHeight / 2 + d2 * std::sin(t) + e2 * std::cos(t));
}

void RoomToRegion(int view, double x, double y, int& rx, int& ry) {
  rx = RoundToInt32(x);
  ry = RoundToInt32(y);
  if (!SlotUsable(view)) return;
  const MouseViewSlot& v = Window().MouseViews[view];
  // Inverts RegionToRoom: the sine terms have swapped signs, so the turn goes the other way about
  // the port's centre.
  if (v.viewWidth == 0 || v.viewHeight == 0) return;
  const double d = (x - v.viewX) * v.portWidth / v.viewWidth;
  const double e = (y - v.viewY) * v.portHeight / v.viewHeight;
  if (std::fabs(v.angle) < 0.01) {
    rx = RoundToInt32(v.portX + d);
    ry = RoundToInt32(v.portY + e);
    return;
  }
  const double t = v.angle * std::numbers::pi / 180.0;
  const double d2 = d - v.portWidth / 2, e2 = e - v.portHeight / 2;
  rx = RoundToInt32(v.portX + v.portWidth / 2 + d2 * std::cos(t) + e2 * std::sin(t));
  ry = RoundToInt32(v.portY + v.portHeight / 2 - d2 * std::sin(t) + e2 * std::cos(t));
}

void MouseThroughViews(int& x, int& y) {
  int sx = 0, sy = 0;
  PlatformCursorScreenPos(sx, sy);
  const WindowState& w = Window();
  if (w.ActiveMouseViews == 0) {
    WindowToRegion(sx, sy, x, y);
    return;
  }
  int lx = 0, ly = 0;
  // Slots are tried from 31 down, and the first whose view holds the point wins. If none does, the
  // result is the point mapped through the last slot tried, which is the active slot with the
  // lowest index.
  for (int i = 31; i >= 0; --i) {
    const MouseViewSlot& v = w.MouseViews[i];
    if (!v.Active) continue;
    int rx = 0, ry = 0;
    RegionToRoom(i, sx, sy, rx, ry);
    if (rx >= v.viewX && rx < v.viewX + v.viewWidth && ry >= v.viewY && ry < v.viewY + v.viewHeight) {
      x = rx;
      y = ry;
      return;
    }
    lx = rx;
    ly = ry;
  }
  x = lx;
  y = ly;
}

void SetMouseThroughViews(int x, int y) {
  const WindowState& w = Window();
  int rx = x, ry = y;
  // Only the lowest-numbered active slot is used; with none, the room point is taken as the region
  // point.
  for (int i = 0; i < 32; ++i) {
    if (w.MouseViews[i].Active) {
      RoomToRegion(i, x, y, rx, ry);
      break;
    }
  }
  int sx = 0, sy = 0;
  RegionToScreen(rx, ry, sx, sy);
  PlatformSetCursorScreenPos(sx, sy);
}

int MouseRoomX() {
  int x = 0, y = 0;
  MouseThroughViews(x, y);
  return x;
}

int MouseRoomY() {
  int x = 0, y = 0;
  MouseThroughViews(x, y);
  return y;
}

void SetMouseViewSlot(int i, const MouseViewSlot& slot) {
  if (i < 0 || i > 31) return;
  WindowState& w = Window();
  // ActiveMouseViews counts active slots, so refilling a slot that is already active does not
  // count it twice.
  const bool was = w.MouseViews[i].Active;
  w.MouseViews[i] = slot;
  w.MouseViews[i].Active = true;
  if (!was) ++w.ActiveMouseViews;
}

void ClearMouseViewSlot(int i) {
  if (i < 0 || i > 31) return;
  WindowState& w = Window();
  // Clearing a slot that is already inactive does not lower the count.
  if (w.MouseViews[i].Active) --w.ActiveMouseViews;
  w.MouseViews[i].Active = false;
}

}  // namespace hearth
