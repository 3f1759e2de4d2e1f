/*
 * Draws untextured shapes and user-built primitives through the GL back end, using the per-run
 * DrawState for colour, alpha, depth and circle tables. Each shape becomes a vertex array carrying
 * the current depth, drawn through Send with texture 0 bound. Without a device nothing is drawn.
 * SetDrawColor and SetDrawAlpha keep DrawColor's alpha byte in step with DrawAlpha.
 */
#include "graphics/draw.h"

#include "base/game_runtime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/colors.h"
#include "graphics/device.h"
#include "graphics/texture.h"
#include "platform/gl_device.h"

namespace hearth {

namespace {

void BuildCircleTables(DrawState& s) {
  // CirclePrecision+1 entries are filled: entry n repeats angle 0 at 2π so that loops close.
  for (int i = 0; i <= s.CirclePrecision; ++i) {
    const double a = 2.0 * std::numbers::pi * i / s.CirclePrecision;
    s.CircleCos[i] = std::cos(a);
    s.CircleSin[i] = std::sin(a);
  }
}

uint32_t WithAlpha(uint32_t device) {
  // The RGB of the given colour is kept, and the alpha comes from the current draw colour.
  return (device & 0x00FFFFFFu) | (Draw().DrawColor & 0xFF000000u);
}

inline TexturedVertex V(double x, double y, uint32_t color) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(Draw().DrawDepth), color, 0.0f, 0.0f};
}

void Send(PrimitiveKind kind, const TexturedVertex* v, int n) {
  if (!DeviceExists()) return;
  GlBindTexture(0);
  GlDraw(kind, v, n);
}

// Sorted corners with the right and bottom edge pushed past whole coordinates so
// that their pixels are covered.
void SortCorners(double& x1, double& y1, double& x2, double& y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Example: x2 = 10 becomes 10.01.
  if (x2 == std::floor(x2)) x2 += 0.01;
  if (y2 == std::floor(y2)) y2 += 0.01;
}

}  // namespace

namespace {
struct DrawPart {
  DrawState s;
  // The tables are built once at construction from the default precision.
  DrawPart() { BuildCircleTables(s); }
};
}  // namespace

DrawState& Draw() { return RuntimePart<DrawPart>().s; }

void SetDrawColor(int64_t color) { Draw().DrawColor = ToDeviceColor(color, Draw().DrawAlpha); }

void SetDrawAlpha(double alpha) {
  DrawState& s = Draw();
  // Only NaN fails alpha == alpha, and it becomes 0. DrawColor is rebuilt from its own RGB, so
  // only its alpha changes.
  s.DrawAlpha = std::clamp(alpha == alpha ? alpha : 0.0, 0.0, 1.0);
  s.DrawColor = ToDeviceColor(GameColorOf(s.DrawColor), s.DrawAlpha);
}

int DrawColorValue() { return GameColorOf(Draw().DrawColor); }
double DrawAlphaValue() { return Draw().DrawAlpha; }

void SetDrawDepth(double depth) {
  // In 2D the depth is always 0.
  Draw().DrawDepth = Settings().Mode3D ? std::clamp(depth, -16000.0, 16000.0) : 0.0;
}

void SetCirclePrecision(int n) {
  // Clamped to 4..64 and then rounded down to a multiple of 4: 30 gives 28, 3 gives 4.
  // DrawRoundRect needs whole quarters of the table.
  n = std::min(64, std::max(4, n));
  n -= n % 4;
  DrawState& s = Draw();
  s.CirclePrecision = n;
  BuildCircleTables(s);
}

void SetBlendMode(int mode) {
  switch (mode) {
    case 1: SetBlendFactors(kBlendSrcAlpha, kBlendOne); break;
    case 2: SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcColor); break;
    case 3: SetBlendFactors(kBlendZero, kBlendInvSrcColor); break;
    // Mode 0 and any unknown mode give ordinary alpha blending.
    default: SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha); break;
  }
}

void SetBlendModeExt(int source, int dest) { SetBlendFactors(source, dest); }

void ClearScreen(int64_t color) { ClearScreenAlpha(color, 1.0); }

void ClearScreenAlpha(int64_t color, double alpha) {
  if (!DeviceExists()) return;
  GlClear(true, ToDeviceColor(color, alpha), false, 1.0f);
}

void DrawPoint(double x, double y, uint32_t color) {
  const TexturedVertex v = V(x, y, color);
  Send(PrimitiveKind::PointList, &v, 1);
}

void DrawLine(double x1, double y1, double x2, double y2, uint32_t c1, uint32_t c2) {
  const TexturedVertex v[2] = {V(x1, y1, c1), V(x2, y2, c2)};
  Send(PrimitiveKind::LineList, v, 2);
}

