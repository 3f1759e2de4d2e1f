// Built-in functions that set the font and alignment, measure and draw text.
#include <string>
#include <string_view>

#include "code/function_registry.h"
#include "code/function_string.h"
#include "graphics/function_args.h"
#include "graphics/graphics_functions.h"
#include "graphics/text_drawing.h"

namespace hearth {

namespace {

#define BUILTIN(name) void name(CInstance*, CInstance*, int, RValue* args, RValue& result)

// Text arguments may be numbers: whole ones are written as integers, the others
// with two decimals. The number's text lives in a reused buffer.
std::string_view TextOf(const RValue& v) {
  if (v.IsString()) return v.string;
  static std::string number;
  number = RealToString(v.real);
  return number;
}

double R(const RValue& v) { return v.real; }
int I(const RValue& v) { return ArgInt(v); }
int64_t C(const RValue& v) { return ArgInt64(v); }

BUILTIN(DrawSetFont) {
  (void)result;
  SetFont(I(args[0]));
}
BUILTIN(DrawSetHAlign) {
  (void)result;
  SetHAlign(I(args[0]));
}
BUILTIN(DrawSetVAlign) {
  (void)result;
  SetVAlign(I(args[0]));
}
BUILTIN(StringWidthFn) { result.SetReal(static_cast<double>(StringWidth(TextOf(args[0]), -1))); }
BUILTIN(StringHeightFn) { result.SetReal(static_cast<double>(StringHeight(TextOf(args[0]), -1, -1))); }
BUILTIN(StringWidthExt) { result.SetReal(static_cast<double>(StringWidth(TextOf(args[0]), I(args[2])))); }
BUILTIN(StringHeightExt) {
  result.SetReal(static_cast<double>(StringHeight(TextOf(args[0]), I(args[1]), I(args[2]))));
}
BUILTIN(DrawTextFn) {
  (void)result;
  DrawText(TextOf(args[2]), -1, -1, R(args[0]), R(args[1]));
}
BUILTIN(DrawTextExt) {
  (void)result;
  DrawText(TextOf(args[2]), I(args[3]), I(args[4]), R(args[0]), R(args[1]));
}
BUILTIN(DrawTextColorFn) {
  (void)result;
  DrawTextColor(TextOf(args[2]), -1, -1, R(args[0]), R(args[1]), C(args[3]), C(args[4]), C(args[5]), C(args[6]),
                R(args[7]));
}
BUILTIN(DrawTextExtColor) {
  (void)result;
  DrawTextColor(TextOf(args[2]), I(args[3]), I(args[4]), R(args[0]), R(args[1]), C(args[5]), C(args[6]), C(args[7]),
                C(args[8]), R(args[9]));
}
BUILTIN(DrawTextTransformedFn) {
  (void)result;
  DrawTextTransformed(TextOf(args[2]), -1, -1, R(args[0]), R(args[1]), R(args[3]), R(args[4]), R(args[5]));
}
BUILTIN(DrawTextExtTransformed) {
  (void)result;
  DrawTextTransformed(TextOf(args[2]), I(args[3]), I(args[4]), R(args[0]), R(args[1]), R(args[5]), R(args[6]),
                      R(args[7]));
}
BUILTIN(DrawTextTransformedColorFn) {
  (void)result;
  DrawTextTransformedColor(TextOf(args[2]), -1, -1, R(args[0]), R(args[1]), R(args[3]), R(args[4]), R(args[5]),
                           C(args[6]), C(args[7]), C(args[8]), C(args[9]), R(args[10]));
}
BUILTIN(DrawTextExtTransformedColor) {
  (void)result;
  DrawTextTransformedColor(TextOf(args[2]), I(args[3]), I(args[4]), R(args[0]), R(args[1]), R(args[5]), R(args[6]),
                           R(args[7]), C(args[8]), C(args[9]), C(args[10]), C(args[11]), R(args[12]));
}

}  // namespace

void RegisterTextFunctions() {
  RegisterFunction("draw_set_font", &DrawSetFont, 1);
  RegisterFunction("draw_set_halign", &DrawSetHAlign, 1);
  RegisterFunction("draw_set_valign", &DrawSetVAlign, 1);
  RegisterFunction("string_width", &StringWidthFn, 1);
  RegisterFunction("string_height", &StringHeightFn, 1);
  RegisterFunction("string_width_ext", &StringWidthExt, 3);
  RegisterFunction("string_height_ext", &StringHeightExt, 3);
  RegisterFunction("draw_text", &DrawTextFn, 3);
  RegisterFunction("draw_text_ext", &DrawTextExt, 5);
  RegisterFunction("draw_text_color", &DrawTextColorFn, 8);
  RegisterFunction("draw_text_ext_color", &DrawTextExtColor, 10);
  RegisterFunction("draw_text_transformed", &DrawTextTransformedFn, 6);
  RegisterFunction("draw_text_ext_transformed", &DrawTextExtTransformed, 8);
  RegisterFunction("draw_text_transformed_color", &DrawTextTransformedColorFn, 11);
  RegisterFunction("draw_text_ext_transformed_color", &DrawTextExtTransformedColor, 13);
}

}  // namespace hearth
