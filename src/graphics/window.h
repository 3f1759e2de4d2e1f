#pragma once
// The game window: its style and saved geometry, the region the game draws and the
// drawing rectangle it is shown in, and the mapping of mouse positions between
// screen, window, region and room.

#include <array>
#include <string>

namespace hearth {

struct MouseViewSlot {
  bool Active = false;
  double viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
  double portX = 0, portY = 0, portWidth = 0, portHeight = 0;
  double angle = 0;  // degrees
};

struct WindowState {
  bool GameWindow = false;  // bound to the SDL window
  bool ShowBorder = true;
  bool ShowIcons = true;
  bool FullScreen = false;
  bool Sizeable = true;
  bool StayOnTop = false;
  int ClientX = 100, ClientY = 100;
  int ClientWidth = 640, ClientHeight = 480;
  int RegionWidth = 640, RegionHeight = 480;
  double RegionScale = 1.0;  // > 0 fixed, 0 stretch, < 0 keep aspect
  bool Applying = false;
  int FrameWidth = 8, FrameHeight = 32;
  std::array<MouseViewSlot, 32> MouseViews{};
  int ActiveMouseViews = 0;
  std::string Caption;
  int Cursor = 0;
  int Color = 0;  // 0xBBGGRR
  bool Visible = false;
};

WindowState& Window();
// Back to the initial values (tests, and a fresh start).
void ResetWindowState();

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// Where the region is shown inside a client area (pure; see DrawRect).
PixelRect ComputeDrawRect(int clientWidth, int clientHeight, int regionWidth, int regionHeight, double scale);
PixelRect DrawRect();

void BindGameWindow();
void ApplyWindowStyle();
void SaveWindowGeometry();
// The three handlers of the window: the user drags the border, the window was
// resized, the window must be repainted.
void ConstrainResize(int& proposedWidth, int& proposedHeight);
void OnWindowResized();
void PaintWindow();

void SetWindowVisible(bool visible);
bool WindowVisible();
void SetFullScreen(bool on);
void SetShowBorder(bool on);
void SetShowIcons(bool on);
void SetSizeable(bool on);
void SetStayOnTop(bool on);
void SetWindowCaption(const std::string& text);
const std::string& WindowCaption();
void SetWindowCursor(int cursor);
int WindowCursor();
void SetWindowColor(int color);
int GetWindowColor();
void SetWindowPosition(int x, int y);
void SetWindowSize(int w, int h);
void SetWindowRectangle(int x, int y, int w, int h);
void CenterWindow();
void DefaultWindow();
int WindowX();
int WindowY();
int WindowWidth();
int WindowHeight();

void SetRegionSize(int w, int h, bool adapt);
void SetRegionScale(double scale, bool adapt);
// The tail of fitting the region to a room: clamps to the screen and, when the size
// changes, resizes the region, the window and the device.
void FitRegionToSize(int w, int h);

// What room start knows of a view when it fits the region to the room.
struct ViewPort {
  bool visible = false;
  int xport = 0, yport = 0, wport = 0, hport = 0;
};
// With views: the bounding box of the visible ports (at least 8 × 8); otherwise the room.
void FitRegionToRoom(bool viewsEnabled, const ViewPort* views, int count, int roomWidth, int roomHeight);

// Coordinate mapping (screen → region, region ↔ room through a view slot).
void WindowToRegion(int sx, int sy, int& rx, int& ry);
void RegionToScreen(int rx, int ry, int& sx, int& sy);
void RegionToRoom(int view, int sx, int sy, int& x, int& y);
void RoomToRegion(int view, double x, double y, int& rx, int& ry);
int MouseRoomX();
int MouseRoomY();
void MouseThroughViews(int& x, int& y);
void SetMouseThroughViews(int x, int y);
void SetMouseViewSlot(int i, const MouseViewSlot& slot);
void ClearMouseViewSlot(int i);

}  // namespace hearth
