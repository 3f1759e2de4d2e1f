#include "resources/texture_maker.h"

#include "resources/bitmap32.h"

namespace hearth {

namespace {
TextureMaker& Maker() {
  static TextureMaker maker;
  return maker;
}
}  // namespace

void SetTextureMaker(const TextureMaker& maker) { Maker() = maker; }

int MakeTexture(const CBitmap32& image, bool preload) {
  if (!image.Exists() || !Maker().fromBitmap) return -1;
  const int id = Maker().fromBitmap(image);
  if (id >= 0 && preload && Maker().preload) Maker().preload(id);
  return id;
}

int MakeAlphaTexture(int width, int height, const uint8_t* alpha) {
  if (width <= 0 || height <= 0 || !alpha || !Maker().fromAlphaMap) return -1;
  return Maker().fromAlphaMap(width, height, alpha);
}

void ReleaseTexture(int& id) {
  if (id >= 0 && Maker().free) Maker().free(id);
  id = -1;
}

}  // namespace hearth
