// Built-in functions that set the font and alignment, measure and draw text.
#include "code/builtin.h"
#include "graphics/function_args.h"
#include "graphics/graphics_functions.h"
#include "graphics/text_drawing.h"

namespace hearth {

namespace {

// A separation or width of -1 keeps the font's line height and does not wrap.
void DrawTextExtTransformed(double x, double y, DrawnText text, int32_t separation, int32_t width, double xscale,
                            double yscale, double angle) {
  // Reorders the arguments, which have the position first, into DrawTextTransformed's order, which
  // has the text, separation and width first.
  DrawTextTransformed(text, separation, width, x, y, xscale, yscale, angle);
}

void DrawTextTransformedColorFn(double x, double y, DrawnText text, double xscale, double yscale, double angle,
                                int64_t c1, int64_t c2, int64_t c3, int64_t c4, double alpha) {
  // The colour variant without _ext passes -1 for both separation and width.
  DrawTextTransformedColor(text, -1, -1, x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

void DrawTextExtTransformedColor(double x, double y, DrawnText text, int32_t separation, int32_t width,
                                 double xscale, double yscale, double angle, int64_t c1, int64_t c2, int64_t c3,
                                 int64_t c4, double alpha) {
  // Passes the caller's separation and width along with the transform and the four corner colours.
  DrawTextTransformedColor(text, separation, width, x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

}  // namespace

void RegisterTextFunctions() {
  // Each function without _ext passes -1 in place of the separation and width it does not take.
  RegisterFunctions("text", {
      Builtin("draw_set_font", [](int32_t font) { SetFont(font); }),
      Builtin("draw_set_halign", [](int32_t align) { SetHAlign(align); }),
      Builtin("draw_set_valign", [](int32_t align) { SetVAlign(align); }),
      Builtin("string_width", [](DrawnText text) { return StringWidth(text, -1); }),
      Builtin("string_height", [](DrawnText text) { return StringHeight(text, -1, -1); }),
      // The separation does not change a width.
      Builtin("string_width_ext", [](DrawnText text, double, int32_t width) { return StringWidth(text, width); }),
      Builtin("string_height_ext",
              [](DrawnText text, int32_t separation, int32_t width) { return StringHeight(text, separation, width); }),
      Builtin("draw_text", [](double x, double y, DrawnText text) { DrawText(text, -1, -1, x, y); }),
      Builtin("draw_text_ext",
              [](double x, double y, DrawnText text, int32_t separation, int32_t width) {
                // Separation and width are passed as given, and either may be -1.
                DrawText(text, separation, width, x, y);
              }),
      Builtin("draw_text_color",
              [](double x, double y, DrawnText text, int64_t c1, int64_t c2, int64_t c3, int64_t c4, double alpha) {
                // Takes four corner colours and an alpha, with default spacing and no wrapping.
                DrawTextColor(text, -1, -1, x, y, c1, c2, c3, c4, alpha);
              }),
      Builtin("draw_text_ext_color",
              [](double x, double y, DrawnText text, int32_t separation, int32_t width, int64_t c1, int64_t c2,
                 int64_t c3, int64_t c4, double alpha) {
                // Passes the caller's spacing and wrapping width along with the colours.
                DrawTextColor(text, separation, width, x, y, c1, c2, c3, c4, alpha);
              }),
      Builtin("draw_text_transformed",
              [](double x, double y, DrawnText text, double xscale, double yscale, double angle) {
                // Default spacing and no wrapping, with the caller's scale and angle.
                DrawTextTransformed(text, -1, -1, x, y, xscale, yscale, angle);
              }),
      Builtin<&DrawTextExtTransformed>("draw_text_ext_transformed"),
      Builtin<&DrawTextTransformedColorFn>("draw_text_transformed_color"),
      Builtin<&DrawTextExtTransformedColor>("draw_text_ext_transformed_color"),
  });
}

}  // namespace hearth
