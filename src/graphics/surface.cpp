/*
 * Keeps a table of surfaces, each a texture from the texture table paired with a GL render target,
 * and switches drawing between them and the back buffer. Creation reuses the first unused slot,
 * and freeing resets the slot to defaults. The shared state also tracks the current target, which
 * SetSurfaceTarget and ResetSurfaceTarget change together with the viewport and projection. On the
 * first creation it registers FreeAllSurfaces as a device reset listener. Reading, copying and
 * saving clip rectangles to the surface bounds before calling GL.
 */
#include "graphics/surface.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "base/bmp_codec.h"
#include "graphics/device.h"
#include "graphics/screenshot.h"
#include "graphics/texture.h"
#include "platform/gl_device.h"

namespace hearth {

namespace {

struct Surface {
  // -1 while the slot is unused.
  int TextureId = -1;
  uint32_t Target = 0;  // the framebuffer drawing into the texture
  int Width = 0, Height = 0;
  // SurfaceExists checks this, so a freed slot reads as absent.
  bool Used = false;
};

struct SurfaceState {
  std::vector<Surface> table;
  int CurrentTarget = -1;
  // Makes sure the reset listener is added only once.
  bool listening = false;
};

SurfaceState& State() {
  static SurfaceState s;
  return s;
}

// Null for negative, out-of-range or unused ids.
const Surface* Get(int id) { return SurfaceExists(id) ? &State().table[static_cast<size_t>(id)] : nullptr; }

bool EndsWithPng(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  // The last four characters are lowered, so ".PNG" also matches.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

}  // namespace

int CreateSurface(int w, int h) {
  SurfaceState& s = State();
  if (!s.listening) {
    // Framebuffers live only in the device: they go before it is reset or closed.
    AddDeviceResetListener(&FreeAllSurfaces);
    s.listening = true;
  }
  size_t id = 0;
  while (id < s.table.size() && s.table[id].Used) ++id;
  if (id == s.table.size()) s.table.emplace_back();
  const int texture = NewTexture(w, h, true);
  // A slot appended before this failure stays unused and is taken by the next creation.
  if (texture < 0) return -1;
  const uint32_t target = GlCreateRenderTarget(TextureGet(texture)->Texture);
  if (!target) {
    // The texture is freed again when no render target can be made for it.
    FreeTexture(texture);
    return -1;
  }
  s.table[id] = {texture, target, w, h, true};
  return static_cast<int>(id);
}

bool SurfaceExists(int id) {
  const auto& t = State().table;
  return id >= 0 && static_cast<size_t>(id) < t.size() && t[static_cast<size_t>(id)].Used;
}

void FreeSurface(int id) {
  if (!SurfaceExists(id)) return;
  // Drawing returns to the back buffer before the framebuffer is deleted.
  if (id == State().CurrentTarget) ResetSurfaceTarget();
  Surface& e = State().table[static_cast<size_t>(id)];
  GlDeleteRenderTarget(e.Target);
  FreeTexture(e.TextureId);
  // Resetting the slot clears Used, so the id is free for reuse.
  e = Surface{};
}

void FreeAllSurfaces() {
  SurfaceState& s = State();
  for (size_t i = 0; i < s.table.size(); ++i) FreeSurface(static_cast<int>(i));
  // Clearing the table makes ids start from 0 again, and binding target 0 leaves the back buffer
  // current.
  s.table.clear();
  s.CurrentTarget = -1;
  GlSetRenderTarget(0);
}

int SurfaceWidth(int id) { return SurfaceExists(id) ? Get(id)->Width : -1; }
int SurfaceHeight(int id) { return SurfaceExists(id) ? Get(id)->Height : -1; }
int SurfaceTexture(int id) { return SurfaceExists(id) ? Get(id)->TextureId : -1; }

bool SetSurfaceTarget(int id) {
  if (!DeviceExists() || !SurfaceExists(id)) return false;
  SurfaceState& s = State();
  // Selecting the current target again changes nothing and returns true.
  if (id == s.CurrentTarget) return true;
  // Switching between surfaces binds another framebuffer; nothing is allocated.
  const Surface& e = *Get(id);
  GlSetRenderTarget(e.Target);
  // The viewport and projection match the surface size, so drawing coordinates cover its width and
  // height.
  SetViewport(0, 0, e.Width, e.Height);
  SetViewProjection(0, 0, e.Width, e.Height, 0);
  s.CurrentTarget = id;
  return true;
}

bool ResetSurfaceTarget() {
  SurfaceState& s = State();
  // False when there is no device or the back buffer is already the target.
  if (!DeviceExists() || s.CurrentTarget < 0) return false;
  GlSetRenderTarget(0);
  const DeviceState& d = Device();
  SetViewport(0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight);
  SetViewProjection(0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight, 0);
  s.CurrentTarget = -1;
  return true;
}

int CurrentSurfaceTarget() { return State().CurrentTarget; }

std::optional<RawBitmap> SurfaceToBitmap(int id, int x, int y, int w, int h) {
  const Surface* e = Get(id);
  if (!DeviceExists() || !e) return std::nullopt;
  x = std::max(x, 0);
  y = std::max(y, 0);
  // With a surface 100 wide, x = 90 and w = 20 give w = 10. Raising a negative x to 0 does not
  // shorten w. The int64_t sum keeps x + w from overflowing.
  if (int64_t{x} + w > e->Width) w = e->Width - x;
  if (int64_t{y} + h > e->Height) h = e->Height - y;
  if (w <= 0 || h <= 0) return std::nullopt;
  RawBitmap bmp;
  bmp.width = w;
  bmp.height = h;
  bmp.pixels.resize(static_cast<size_t>(w) * h);
  if (!GlReadTargetPixels(e->Target, x, y, w, h, bmp.pixels.data())) return std::nullopt;
  return bmp;
}

int SurfacePixel(int id, int x, int y) {
  const auto bmp = SurfaceToBitmap(id, x, y, 1, 1);
  if (!bmp) return 0;
  const uint32_t p = bmp->pixels[0];
  // Red and blue are swapped and alpha is dropped: 0x80102030 becomes 0x302010.
  return static_cast<int>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

void CopySurfacePart(int dest, int x, int y, int src, int xs, int ys, int ws, int hs) {
  const Surface* d = Get(dest);
  const Surface* s = Get(src);
  if (!DeviceExists() || !d || !s) return;
  // A negative source corner moves the destination by the same amount and shortens the width: xs =
  // -4, ws = 20, x = 10 give x = 14, ws = 16, xs = 0.
  if (xs < 0) {
    x -= xs;
    ws += xs;
    xs = 0;
  }
  if (ys < 0) {
    y -= ys;
    hs += ys;
    ys = 0;
  }
  // The rectangle is cut to the source first; the destination clipping below may shrink it
  // further.
  if (xs + ws > s->Width) ws = s->Width - xs;
  if (ys + hs > s->Height) hs = s->Height - ys;
  // A negative destination corner moves the source start right instead.
  if (x < 0) {
    xs -= x;
    ws += x;
    x = 0;
  }
  if (y < 0) {
    ys -= y;
    hs += y;
    y = 0;
  }
  if (x + ws > d->Width) ws = d->Width - x;
  if (y + hs > d->Height) hs = d->Height - y;
  // An empty rectangle copies nothing.
  if (ws <= 0 || hs <= 0) return;
  GlCopyTargetRect(s->Target, xs, ys, ws, hs, d->Target, x, y);
}

void CopySurface(int dest, int x, int y, int src) {
  if (!SurfaceExists(src)) return;
  // The whole source surface is placed at (x, y), clipped like any part.
  CopySurfacePart(dest, x, y, src, 0, 0, SurfaceWidth(src), SurfaceHeight(src));
}

bool SaveSurface(int id, const std::string& fname, int x, int y, int w, int h) {
  const auto bmp = SurfaceToBitmap(id, x, y, w, h);
  if (!bmp) return false;
  // PNG keeps the surface's alpha.
  if (EndsWithPng(fname)) return SaveBitmapPng(fname, *bmp, true);
  RawBitmap copy = *bmp;
  std::vector<uint8_t> bytes = EncodeBmp(copy);
  std::ofstream out(fname, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace hearth
