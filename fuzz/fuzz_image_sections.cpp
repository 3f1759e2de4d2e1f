// Feeds arbitrary bytes to the sprite, background, path and font section readers (the
// first byte picks one): they must fail cleanly, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "resources/background.h"
#include "resources/font.h"
#include "resources/path.h"
#include "resources/sprite_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hearth;
  if (size < 1) return 0;
  CStream s(std::vector<uint8_t>(data + 1, data + size));
  try {
    switch (data[0] % 4) {
      case 0: LoadSprites(s); break;
      case 1: LoadBackgrounds(s); break;
      case 2:
        if (LoadPaths(s) && PathGet(0)) (void)PathGet(0)->Position(0.5);
        break;
      default:
        if (LoadFonts(s) && FontGet(0)) (void)FontGet(0)->TextWidth("Hearth");
        break;
    }
  } catch (const StreamError&) {
  } catch (const std::bad_alloc&) {
  }
  Sprites().Clear();
  Backgrounds().Clear();
  Paths().Clear();
  Fonts().Clear();
  return 0;
}
