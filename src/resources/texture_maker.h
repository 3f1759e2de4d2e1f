#pragma once
// How resources get textures for their images. The device layer installs its texture
// functions here when it starts; until then (and in headless tools) every texture is
// -1, which draws nothing. Sprites, backgrounds and fonts go through these calls only.

#include <cstdint>

namespace hearth {

class CBitmap32;

struct TextureMaker {
  int (*fromBitmap)(const CBitmap32& image) = nullptr;                           // id or -1
  int (*fromAlphaMap)(int width, int height, const uint8_t* alpha) = nullptr;   // id or -1
  void (*free)(int id) = nullptr;
  void (*preload)(int id) = nullptr;
};

// The device layer installs its functions when it opens and an empty maker when it
// closes, so resources freed at program end no longer reach a released device.
void SetTextureMaker(const TextureMaker& maker);

int MakeTexture(const CBitmap32& image, bool preload);
int MakeAlphaTexture(int width, int height, const uint8_t* alpha);
// Frees id when it is a texture (>= 0) and sets it to -1.
void ReleaseTexture(int& id);

}  // namespace hearth