void DrawLineWidth(double x1, double y1, double x2, double y2, double width, uint32_t c1, uint32_t c2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) return;
  // The offset is perpendicular to the line. For dx = 10, dy = 0 and width 4, ox = 0 and oy = 2,
  // so the quad spans y - 2 to y + 2. A zero-length line draws nothing.
  const double ox = dy * (width / 2) / len, oy = dx * (width / 2) / len;
  const TexturedVertex v[4] = {V(x1 - ox, y1 + oy, c1), V(x2 - ox, y2 + oy, c2), V(x2 + ox, y2 - oy, c2),
                               V(x1 + ox, y1 - oy, c1)};
  Send(PrimitiveKind::TriangleFan, v, 4);
}

void DrawRectangle(double x1, double y1, double x2, double y2, bool outline, uint32_t c1, uint32_t c2, uint32_t c3,
                   uint32_t c4) {
  SortCorners(x1, y1, x2, y2);
  // The fifth vertex repeats the first to close the outline strip; a fill uses the first four as a
  // fan.
  const TexturedVertex v[5] = {V(x1, y1, c1), V(x2, y1, c2), V(x2, y2, c3), V(x1, y2, c4), V(x1, y1, c1)};
  if (outline)
    Send(PrimitiveKind::LineStrip, v, 5);
  else
    Send(PrimitiveKind::TriangleFan, v, 4);
}

void DrawTriangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline, uint32_t c1,
                  uint32_t c2, uint32_t c3) {
  const TexturedVertex v[4] = {V(x1, y1, c1), V(x2, y2, c2), V(x3, y3, c3), V(x1, y1, c1)};
  if (outline)
    Send(PrimitiveKind::LineStrip, v, 4);
  else
    Send(PrimitiveKind::TriangleList, v, 3);
}

void DrawEllipse(double x1, double y1, double x2, double y2, bool outline, uint32_t centre, uint32_t edge) {
  const DrawState& s = Draw();
  const int n = s.CirclePrecision;
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
  // Room for the centre plus up to 65 rim points, which is enough for precision 64.
  TexturedVertex v[66];
  v[0] = V(cx, cy, centre);
  for (int i = 0; i <= n; ++i) v[i + 1] = V(cx + rx * s.CircleCos[i], cy + ry * s.CircleSin[i], edge);
  if (outline) {
    // v[0] becomes the last distinct rim point. The strip then runs from it through all rim points
    // back to itself, leaving the centre and the duplicate closing point out.
    v[0] = v[n];
    Send(PrimitiveKind::LineStrip, v, n + 1);
  } else {
    Send(PrimitiveKind::TriangleFan, v, n + 2);
  }
}

void DrawCircle(double x, double y, double r, bool outline, uint32_t centre, uint32_t edge) {
  DrawEllipse(x - r, y - r, x + r, y + r, outline, centre, edge);
}

void DrawRoundRect(double x1, double y1, double x2, double y2, bool outline, uint32_t centre, uint32_t edge) {
  SortCorners(x1, y1, x2, y2);
  const DrawState& s = Draw();
  const int n = s.CirclePrecision;
  const double w = x2 - x1, h = y2 - y1;
  // Corners are quarter ellipses at most 10 by 10, centred on the inner corners. For a 40x20 box,
  // cw = ch = 10, ax = 15 and ay = 5.
  const double cw = std::min(10.0, w), ch = std::min(10.0, h);
  const double ax = (w - cw) / 2, ay = (h - ch) / 2;
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double corner[4][2] = {{cx + ax, cy + ay}, {cx - ax, cy + ay}, {cx - ax, cy - ay}, {cx + ax, cy - ay}};
  TexturedVertex v[72];
  int count = 0;
  v[count++] = V(cx, cy, centre);
  for (int k = 0; k < 4; ++k) {
    // Quarter k uses table indices k*n/4 through (k+1)*n/4, which is n/4+1 points each. With the
    // centre and the closing vertex that makes n+6 vertices, 70 at n = 64.
    for (int i = k * n / 4; i <= (k + 1) * n / 4; ++i)
      v[count++] = V(corner[k][0] + cw / 2 * s.CircleCos[i], corner[k][1] + ch / 2 * s.CircleSin[i], edge);
  }
  v[count++] = v[1];
  if (outline) {
    // v[0] becomes the first rim point, so the outline strip never runs to the centre.
    v[0] = v[count - 1];
    Send(PrimitiveKind::LineStrip, v, count);
  } else {
    Send(PrimitiveKind::TriangleFan, v, count);
  }
}

