// Built-in functions of the texture table and the texture render settings.
#include "code/builtin.h"
#include "graphics/device.h"
#include "graphics/graphics_functions.h"
#include "graphics/texture.h"

namespace hearth {

// Registers the texture table queries and three global on/off render settings. The width and
// height functions return the values of TextureWidthFraction and TextureHeightFraction.
void RegisterTextureFunctions() {
  RegisterFunctions("textures", {
      Builtin("texture_exists", [](int32_t id) { return TextureExists(id); }),
      Builtin("texture_get_width", [](int32_t id) { return TextureWidthFraction(id); }),
      Builtin("texture_get_height", [](int32_t id) { return TextureHeightFraction(id); }),
      Builtin("texture_preload", [](int32_t id) { PreloadTexture(id); }),
      Builtin("texture_set_priority", [](int32_t id, int32_t priority) { SetTexturePriority(id, priority); }),
      Builtin("texture_set_interpolation", [](bool on) { SetInterpolation(on); }),
      Builtin("texture_set_blending", [](bool on) { SetTextureBlending(on); }),
      Builtin("texture_set_repeat", [](bool on) { SetTextureRepeat(on); }),
  });
}

}  // namespace hearth
