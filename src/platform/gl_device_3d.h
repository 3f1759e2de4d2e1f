#pragma once
// Lit 3D drawing on the GL device: vertices with normals, and the device's lights
// evaluated per vertex the way a fixed-function pipeline does (the vertex colour is
// the diffuse material; no ambient material and no specular), in the render state of
// the 2D path.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/vertex.h"

namespace hearth {

struct Vertex3D {
  float x, y, z;
  float nx, ny, nz;
  uint32_t color;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(Vertex3D) == 36);

inline constexpr int kMaxLights = 8;

struct GlLight {
  bool point = false;        // otherwise directional
  glm::vec3 diffuse{0.0f};   // 0..1
  glm::vec3 position{0.0f};  // point lights, world space
  glm::vec3 direction{0.0f}; // directional lights, world space
  float range = 0.0f;
  float attenuation0 = 0.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
};

// Queued and drawn in order with the 2D path's primitives; texture, state, transform
// and light changes draw what is queued first.
void GlDraw3D(PrimitiveKind kind, const Vertex3D* vertices, int count);
// Indices outside 0 .. kMaxLights - 1 are ignored.
void GlSetLight(int index, const GlLight& light);
void GlEnableLight(int index, bool on);
bool GlLightEnabled(int index);
// Every light undefined and off (a device reset).
void GlResetLights();
// Primitives GlDraw3D accepted since start (tests).
int64_t GlPrimitive3DCount();

}  // namespace hearth