void DrawArrow(double x1, double y1, double x2, double y2, double size) {
  const double len = std::hypot(x2 - x1, y2 - y1);
  if (len == 0) return;
  // size is clamped to the length. For (0,0) to (30,0) with size 15, gx = 15 and gy = 0, so the
  // head is (15,-5), (30,0), (15,5).
  size = std::min(size, len);
  const uint32_t c = Draw().DrawColor;
  DrawLine(x1, y1, x2, y2, c, c);
  const double gx = (x2 - x1) * size / len, gy = (y2 - y1) * size / len;
  DrawTriangle(x2 - gx - gy / 3, y2 - gy + gx / 3, x2, y2, x2 - gx + gy / 3, y2 - gy - gx / 3, false, c, c, c);
}

void DrawButton(double x1, double y1, double x2, double y2, bool up) {
  uint32_t light = WithAlpha(ToDeviceColor(0xFFFFFF, 1)), dark = WithAlpha(ToDeviceColor(0x808080, 1));
  // The light upper-left triangle and dark lower-right triangle swap when pressed. Both carry the
  // current alpha, and the face is inset by 2 in the draw colour.
  if (!up) std::swap(light, dark);
  DrawTriangle(x1, y1, x2, y1, x1, y2, false, light, light, light);
  DrawTriangle(x1, y2, x2, y1, x2, y2, false, dark, dark, dark);
  const uint32_t c = Draw().DrawColor;
  DrawRectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false, c, c, c, c);
}

void DrawHealthBar(double x1, double y1, double x2, double y2, double amount, int64_t back, int64_t min,
                   int64_t mid, int64_t max, int direction, bool showBack, bool showBorder) {
  const double alpha = Draw().DrawAlpha;
  const uint32_t black = ToDeviceColor(0, alpha);
  if (showBack) {
    const uint32_t b = ToDeviceColor(back, alpha);
    DrawRectangle(x1, y1, x2, y2, false, b, b, b, b);
    // The back's border is drawn only when the back is shown too.
    if (showBorder) DrawRectangle(x1, y1, x2, y2, true, black, black, black, black);
  }
  // NaN and negative amounts become 0 and amounts over 100 become 100.
  if (!(amount >= 0)) amount = 0;
  amount = std::min(amount, 100.0);
  const double f = amount / 100;
  double bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
  // Direction 0 and any other value grow from the left, 1 from the right, 2 from the top and 3
  // from the bottom.
  switch (direction) {
    case 1: bx1 = x2 - (x2 - x1) * f; break;
    case 2: by2 = y1 + (y2 - y1) * f; break;
    case 3: by1 = y2 - (y2 - y1) * f; break;
    default: bx2 = x1 + (x2 - x1) * f; break;
  }
  // At 75 this merges mid and max half and half; at 25 it merges min and mid half and half.
  const int col = amount <= 50 ? MergeColor(min, mid, amount / 50) : MergeColor(mid, max, (amount - 50) / 50);
  const uint32_t c = ToDeviceColor(col, alpha);
  DrawRectangle(bx1, by1, bx2, by2, false, c, c, c, c);
  if (showBorder) DrawRectangle(bx1, by1, bx2, by2, true, black, black, black, black);
}

void BeginPrimitive(int kind, int texture) {
  DrawState& s = Draw();
  // Starting a primitive discards any vertices gathered before.
  s.PrimitiveCount = 0;
  s.PrimitiveKind = kind;
  s.PrimitiveTexture = texture;
}

void AddVertex(double x, double y, double u, double v, uint32_t color) {
  DrawState& s = Draw();
  // Vertices past kMaxPrimitiveVertices are dropped without notice.
  if (s.PrimitiveCount >= kMaxPrimitiveVertices) return;
  TexturedVertex& t = s.PrimitiveVertices[s.PrimitiveCount++];
  t = V(x, y, color);
  t.u = static_cast<float>(u);
  t.v = static_cast<float>(v);
}

void EndPrimitive() {
  const DrawState& s = Draw();
  const int n = s.PrimitiveCount;
  // Drawing happens only when PrimitiveCount reports at least one for this kind and vertex count.
  // The vertices are not cleared afterwards. The texture chosen at BeginPrimitive is bound only
  // for this draw, and -1 is bound after it.
  if (PrimitiveCount(s.PrimitiveKind, n) < 1 || !DeviceExists()) return;
  BindTexture(s.PrimitiveTexture);
  GlDraw(static_cast<PrimitiveKind>(s.PrimitiveKind), s.PrimitiveVertices.data(), n);
  BindTexture(-1);
}

}  // namespace hearth
