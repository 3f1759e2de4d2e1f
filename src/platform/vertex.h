#pragma once
// What the drawing layer hands to the device: one vertex layout for everything
// (untextured primitives leave u, v at 0) and the primitive kinds of the primitive
// builder, which are also the values games pass to "draw_primitive_begin".

#include <cstdint>

namespace hearth {

struct TexturedVertex {
  float x, y, z;
  uint32_t color;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(TexturedVertex) == 24);

enum class PrimitiveKind : int {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

// How many points, lines or triangles n vertices of a kind make (kind as games give it);
// 0 for an unknown kind, or too few vertices to make one.
constexpr int PrimitiveCount(int kind, int n) {
  switch (kind) {
    case 1: return n;
    case 2: return n / 2;
    case 3: return n - 1;
    case 4: return n / 3;
    case 5:
    case 6: return n - 2;
    default: return 0;
  }
}

// Blend factors as games pass them to "draw_set_blend_mode_ext".
enum BlendFactor : int {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
  kBlendSrcAlphaSat = 11,
  kBlendBothSrcAlpha = 12,
  kBlendBothInvSrcAlpha = 13,
};

}  // namespace hearth
