/*
 * Keeps every device texture in one table indexed by id; a freed slot is marked unused and handed
 * to the next NewTexture. Each entry records the image size and the power-of-two texture size the
 * image sits in, and the width and height fractions give the share of the texture the image
 * covers. Making a texture is NewTexture then FillTexture; TextureFromPixels pairs the two and
 * frees the id when filling fails. The maker's lambdas check for a device each time they are
 * called.
 */
#include "graphics/texture.h"

#include <algorithm>
#include <cstring>

#include "graphics/device.h"
#include "platform/gl_device.h"
#include "resources/bitmap32.h"

namespace hearth {

namespace {

std::vector<TextureEntry>& Table() {
  static std::vector<TextureEntry> table;
  return table;
}

}  // namespace

// Rounds up by doubling: a side of 300 gives 512, and 256 stays 256. A zero, negative or
// above-limit side gives 0, which NewTexture treats as failure.
int TextureSideFor(int side, int limit) {
  if (side <= 0 || side > limit) return 0;
  int p = 1;
  while (p < side) p <<= 1;
  return p;
}

int NewTexture(int width, int height, bool /*renderTarget*/) {
  if (!DeviceExists() || width <= 0 || height <= 0) return -1;
  auto& t = Table();
  // Takes the first slot not in use. The slot is appended before the size checks, so a failed call
  // can leave an unused entry at the end, and the next call takes that entry.
  size_t id = 0;
  while (id < t.size() && t[id].InUse) ++id;
  if (id == t.size()) t.emplace_back();
  const int tw = TextureSideFor(width, GlMaxTextureSize());
  const int th = TextureSideFor(height, GlMaxTextureSize());
  if (!tw || !th) return -1;
  const uint32_t texture = GlCreateTexture(tw, th);
  if (!texture) return -1;
  TextureEntry& e = t[id];
  e.Texture = texture;
  e.ImageWidth = width;
  e.ImageHeight = height;
  e.TextureWidth = tw;
  e.TextureHeight = th;
  e.InUse = true;
  return static_cast<int>(id);
}

bool FillTexture(int id, const uint32_t* pixels) {
  if (!TextureExists(id) || !pixels) return false;
  const TextureEntry& e = Table()[id];
  if (e.ImageWidth == e.TextureWidth && e.ImageHeight == e.TextureHeight) {
    GlUploadTexture(e.Texture, 0, 0, e.ImageWidth, e.ImageHeight, pixels);
    return true;
  }
  // A texture larger than the image gets one extra column and row, capped at the texture size,
  // copied from the image's last column and row. For example, a 300 × 200 image in a 512 × 256
  // texture uploads 301 × 201 pixels.
  const int bw = std::min(e.ImageWidth + 1, e.TextureWidth);
  const int bh = std::min(e.ImageHeight + 1, e.TextureHeight);
  std::vector<uint32_t> buffer(static_cast<size_t>(bw) * bh);
  for (int y = 0; y < bh; ++y) {
    const uint32_t* src = pixels + static_cast<size_t>(std::min(y, e.ImageHeight - 1)) * e.ImageWidth;
    uint32_t* dst = buffer.data() + static_cast<size_t>(y) * bw;
    std::memcpy(dst, src, sizeof(uint32_t) * e.ImageWidth);
    if (bw > e.ImageWidth) dst[e.ImageWidth] = src[e.ImageWidth - 1];
  }
  GlUploadTexture(e.Texture, 0, 0, bw, bh, buffer.data());
  return true;
}

int TextureFromPixels(int width, int height, const uint32_t* pixels) {
  if (!pixels) return -1;
  const int id = NewTexture(width, height, false);
  if (id < 0) return -1;
  // Frees the new id when filling fails, so a failed call leaves no slot marked in use.
  if (!FillTexture(id, pixels)) {
    FreeTexture(id);
    return -1;
  }
  return id;
}

int TextureFromBitmap(const CBitmap32& bitmap) {
  return TextureFromPixels(bitmap.Width(), bitmap.Height(), bitmap.Pixels());
}

int TextureFromAlphaMap(int width, int height, const uint8_t* bytes) {
  if (!bytes || width <= 0 || height <= 0) return -1;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  // Each byte becomes the top (alpha) byte, over white colour bits.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (static_cast<uint32_t>(bytes[i]) << 24) | 0xFFFFFFu;
  return TextureFromPixels(width, height, pixels.data());
}

void FreeTexture(int id) {
  if (!TextureExists(id)) return;
  TextureEntry& e = Table()[id];
  GlDeleteTexture(e.Texture);
  // Resetting the entry clears InUse, so the next NewTexture can reuse this id.
  e = TextureEntry{};
}

bool TextureExists(int id) { return id >= 0 && static_cast<size_t>(id) < Table().size() && Table()[id].InUse; }

void ClearTextures() {
  for (TextureEntry& e : Table())
    if (e.InUse) GlDeleteTexture(e.Texture);
  // Empties the table, so the next new texture gets id 0 again.
  Table().clear();
}

const TextureEntry* TextureGet(int id) { return TextureExists(id) ? &Table()[id] : nullptr; }

double TextureWidthFraction(int id) {
  const TextureEntry* e = TextureGet(id);
  return e ? static_cast<double>(e->ImageWidth) / e->TextureWidth : 1.0;
}

double TextureHeightFraction(int id) {
  const TextureEntry* e = TextureGet(id);
  return e ? static_cast<double>(e->ImageHeight) / e->TextureHeight : 1.0;
}

void PreloadTexture(int id) {
  if (const TextureEntry* e = TextureGet(id)) GlPreloadTexture(e->Texture);
}

TextureMaker DeviceTextureMaker() {
  // Each lambda checks DeviceExists when it is called, not when the maker is built.
  return {
      [](const CBitmap32& image) { return DeviceExists() ? TextureFromBitmap(image) : -1; },
      [](int width, int height, const uint8_t* alpha) {
        return DeviceExists() ? TextureFromAlphaMap(width, height, alpha) : -1;
      },
      [](int id) {
        if (DeviceExists()) FreeTexture(id);
      },
      [](int id) {
        if (DeviceExists()) PreloadTexture(id);
      },
  };
}

void SetTexturePriority(int /*id*/, int /*priority*/) {
  // GL manages residency itself; there is no eviction order to set.
}

void BindTexture(int id) {
  const TextureEntry* e = TextureGet(id);
  // An invalid id binds texture 0.
  GlBindTexture(e ? e->Texture : 0);
}

}  // namespace hearth
