#pragma once
// The texture table: small integer ids, visible to games, for every picture on the
// device. Ids are never renumbered; a freed id is reused by the next new texture.

#include <cstdint>
#include <vector>

#include "resources/texture_maker.h"

namespace hearth {

class CBitmap32;

struct TextureEntry {
  uint32_t Texture = 0;  // the back end's texture
  int ImageWidth = 0, ImageHeight = 0;
  int TextureWidth = 0, TextureHeight = 0;
  bool InUse = false;
};

// The size the device allocates for an image: each side rounded up to a power of
// two. Nothing (0) when a side exceeds the device's limit.
int TextureSideFor(int imageSide, int limit);

int NewTexture(int width, int height, bool renderTarget);
// Uploads width × height 0xAARRGGBB pixels; the edge beyond the image repeats its
// last column and row so that filtering at the image's edge does not bleed.
bool FillTexture(int id, const uint32_t* pixels);
int TextureFromPixels(int width, int height, const uint32_t* pixels);
// -1 for an image without pixels.
int TextureFromBitmap(const CBitmap32& bitmap);
// White pixels with the bytes as alpha (font glyph sheets).
int TextureFromAlphaMap(int width, int height, const uint8_t* bytes);
void FreeTexture(int id);
bool TextureExists(int id);
void ClearTextures();
const TextureEntry* TextureGet(int id);
double TextureWidthFraction(int id);
double TextureHeightFraction(int id);
void PreloadTexture(int id);
// The texture functions resources make their textures with: the device's while it is
// open; without a device no texture is made and none is freed.
TextureMaker DeviceTextureMaker();
void SetTexturePriority(int id, int priority);
void BindTexture(int id);

}  // namespace hearth
