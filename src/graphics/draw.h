#pragma once
// The drawing state and the untextured primitives: points, lines, rectangles,
// triangles, ellipses, rounded rectangles, arrows, buttons, health bars and the
// primitives games build vertex by vertex. Everything is drawn at once into the
// open frame; geometry lives in small fixed buffers, nothing is allocated per call.

#include <array>
#include <cstdint>

#include "platform/vertex.h"

namespace hearth {

inline constexpr int kMaxPrimitiveVertices = 1001;

struct DrawState {
  uint32_t DrawColor = 0xFF000000;
  double DrawAlpha = 1.0;
  double DrawDepth = 0.0;
  int CirclePrecision = 24;
  std::array<double, 65> CircleCos{};
  std::array<double, 65> CircleSin{};
  int PrimitiveKind = 0;
  int PrimitiveTexture = -1;
  int PrimitiveCount = 0;
  std::array<TexturedVertex, kMaxPrimitiveVertices> PrimitiveVertices{};
};

DrawState& Draw();

void SetDrawColor(int64_t color);
void SetDrawAlpha(double alpha);
int DrawColorValue();
double DrawAlphaValue();
void SetDrawDepth(double depth);
void SetCirclePrecision(int n);
void SetBlendMode(int mode);
void SetBlendModeExt(int source, int dest);
void ClearScreen(int64_t color);
void ClearScreenAlpha(int64_t color, double alpha);

// Colours given here are device colours (0xAARRGGBB).
void DrawPoint(double x, double y, uint32_t color);
void DrawLine(double x1, double y1, double x2, double y2, uint32_t c1, uint32_t c2);
void DrawLineWidth(double x1, double y1, double x2, double y2, double width, uint32_t c1, uint32_t c2);
void DrawRectangle(double x1, double y1, double x2, double y2, bool outline, uint32_t c1, uint32_t c2, uint32_t c3,
                   uint32_t c4);
void DrawRoundRect(double x1, double y1, double x2, double y2, bool outline, uint32_t centre, uint32_t edge);
void DrawTriangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline, uint32_t c1,
                  uint32_t c2, uint32_t c3);
void DrawEllipse(double x1, double y1, double x2, double y2, bool outline, uint32_t centre, uint32_t edge);
void DrawCircle(double x, double y, double r, bool outline, uint32_t centre, uint32_t edge);
void DrawArrow(double x1, double y1, double x2, double y2, double size);
void DrawButton(double x1, double y1, double x2, double y2, bool up);
void DrawHealthBar(double x1, double y1, double x2, double y2, double amount, int64_t back, int64_t min,
                   int64_t mid, int64_t max, int direction, bool showBack, bool showBorder);

void BeginPrimitive(int kind, int texture);
void AddVertex(double x, double y, double u, double v, uint32_t color);
void EndPrimitive();

}  // namespace hearth
