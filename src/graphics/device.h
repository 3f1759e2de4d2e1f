#pragma once
// The drawing device: its persistent render settings, the region it draws into,
// view projections, frames, presentation onto the window and screen grabs. The GL
// back end behind it lives in platform/gl_device.

#include <cstdint>
#include <optional>

#include <glm/mat4x4.hpp>

#include "base/stream.h"

namespace hearth {

// Settings that outlive device resets; each setter stores its value and, when a
// device exists, applies it at once.
struct RenderSettings {
  bool Interpolation = true;
  bool Blending = true;
  bool Repeat = false;
  bool Synchronization = false;
  bool Hidden = true;
  bool Perspective = true;
  bool Lighting = false;
  bool Shading = true;
  bool FogEnabled = false;
  int FogColor = 0;
  double FogStart = 0.0, FogEnd = 1.0;
  int SourceBlend = 5, DestBlend = 6;
  bool Culling = false;
  bool Mode3D = false;
};

struct DeviceState {
  bool Open = false;
  int DeviceRegionWidth = 640, DeviceRegionHeight = 480;
  bool InScene = false;
};

RenderSettings& Settings();
DeviceState& Device();
// Back to the initial settings (tests).
void ResetRenderSettings();

bool OpenDevice(int width, int height, bool vsync);
// Called before every reset: what lives only in the device's own memory (render
// targets) must be freed then.
void AddDeviceResetListener(void (*listener)());
bool ResetDevice();
void ReleaseDevice();
bool DeviceExists();

void SetDeviceRegion(int w, int h);
void SetViewport(int x, int y, int w, int h);
void SetViewProjection(double x, double y, double w, double h, double angle);
// The world transform of 3D drawing (identity otherwise; a reset restores it).
void SetWorldTransform(const glm::mat4& world);
const glm::mat4& WorldTransform();
// The camera of 3D drawing, which games may set themselves until the next view.
void SetViewTransform(const glm::mat4& view);
void SetProjectionTransform(const glm::mat4& projection);

bool BeginFrame();
bool PresentFrame();
bool RefreshScreen();
void WaitVerticalBlank();

// A rectangle of the region as 0xAARRGGBB rows, cut to the region; nothing when empty.
std::optional<RawBitmap> GrabScreen(int x, int y, int w, int h);
// 0xBBGGRR, 0 when nothing could be read.
int ReadScreenPixel(int x, int y);
// The composed window (region stretched onto the drawing rectangle) as it is shown.
std::optional<RawBitmap> GrabWindow();

void SetInterpolation(bool on);
void SetTextureBlending(bool on);
void SetTextureRepeat(bool on);
void SetSynchronization(bool on);
void SetHidden(bool on);
void SetPerspective(bool on);
void SetLighting(bool on);
void SetShading(bool on);
void SetFog(bool enabled, int color, double start, double end);
void SetBlendFactors(int source, int dest);
void SetCulling(bool on);
// Switching resets the device (a depth buffer appears or goes).
void Set3DMode(bool on);
void ApplyRenderSettings();
void ClearDepthBuffer();
// Textured quads address their texture clamped whatever the repeat setting says,
// until the repeat setting is applied again.
void SetTextureAddressClamp();

}  // namespace hearth
