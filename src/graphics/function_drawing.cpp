// Built-in functions of colours, the drawing state and the untextured primitives.
#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/colors.h"
#include "graphics/draw.h"
#include "graphics/graphics_functions.h"
#include "resources/path.h"

namespace hearth {

namespace {

// A colour argument takes the current alpha; the plain primitives take the colour set.
uint32_t Given(int64_t color) { return ToDeviceColor(color, Draw().DrawAlpha); }
// Returns the stored DrawColor as it is, with no conversion. Given, by contrast, converts each
// call's own argument with the current alpha.
uint32_t Current() { return Draw().DrawColor; }

// Wrapping MakeColorRgb in one function lets make_color and make_color_rgb register the same
// function.
int64_t MakeColor(int64_t r, int64_t g, int64_t b) { return MakeColorRgb(r, g, b); }

void DrawHealthbar(double x1, double y1, double x2, double y2, double amount, int64_t back, int64_t min, int64_t max,
                   int32_t direction, bool showBack, bool showBorder) {
  // The game gives only two colours; the middle one is their half-way merge, so the bar gets three
  // colour stops.
  DrawHealthBar(x1, y1, x2, y2, amount, back, min, MergeColor(min, max, 0.5), max, direction, showBack, showBorder);
}

void DrawRectangleColor(double x1, double y1, double x2, double y2, int64_t c1, int64_t c2, int64_t c3, int64_t c4,
                        bool outline) {
  // Each corner is converted on its own with the same current alpha, so the corners may differ in
  // colour but always share that alpha.
  DrawRectangle(x1, y1, x2, y2, outline, Given(c1), Given(c2), Given(c3), Given(c4));
}

void DrawTriangleColor(double x1, double y1, double x2, double y2, double x3, double y3, int64_t c1, int64_t c2,
                       int64_t c3, bool outline) {
  // As with rectangles, the three corner colours each take the current alpha.
  DrawTriangle(x1, y1, x2, y2, x3, y3, outline, Given(c1), Given(c2), Given(c3));
}

void DrawPath(int32_t path, double x, double y, bool absolute) {
  // A path index that names nothing is reported, and nothing is drawn.
  const CPath* p = PathGet(path);
  if (!p) {
    ReportRunError("Trying to drawn non-existing path.", false);
    return;
  }
  const PathPoint start = p->Position(0);
  // When absolute is false, the path is shifted so that its start lands on (x, y). For example, a
  // start of (10, 20) and x, y of (100, 100) give an offset of (90, 80). When absolute is true,
  // the path draws at its own coordinates.
  const double ox = absolute ? 0 : x - start.x, oy = absolute ? 0 : y - start.y;
  // Draws one segment per 4 units of path length, rounded. A length of 200 gives 50 segments and
  // 51 vertices, and a path shorter than 2 rounds to 0 and draws nothing.
  const int n = RoundToInt32(p->Length() / 4);
  if (n <= 0) return;
  // Through the primitive builder, as games see: at most its vertex count.
  BeginPrimitive(static_cast<int>(PrimitiveKind::LineStrip), -1);
  // The bound is inclusive, giving n + 1 vertices at even steps of path position from 0 to 1, so
  // both ends of the path are included.
  for (int i = 0; i <= n; ++i) {
    const PathPoint q = p->Position(static_cast<double>(i) / n);
    // Every vertex takes the current draw colour as it is, with texture coordinates 0, 0, since
    // the primitive has no texture (-1).
    AddVertex(q.x + ox, q.y + oy, 0, 0, Current());
  }
  EndPrimitive();
}

}  // namespace

void RegisterDrawingFunctions() {
  // The plain built-ins draw in Current(), while the _color variants convert their arguments
  // through Given with the current alpha.
  RegisterFunctions("drawing", {
      Builtin("draw_set_color", [](int64_t color) { SetDrawColor(color); }),
      Builtin("draw_set_alpha", [](double alpha) { SetDrawAlpha(alpha); }),
      Builtin("draw_get_color", [] { return DrawColorValue(); }),
      Builtin("draw_get_alpha", [] { return DrawAlphaValue(); }),
      Builtin<&MakeColor>("make_color"),
      Builtin<&MakeColor>("make_color_rgb"),
      Builtin<&MakeColorHsv>("make_color_hsv"),
      Builtin<&ColorGetRed>("color_get_red"),
      Builtin<&ColorGetGreen>("color_get_green"),
      Builtin<&ColorGetBlue>("color_get_blue"),
      Builtin<&ColorGetHue>("color_get_hue"),
      Builtin<&ColorGetSaturation>("color_get_saturation"),
      Builtin<&ColorGetValue>("color_get_value"),
      Builtin<&MergeColor>("merge_color"),
      Builtin("draw_set_blend_mode", [](int32_t mode) { SetBlendMode(mode); }),
      Builtin("draw_set_blend_mode_ext", [](int32_t source, int32_t dest) { SetBlendModeExt(source, dest); }),
      Builtin("draw_clear", [](int64_t color) { ClearScreen(color); }),
      Builtin("draw_clear_alpha", [](int64_t color, double alpha) { ClearScreenAlpha(color, alpha); }),
      Builtin("draw_point", [](double x, double y) { DrawPoint(x, y, Current()); }),
      Builtin("draw_line",
              [](double x1, double y1, double x2, double y2) { DrawLine(x1, y1, x2, y2, Current(), Current()); }),
      Builtin("draw_line_width",
              [](double x1, double y1, double x2, double y2, double w) {
                DrawLineWidth(x1, y1, x2, y2, w, Current(), Current());
              }),
      Builtin("draw_rectangle",
              [](double x1, double y1, double x2, double y2, bool outline) {
                // The colour is read once and used for all four corners, so the rectangle is a
                // single flat colour.
                const uint32_t c = Current();
                DrawRectangle(x1, y1, x2, y2, outline, c, c, c, c);
              }),
      Builtin("draw_roundrect",
              [](double x1, double y1, double x2, double y2, bool outline) {
                DrawRoundRect(x1, y1, x2, y2, outline, Current(), Current());
              }),
      Builtin("draw_triangle",
              [](double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
                const uint32_t c = Current();
                DrawTriangle(x1, y1, x2, y2, x3, y3, outline, c, c, c);
              }),
      Builtin("draw_circle",
              [](double x, double y, double r, bool outline) { DrawCircle(x, y, r, outline, Current(), Current()); }),
      Builtin("draw_ellipse",
              [](double x1, double y1, double x2, double y2, bool outline) {
                DrawEllipse(x1, y1, x2, y2, outline, Current(), Current());
              }),
      Builtin("draw_arrow",
              [](double x1, double y1, double x2, double y2, double size) { DrawArrow(x1, y1, x2, y2, size); }),
      Builtin("draw_button",
              [](double x1, double y1, double x2, double y2, bool up) { DrawButton(x1, y1, x2, y2, up); }),
      Builtin<&DrawHealthbar>("draw_healthbar"),
      Builtin("draw_point_color", [](double x, double y, int64_t color) { DrawPoint(x, y, Given(color)); }),
      Builtin("draw_line_color",
              [](double x1, double y1, double x2, double y2, int64_t c1, int64_t c2) {
                DrawLine(x1, y1, x2, y2, Given(c1), Given(c2));
              }),
      Builtin("draw_line_width_color",
              [](double x1, double y1, double x2, double y2, double w, int64_t c1, int64_t c2) {
                DrawLineWidth(x1, y1, x2, y2, w, Given(c1), Given(c2));
              }),
      Builtin<&DrawRectangleColor>("draw_rectangle_color"),
      Builtin("draw_roundrect_color",
              [](double x1, double y1, double x2, double y2, int64_t c1, int64_t c2, bool outline) {
                DrawRoundRect(x1, y1, x2, y2, outline, Given(c1), Given(c2));
              }),
      Builtin<&DrawTriangleColor>("draw_triangle_color"),
      Builtin("draw_circle_color",
              [](double x, double y, double r, int64_t c1, int64_t c2, bool outline) {
                DrawCircle(x, y, r, outline, Given(c1), Given(c2));
              }),
      Builtin("draw_ellipse_color",
              [](double x1, double y1, double x2, double y2, int64_t c1, int64_t c2, bool outline) {
                DrawEllipse(x1, y1, x2, y2, outline, Given(c1), Given(c2));
              }),
      Builtin("draw_set_circle_precision", [](int32_t precision) { SetCirclePrecision(precision); }),
      Builtin("draw_primitive_begin", [](int32_t kind) { BeginPrimitive(kind, -1); }),
      Builtin("draw_primitive_begin_texture", [](int32_t kind, int32_t texture) { BeginPrimitive(kind, texture); }),
      Builtin("draw_vertex", [](double x, double y) { AddVertex(x, y, 0, 0, Current()); }),
      Builtin("draw_vertex_color",
              [](double x, double y, int64_t color, double alpha) {
                // This vertex takes its own alpha argument instead of the current draw alpha, so
                // it can differ from the shapes around it.
                AddVertex(x, y, 0, 0, ToDeviceColor(color, alpha));
              }),
      Builtin("draw_vertex_texture",
              [](double x, double y, double u, double v) { AddVertex(x, y, u, v, Current()); }),
      Builtin("draw_vertex_texture_color",
              [](double x, double y, double u, double v, int64_t color, double alpha) {
                // As with draw_vertex_color, the colour and alpha come from the arguments, while u
                // and v go to the texture set by draw_primitive_begin_texture.
                AddVertex(x, y, u, v, ToDeviceColor(color, alpha));
              }),
      Builtin("draw_primitive_end", [] { EndPrimitive(); }),
      Builtin<&DrawPath>("draw_path"),
  });
}

}  // namespace hearth
