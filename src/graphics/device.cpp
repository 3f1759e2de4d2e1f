/*
 * Keeps the render settings, the device state and the current transforms in function-local statics
 * and applies them to the GL back end. Setters store into Settings() and, when a device exists,
 * PushState rebuilds the whole GlRenderState from the settings, so every push sends every field.
 * OpenDevice, ResetDevice and ReleaseDevice run the reset listeners before the back end is opened,
 * resized or closed; the first two then reapply transforms and settings. Frames are composed from
 * the device region onto the window's drawing rectangle and swapped.
 */
#include "graphics/device.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/display.h"
#include "graphics/matrices.h"
#include "graphics/texture.h"
#include "graphics/window.h"
#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "resources/texture_maker.h"
#include "base/messages.h"

namespace hearth {

namespace {

struct DeviceRuntime {
  // This can differ from Settings().Repeat after SetTextureAddressClamp; ApplyRenderSettings and
  // SetTextureRepeat bring it back to the setting.
  bool addressWrap = false;  // what the device does now, not the setting
  glm::mat4 world{1.0f}, view{1.0f}, projection{1.0f};
};

DeviceRuntime& Runtime() {
  static DeviceRuntime r;
  return r;
}

// Opaque 0xAARRGGBB from 0xBBGGRR: red 0x0000FF becomes 0xFFFF0000.
uint32_t ArgbOf(int color) {
  const uint32_t c = static_cast<uint32_t>(color);
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The back end state that the settings and the current addressing call for.
void PushState() {
  const RenderSettings& s = Settings();
  GlRenderState g;
  g.linearFilter = s.Interpolation;
  g.modulate = s.Blending;
  g.wrap = Runtime().addressWrap;
  g.srcBlend = s.SourceBlend;
  g.destBlend = s.DestBlend;
  // Depth and alpha testing need both 3D mode and Hidden, so Hidden alone has no effect in 2D.
  g.depthTest = s.Mode3D && s.Hidden;
  g.alphaTest = s.Mode3D && s.Hidden;
  g.cullCounterClockwise = s.Culling;
  g.lighting = s.Lighting;
  g.flatShading = !s.Shading;
  g.fog = s.FogEnabled;
  g.fogColor = ArgbOf(s.FogColor);
  g.fogStart = static_cast<float>(s.FogStart);
  g.fogEnd = static_cast<float>(s.FogEnd);
  GlSetRenderState(g);
}

void PushTransforms() {
  const DeviceRuntime& r = Runtime();
  GlSetTransforms(r.world, r.view, r.projection);
}

// Listeners are kept for the whole run, and AddDeviceResetListener skips duplicates. Each one
// therefore runs once per notification, in registration order.
std::vector<void (*)()>& ResetListeners() {
  static std::vector<void (*)()> listeners;
  return listeners;
}

void NotifyDeviceReset() {
  for (auto* l : ResetListeners()) l();
}

// The back buffer takes the larger of display and region. A region clamped against an earlier,
// larger display size still fits.
int BackWidth() { return std::max(DisplayWidth(), Device().DeviceRegionWidth); }
int BackHeight() { return std::max(DisplayHeight(), Device().DeviceRegionHeight); }

}  // namespace

RenderSettings& Settings() {
  static RenderSettings s;
  return s;
}

DeviceState& Device() {
  static DeviceState d;
  return d;
}

// ApplyRenderSettings sets addressWrap again from Repeat and pushes only when a device exists.
void ResetRenderSettings() {
  Settings() = RenderSettings{};
  Runtime().addressWrap = false;
  if (DeviceExists()) ApplyRenderSettings();
}

void AddDeviceResetListener(void (*listener)()) {
  auto& l = ResetListeners();
  if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

bool OpenDevice(int width, int height, bool vsync) {
  DeviceState& d = Device();
  // vsync is stored before anything can fail, so it is kept even when opening fails.
  Settings().Synchronization = vsync;
  // Example: a 1920x1080 request on a 1280x720 display gives a 1280x720 region.
  d.DeviceRegionWidth = std::min(width, DisplayWidth());
  d.DeviceRegionHeight = std::min(height, DisplayHeight());
  const int depth = DisplayColorDepth();
  if (depth != 16 && depth != 32) {
    ShowMessage(
        "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in your display "
        "properties and run again.");
    return false;
  }
  SDL_Window* window = GameSdlWindow();
  if (!window) {
    ShowMessage(
        "Failed to initialize Direct3D. Old graphics cards do not support this. Also make sure version 8.0 or later "
        "of DirectX is installed on your machine.");
    return false;
  }
  NotifyDeviceReset();  // a device opened again loses what lived in the old one
  const char* error = nullptr;
  if (!GlOpen(window, BackWidth(), BackHeight(), Settings().Mode3D, &error)) {
    ShowMessage(
        "Failed to initialize drawing surfaces. Please check that your graphics card meets the minimum requirements "
        "and that your drivers are up-to-date. If your graphics card has little memory, try switching your computer "
        "to a lower resolution.");
    return false;
  }
  // After GlOpen: world identity, then viewport and projection over the region, then textures
  // cleared, then settings pushed.
  d.Open = true;
  d.InScene = false;
  Runtime().world = glm::mat4(1.0f);
  SetViewport(0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight);
  SetViewProjection(0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight, 0);
  ClearTextures();
  ApplyRenderSettings();
  return true;
}

bool ResetDevice() {
  if (!DeviceExists()) return false;
  NotifyDeviceReset();
  // On failure the world transform and settings are not reapplied. View and projection are kept
  // and pushed again only on success.
  if (!GlResizeBackBuffer(BackWidth(), BackHeight(), Settings().Mode3D)) return false;
  Runtime().world = glm::mat4(1.0f);
  PushTransforms();
  ApplyRenderSettings();
  return true;
}

void ReleaseDevice() {
  DeviceState& d = Device();
  // A second call is a no-op. Otherwise listeners run before textures are cleared and GL is
  // closed, and the flags are cleared last.
  if (!d.Open) return;
  NotifyDeviceReset();
  ClearTextures();
  GlClose();
  d.Open = false;
  d.InScene = false;
}

// Both must hold, so a back end that closed by itself also counts as no device.
bool DeviceExists() { return Device().Open && GlIsOpen(); }

void SetDeviceRegion(int w, int h) {
  DeviceState& d = Device();
  w = std::min(w, DisplayWidth());
  h = std::min(h, DisplayHeight());
  // An unchanged clamped size leaves the viewport alone. Without a device the size is still stored
  // while the viewport and projection calls below do nothing.
  if (w == d.DeviceRegionWidth && h == d.DeviceRegionHeight) return;
  d.DeviceRegionWidth = w;
  d.DeviceRegionHeight = h;
  SetViewport(0, 0, w, h);
  SetViewProjection(0, 0, w, h, 0);
}

void SetViewport(int x, int y, int w, int h) {
  if (!DeviceExists()) return;
  GlSetViewport(x, y, w, h);
}

void SetViewProjection(double x, double y, double w, double h, double angle) {
  if (!DeviceExists()) return;
  // angle is in degrees and turns the up vector: 0 gives (0,1,0) and 90 gives (-1,0,0). The camera
  // always looks at the centre of the rectangle.
  const double t = -angle * std::numbers::pi / 180.0;
  const glm::vec3 up(static_cast<float>(std::sin(t)), static_cast<float>(std::cos(t)), 0.0f);
  const float cx = static_cast<float>(x + w / 2), cy = static_cast<float>(y + h / 2);
  DeviceRuntime& r = Runtime();
  // Perspective matters only in 3D mode and is read only here.
  if (Settings().Mode3D && Settings().Perspective) {
    r.view = mat::LookAtLH({cx, cy, static_cast<float>(-w)}, {cx, cy, 0.0f}, up);
    r.projection = mat::PerspectiveLH(1.0f, static_cast<float>(h / w), 1.0f, 32000.0f);
  } else {
    r.view = mat::LookAtLH({cx, cy, -16000.0f}, {cx, cy, 0.0f}, up);
    // The negative height makes y grow downwards.
    r.projection = mat::OrthoLH(static_cast<float>(w), static_cast<float>(-h), 1.0f, 32000.0f);
  }
  PushTransforms();
}

void SetWorldTransform(const glm::mat4& world) {
  // The world transform is stored even without a device, unlike view and projection, which are
  // dropped then.
  Runtime().world = world;
  if (DeviceExists()) PushTransforms();
}

const glm::mat4& WorldTransform() { return Runtime().world; }

void SetViewTransform(const glm::mat4& view) {
  if (!DeviceExists()) return;
  Runtime().view = view;
  PushTransforms();
}

void SetProjectionTransform(const glm::mat4& projection) {
  if (!DeviceExists()) return;
  Runtime().projection = projection;
  PushTransforms();
}

bool BeginFrame() {
  if (!DeviceExists()) return false;
  // Only the InScene flag is set; nothing is cleared.
  Device().InScene = true;
  return true;
}

namespace {

GlRect RegionRect() {
  const DeviceState& d = Device();
  return {0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight};
}

GlRect DestRect() {
  const PixelRect r = DrawRect();
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

bool PresentFrame() {
  if (!DeviceExists()) return false;
  Device().InScene = false;
  GlCompose(WindowWidth(), WindowHeight(), RegionRect(), DestRect(), ArgbOf(GetWindowColor()),
            Settings().Interpolation);
  // A failed swap triggers a reset, but true is still returned because the frame was composed.
  if (!GlSwap(Settings().Synchronization)) ResetDevice();
  return true;
}

// Unlike PresentFrame, this leaves InScene alone and ignores a failed swap.
bool RefreshScreen() {
  if (!DeviceExists()) return false;
  GlCompose(WindowWidth(), WindowHeight(), RegionRect(), DestRect(), ArgbOf(GetWindowColor()),
            Settings().Interpolation);
  GlSwap(Settings().Synchronization);
  return true;
}

void WaitVerticalBlank() {
  // GL waits for the blank only at a swap: showing the unchanged frame again with
  // synchronisation does the waiting, whatever the synchronisation setting says.
  if (!DeviceExists()) return;
  GlCompose(WindowWidth(), WindowHeight(), RegionRect(), DestRect(), ArgbOf(GetWindowColor()),
            Settings().Interpolation);
  GlSwap(true);
}

std::optional<RawBitmap> GrabScreen(int x, int y, int w, int h) {
  if (!DeviceExists()) return std::nullopt;
  const DeviceState& d = Device();
  // Negative x or y moves to 0 without shrinking w. For example, x = 600 and w = 100 in a 640-wide
  // region gives w = 40.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  w = std::min(w, d.DeviceRegionWidth - x);
  h = std::min(h, d.DeviceRegionHeight - y);
  if (w <= 0 || h <= 0) return std::nullopt;
  RawBitmap bmp;
  bmp.width = w;
  bmp.height = h;
  bmp.pixels.resize(static_cast<size_t>(w) * h);
  if (!GlReadPixels(x, y, w, h, bmp.pixels.data())) return std::nullopt;
  return bmp;
}

int ReadScreenPixel(int x, int y) {
  if (!DeviceExists() || x < 0 || y < 0) return 0;
  const DeviceState& d = Device();
  if (x >= d.DeviceRegionWidth || y >= d.DeviceRegionHeight) return 0;
  uint32_t p = 0;
  if (!GlReadPixels(x, y, 1, 1, &p)) return 0;
  // 0xAARRGGBB back to 0xBBGGRR with alpha dropped. Outside the region this returns 0, the same as
  // black.
  return static_cast<int>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

std::optional<RawBitmap> GrabWindow() {
  if (!DeviceExists()) return std::nullopt;
  RawBitmap bmp;
  bmp.width = WindowWidth();
  bmp.height = WindowHeight();
  if (bmp.width <= 0 || bmp.height <= 0) return std::nullopt;
  bmp.pixels.resize(static_cast<size_t>(bmp.width) * bmp.height);
  // This is the same composition as presentation, but written into the bitmap instead of the
  // window.
  if (!GlComposeToPixels(bmp.width, bmp.height, RegionRect(), DestRect(), ArgbOf(GetWindowColor()),
                         Settings().Interpolation, bmp.pixels.data()))
    return std::nullopt;
  return bmp;
}

void SetInterpolation(bool on) {
  Settings().Interpolation = on;
  if (DeviceExists()) PushState();
}

void SetTextureBlending(bool on) {
  Settings().Blending = on;
  if (DeviceExists()) PushState();
}

void SetTextureRepeat(bool on) {
  Settings().Repeat = on;
  // Repeat changes both the setting and the current addressing.
  Runtime().addressWrap = on;
  if (DeviceExists()) PushState();
}

// Only stored; the value is read at each swap.
void SetSynchronization(bool on) { Settings().Synchronization = on; }

void SetHidden(bool on) {
  Settings().Hidden = on;
  if (DeviceExists()) PushState();
}

void SetPerspective(bool on) { Settings().Perspective = on; }

void SetLighting(bool on) {
  Settings().Lighting = on;
  if (DeviceExists()) PushState();
}

void SetShading(bool on) {
  Settings().Shading = on;
  if (DeviceExists()) PushState();
}

void SetFog(bool enabled, int color, double start, double end) {
  RenderSettings& s = Settings();
  s.FogEnabled = enabled;
  s.FogColor = color;
  s.FogStart = start;
  s.FogEnd = end;
  if (DeviceExists()) PushState();
}

void SetBlendFactors(int source, int dest) {
  Settings().SourceBlend = source;
  Settings().DestBlend = dest;
  if (DeviceExists()) PushState();
}

void SetCulling(bool on) {
  Settings().Culling = on;
  if (DeviceExists()) PushState();
}

void Set3DMode(bool on) {
  if (Settings().Mode3D == on) return;
  Settings().Mode3D = on;
  // A change always resets, because GlResizeBackBuffer receives Mode3D. Without a device only the
  // setting changes.
  ResetDevice();
}

void ApplyRenderSettings() {
  Runtime().addressWrap = Settings().Repeat;
  if (DeviceExists()) PushState();
}

void ClearDepthBuffer() {
  if (!DeviceExists() || !Settings().Mode3D) return;
  // Only depth is cleared, to 1.0; colour is untouched, and in 2D nothing happens.
  GlClear(false, 0, true, 1.0f);
}

void SetTextureAddressClamp() {
  DeviceRuntime& r = Runtime();
  // A push happens only when addressing actually changes from wrap to clamp.
  if (!r.addressWrap) return;
  r.addressWrap = false;
  if (DeviceExists()) PushState();
}

}  // namespace hearth
