#pragma once
// How resources get textures for their images: the drawing device's functions, which
// the runner installs at start-up and which make nothing while no device is open (and
// in tools without a device every texture is -1, which draws nothing). Sprites,
// backgrounds and fonts go through these calls only.

#include <cstdint>

namespace hearth {

class CBitmap32;

struct TextureMaker {
  int (*fromBitmap)(const CBitmap32& image) = nullptr;                           // id or -1
  int (*fromAlphaMap)(int width, int height, const uint8_t* alpha) = nullptr;   // id or -1
  void (*free)(int id) = nullptr;
  void (*preload)(int id) = nullptr;
};

// At program end the maker is emptied, so resources freed then never reach the device.
void SetTextureMaker(const TextureMaker& maker);
const TextureMaker& GetTextureMaker();

int MakeTexture(const CBitmap32& image, bool preload);
int MakeAlphaTexture(int width, int height, const uint8_t* alpha);
// Frees id when it is a texture (>= 0) and sets it to -1.
void ReleaseTexture(int& id);

}  // namespace hearth
