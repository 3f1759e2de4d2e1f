// Built-in functions of colours, the drawing state and the untextured primitives.
#include "code/error_report.h"
#include "code/function_registry.h"
#include "graphics/colors.h"
#include "graphics/draw.h"
#include "graphics/function_args.h"
#include "graphics/graphics_functions.h"
#include "graphics/rounding.h"
#include "resources/path.h"

namespace hearth {

namespace {

#define BUILTIN(name) void name(CInstance*, CInstance*, int, RValue* args, RValue& result)

uint32_t Given(const RValue& color) { return ToDeviceColor(ArgInt64(color), Draw().DrawAlpha); }
uint32_t Current() { return Draw().DrawColor; }

BUILTIN(DrawSetColor) { (void)result, SetDrawColor(ArgInt64(args[0])); }
BUILTIN(DrawSetAlpha) { (void)result, SetDrawAlpha(ArgReal(args[0])); }
BUILTIN(DrawGetColor) { (void)args, result = DrawColorValue(); }
BUILTIN(DrawGetAlpha) { (void)args, result = DrawAlphaValue(); }
BUILTIN(MakeColor) {
  result = static_cast<double>(MakeColorRgb(ArgInt64(args[0]), ArgInt64(args[1]), ArgInt64(args[2])));
}
BUILTIN(MakeColorHsvFn) {
  result = static_cast<double>(MakeColorHsv(ArgInt64(args[0]), ArgInt64(args[1]), ArgInt64(args[2])));
}
BUILTIN(ColorGetRedFn) { result = static_cast<double>(ColorGetRed(ArgInt64(args[0]))); }
BUILTIN(ColorGetGreenFn) { result = static_cast<double>(ColorGetGreen(ArgInt64(args[0]))); }
BUILTIN(ColorGetBlueFn) { result = static_cast<double>(ColorGetBlue(ArgInt64(args[0]))); }
BUILTIN(ColorGetHueFn) { result = ColorGetHue(ArgInt64(args[0])); }
BUILTIN(ColorGetSaturationFn) { result = ColorGetSaturation(ArgInt64(args[0])); }
BUILTIN(ColorGetValueFn) { result = ColorGetValue(ArgInt64(args[0])); }
BUILTIN(MergeColorFn) { result = MergeColor(ArgInt64(args[0]), ArgInt64(args[1]), ArgReal(args[2])); }
BUILTIN(DrawSetBlendMode) { (void)result, SetBlendMode(ArgInt(args[0])); }
BUILTIN(DrawSetBlendModeExt) { (void)result, SetBlendModeExt(ArgInt(args[0]), ArgInt(args[1])); }
BUILTIN(DrawClear) { (void)result, ClearScreen(ArgInt64(args[0])); }
BUILTIN(DrawClearAlpha) { (void)result, ClearScreenAlpha(ArgInt64(args[0]), ArgReal(args[1])); }

BUILTIN(DrawPointFn) { (void)result, DrawPoint(args[0].real, args[1].real, Current()); }
BUILTIN(DrawLineFn) {
  (void)result, DrawLine(args[0].real, args[1].real, args[2].real, args[3].real, Current(), Current());
}
BUILTIN(DrawLineWidthFn) {
  (void)result;
  DrawLineWidth(args[0].real, args[1].real, args[2].real, args[3].real, args[4].real, Current(), Current());
}
BUILTIN(DrawRectangleFn) {
  (void)result;
  const uint32_t c = Current();
  DrawRectangle(args[0].real, args[1].real, args[2].real, args[3].real, ArgBool(args[4]), c, c, c, c);
}
BUILTIN(DrawRoundrectFn) {
  (void)result;
  DrawRoundRect(args[0].real, args[1].real, args[2].real, args[3].real, ArgBool(args[4]), Current(), Current());
}
BUILTIN(DrawTriangleFn) {
  (void)result;
  const uint32_t c = Current();
  DrawTriangle(args[0].real, args[1].real, args[2].real, args[3].real, args[4].real, args[5].real, ArgBool(args[6]),
               c, c, c);
}
BUILTIN(DrawCircleFn) {
  (void)result, DrawCircle(args[0].real, args[1].real, args[2].real, ArgBool(args[3]), Current(), Current());
}
BUILTIN(DrawEllipseFn) {
  (void)result;
  DrawEllipse(args[0].real, args[1].real, args[2].real, args[3].real, ArgBool(args[4]), Current(), Current());
}
BUILTIN(DrawArrowFn) { (void)result, DrawArrow(args[0].real, args[1].real, args[2].real, args[3].real, args[4].real); }
BUILTIN(DrawButtonFn) {
  (void)result, DrawButton(args[0].real, args[1].real, args[2].real, args[3].real, ArgBool(args[4]));
}
BUILTIN(DrawHealthbarFn) {
  (void)result;
  const int64_t minc = ArgInt64(args[6]), maxc = ArgInt64(args[7]);
  DrawHealthBar(args[0].real, args[1].real, args[2].real, args[3].real, args[4].real, ArgInt64(args[5]), minc,
                MergeColor(minc, maxc, 0.5), maxc, ArgInt(args[8]), ArgBool(args[9]), ArgBool(args[10]));
}
BUILTIN(DrawPointColor) { (void)result, DrawPoint(args[0].real, args[1].real, Given(args[2])); }
BUILTIN(DrawLineColor) {
  (void)result;
  DrawLine(args[0].real, args[1].real, args[2].real, args[3].real, Given(args[4]), Given(args[5]));
}
BUILTIN(DrawLineWidthColor) {
  (void)result;
  DrawLineWidth(args[0].real, args[1].real, args[2].real, args[3].real, args[4].real, Given(args[5]),
                Given(args[6]));
}
BUILTIN(DrawRectangleColor) {
  (void)result;
  DrawRectangle(args[0].real, args[1].real, args[2].real, args[3].real, ArgBool(args[8]), Given(args[4]),
                Given(args[5]), Given(args[6]), Given(args[7]));
}
BUILTIN(DrawRoundrectColor) {
  (void)result;
  DrawRoundRect(args[0].real, args[1].real, args[2].real, args[3].real, ArgBool(args[6]), Given(args[4]),
                Given(args[5]));
}
BUILTIN(DrawTriangleColor) {
  (void)result;
  DrawTriangle(args[0].real, args[1].real, args[2].real, args[3].real, args[4].real, args[5].real, ArgBool(args[9]),
               Given(args[6]), Given(args[7]), Given(args[8]));
}
BUILTIN(DrawCircleColor) {
  (void)result;
  DrawCircle(args[0].real, args[1].real, args[2].real, ArgBool(args[5]), Given(args[3]), Given(args[4]));
}
BUILTIN(DrawEllipseColor) {
  (void)result;
  DrawEllipse(args[0].real, args[1].real, args[2].real, args[3].real, ArgBool(args[6]), Given(args[4]),
              Given(args[5]));
}
BUILTIN(DrawSetCirclePrecision) { (void)result, SetCirclePrecision(ArgInt(args[0])); }
BUILTIN(DrawPrimitiveBegin) { (void)result, BeginPrimitive(ArgInt(args[0]), -1); }
BUILTIN(DrawPrimitiveBeginTexture) { (void)result, BeginPrimitive(ArgInt(args[0]), ArgInt(args[1])); }
BUILTIN(DrawVertex) { (void)result, AddVertex(args[0].real, args[1].real, 0, 0, Current()); }
BUILTIN(DrawVertexColor) {
  (void)result, AddVertex(args[0].real, args[1].real, 0, 0, ToDeviceColor(ArgInt64(args[2]), args[3].real));
}
BUILTIN(DrawVertexTexture) { (void)result, AddVertex(args[0].real, args[1].real, args[2].real, args[3].real, Current()); }
BUILTIN(DrawVertexTextureColor) {
  (void)result;
  AddVertex(args[0].real, args[1].real, args[2].real, args[3].real, ToDeviceColor(ArgInt64(args[4]), args[5].real));
}
BUILTIN(DrawPrimitiveEnd) { (void)args, (void)result, EndPrimitive(); }

BUILTIN(DrawPath) {
  (void)result;
  const CPath* p = PathGet(ArgInt(args[0]));
  if (!p) {
    ReportRunError("Trying to drawn non-existing path.", false);
    return;
  }
  const PathPoint start = p->Position(0);
  const bool absolute = ArgBool(args[3]);
  const double ox = absolute ? 0 : args[1].real - start.x, oy = absolute ? 0 : args[2].real - start.y;
  const int n = RoundInt(p->Length() / 4);
  if (n <= 0) return;
  // Through the primitive builder, as games see: at most its vertex count.
  BeginPrimitive(static_cast<int>(PrimitiveKind::LineStrip), -1);
  for (int i = 0; i <= n; ++i) {
    const PathPoint q = p->Position(static_cast<double>(i) / n);
    AddVertex(q.x + ox, q.y + oy, 0, 0, Current());
  }
  EndPrimitive();
}

#undef BUILTIN

}  // namespace

void RegisterDrawingFunctions() {
  RegisterFunction("draw_set_color", &DrawSetColor, 1);
  RegisterFunction("draw_set_alpha", &DrawSetAlpha, 1);
  RegisterFunction("draw_get_color", &DrawGetColor, 0);
  RegisterFunction("draw_get_alpha", &DrawGetAlpha, 0);
  RegisterFunction("make_color", &MakeColor, 3);
  RegisterFunction("make_color_rgb", &MakeColor, 3);
  RegisterFunction("make_color_hsv", &MakeColorHsvFn, 3);
  RegisterFunction("color_get_red", &ColorGetRedFn, 1);
  RegisterFunction("color_get_green", &ColorGetGreenFn, 1);
  RegisterFunction("color_get_blue", &ColorGetBlueFn, 1);
  RegisterFunction("color_get_hue", &ColorGetHueFn, 1);
  RegisterFunction("color_get_saturation", &ColorGetSaturationFn, 1);
  RegisterFunction("color_get_value", &ColorGetValueFn, 1);
  RegisterFunction("merge_color", &MergeColorFn, 3);
  RegisterFunction("draw_set_blend_mode", &DrawSetBlendMode, 1);
  RegisterFunction("draw_set_blend_mode_ext", &DrawSetBlendModeExt, 2);
  RegisterFunction("draw_clear", &DrawClear, 1);
  RegisterFunction("draw_clear_alpha", &DrawClearAlpha, 2);
  RegisterFunction("draw_point", &DrawPointFn, 2);
  RegisterFunction("draw_line", &DrawLineFn, 4);
  RegisterFunction("draw_line_width", &DrawLineWidthFn, 5);
  RegisterFunction("draw_rectangle", &DrawRectangleFn, 5);
  RegisterFunction("draw_roundrect", &DrawRoundrectFn, 5);
  RegisterFunction("draw_triangle", &DrawTriangleFn, 7);
  RegisterFunction("draw_circle", &DrawCircleFn, 4);
  RegisterFunction("draw_ellipse", &DrawEllipseFn, 5);
  RegisterFunction("draw_arrow", &DrawArrowFn, 5);
  RegisterFunction("draw_button", &DrawButtonFn, 5);
  RegisterFunction("draw_healthbar", &DrawHealthbarFn, 11);
  RegisterFunction("draw_point_color", &DrawPointColor, 3);
  RegisterFunction("draw_line_color", &DrawLineColor, 6);
  RegisterFunction("draw_line_width_color", &DrawLineWidthColor, 7);
  RegisterFunction("draw_rectangle_color", &DrawRectangleColor, 9);
  RegisterFunction("draw_roundrect_color", &DrawRoundrectColor, 7);
  RegisterFunction("draw_triangle_color", &DrawTriangleColor, 10);
  RegisterFunction("draw_circle_color", &DrawCircleColor, 6);
  RegisterFunction("draw_ellipse_color", &DrawEllipseColor, 7);
  RegisterFunction("draw_set_circle_precision", &DrawSetCirclePrecision, 1);
  RegisterFunction("draw_primitive_begin", &DrawPrimitiveBegin, 1);
  RegisterFunction("draw_primitive_begin_texture", &DrawPrimitiveBeginTexture, 2);
  RegisterFunction("draw_vertex", &DrawVertex, 2);
  RegisterFunction("draw_vertex_color", &DrawVertexColor, 4);
  RegisterFunction("draw_vertex_texture", &DrawVertexTexture, 4);
  RegisterFunction("draw_vertex_texture_color", &DrawVertexTextureColor, 6);
  RegisterFunction("draw_primitive_end", &DrawPrimitiveEnd, 0);
  RegisterFunction("draw_path", &DrawPath, 4);
}

}  // namespace hearth
