#include "resources/texture_maker.h"

#include <cstdlib>

#include "resources/bitmap32.h"

namespace hearth {

namespace {
TextureMaker& Maker() {
  static TextureMaker maker;
  return maker;
}
}  // namespace

void SetTextureMaker(const TextureMaker& maker) {
  // Resource lists that outlive the device at program end must not reach it: the maker
  // is emptied before the lists built earlier are destroyed.
  static const bool clearAtExit = (std::atexit([] { Maker() = TextureMaker{}; }), true);
  (void)clearAtExit;
  Maker() = maker;
}

const TextureMaker& GetTextureMaker() { return Maker(); }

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
