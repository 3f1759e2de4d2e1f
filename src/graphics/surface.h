#pragma once
// Surfaces: off-screen pictures games draw into. Each is a texture of the texture
// table with a framebuffer; while one is the target every drawing goes into it.
// Ids are small integers: a freed id is reused by the next creation.

#include <cstdint>
#include <optional>

#include "base/stream.h"

namespace hearth {

int CreateSurface(int w, int h);
bool SurfaceExists(int id);
void FreeSurface(int id);
// Every surface goes: the device is about to be reset or closed, or the game ends.
void FreeAllSurfaces();
// -1 when the surface does not exist.
int SurfaceWidth(int id);
int SurfaceHeight(int id);
int SurfaceTexture(int id);

bool SetSurfaceTarget(int id);
bool ResetSurfaceTarget();
// -1 when the back buffer is the target.
int CurrentSurfaceTarget();

// A rectangle of the surface as 0xAARRGGBB rows, alpha as stored; cut to the surface
// (x, y below 0 become 0). Nothing when the rectangle is empty.
std::optional<RawBitmap> SurfaceToBitmap(int id, int x, int y, int w, int h);
// 0xBBGGRR, 0 outside the surface.
int SurfacePixel(int id, int x, int y);
void CopySurfacePart(int dest, int x, int y, int src, int xs, int ys, int ws, int hs);
void CopySurface(int dest, int x, int y, int src);
// PNG when the name ends in ".png", a 32-bit Windows bitmap otherwise. False when
// nothing could be read or written.
bool SaveSurface(int id, const std::string& fname, int x, int y, int w, int h);

}  // namespace hearth
