// Built-in functions of the texture table and the texture render settings.
#include "code/function_registry.h"
#include "graphics/device.h"
#include "graphics/function_args.h"
#include "graphics/graphics_functions.h"
#include "graphics/texture.h"

namespace hearth {

namespace {

#define BUILTIN(name) void name(CInstance*, CInstance*, int, RValue* args, RValue& result)

BUILTIN(TextureExistsFn) { result = TextureExists(ArgInt(args[0])) ? 1 : 0; }
BUILTIN(TextureGetWidth) { result = TextureWidthFraction(ArgInt(args[0])); }
BUILTIN(TextureGetHeight) { result = TextureHeightFraction(ArgInt(args[0])); }
BUILTIN(TexturePreload) { (void)result, PreloadTexture(ArgInt(args[0])); }
BUILTIN(TextureSetPriority) { (void)result, SetTexturePriority(ArgInt(args[0]), ArgInt(args[1])); }
BUILTIN(TextureSetInterpolation) { (void)result, SetInterpolation(ArgBool(args[0])); }
BUILTIN(TextureSetBlending) { (void)result, SetTextureBlending(ArgBool(args[0])); }
BUILTIN(TextureSetRepeat) { (void)result, SetTextureRepeat(ArgBool(args[0])); }

#undef BUILTIN

}  // namespace

void RegisterTextureFunctions() {
  RegisterFunction("texture_exists", &TextureExistsFn, 1);
  RegisterFunction("texture_get_width", &TextureGetWidth, 1);
  RegisterFunction("texture_get_height", &TextureGetHeight, 1);
  RegisterFunction("texture_preload", &TexturePreload, 1);
  RegisterFunction("texture_set_priority", &TextureSetPriority, 2);
  RegisterFunction("texture_set_interpolation", &TextureSetInterpolation, 1);
  RegisterFunction("texture_set_blending", &TextureSetBlending, 1);
  RegisterFunction("texture_set_repeat", &TextureSetRepeat, 1);
}

}  // namespace hearth
