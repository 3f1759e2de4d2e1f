/*
 * Draws GlDraw3D's lit 3D primitives with two shader programs, one vertex array and one streamed
 * buffer of its own, all held in a single Device3D that is built on first use and tied to the
 * current GL context. GlDraw3D first lets the 2D path flush. It then turns every primitive kind
 * into point, line or triangle lists and appends them to one queue. The queue is drawn when the
 * primitive class or bound texture changes, when a light changes, or when the 2D path calls its
 * hook. FlushQueued picks the smooth or flat program, uploads transforms, fog and the packed
 * enabled lights, streams the vertices in one draw call and hands the bindings back to the 2D
 * path.
 */
#include "platform/gl_device_3d.h"
#include "platform/gl_program.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "platform/gl_device.h"

namespace hearth {

namespace {

// Lighting per vertex in world space: the view of a camera is a rigid motion, so
// distances and angles are those of eye space. The vertex colour is the diffuse
// material; a point light falls off as 1 / (a0 + a1 d + a2 d²) and stops at its range.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // w 1: point light, 0: directional
uniform vec3 uLightDirection[8];
uniform vec3 uLightDiffuse[8];
uniform vec4 uLightFalloff[8];   // a0, a1, a2, range
COLOR_QUALIFIER out vec4 vColor;
out vec2 vUV;
out float vEyeZ;
void main() {
  vec4 world = uWorld * vec4(aPos, 1.0);
  vec4 eye = uView * world;
  gl_Position = uProjection * eye;
  vec4 c = aColor;
  if (uLighting) {
    vec3 n = uNormalMatrix * aNormal;
    vec3 sum = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 toLight;
      float attenuation = 1.0;
      if (uLightPosition[i].w > 0.5) {
        vec3 d = uLightPosition[i].xyz - world.xyz;
        float dist = length(d);
        if (dist > uLightFalloff[i].w) continue;
        toLight = dist > 0.0 ? d / dist : vec3(0.0);
        float den = uLightFalloff[i].x + uLightFalloff[i].y * dist + uLightFalloff[i].z * dist * dist;
        attenuation = den > 0.0 ? 1.0 / den : 1.0;
      } else {
        float len = length(uLightDirection[i]);
        toLight = len > 0.0 ? -uLightDirection[i] / len : vec3(0.0);
      }
      sum += aColor.rgb * uLightDiffuse[i] * max(dot(n, toLight), 0.0) * attenuation;
    }
    c.rgb = clamp(sum, 0.0, 1.0);
  }
  vColor = c;
  vUV = aUV;
  vEyeZ = eye.z;
}
)";

// The fog factor f runs from 1 at the fog start to 0 at the fog end of eye-space z and mixes
// towards the fog colour. With start 10, end 20 and eye z 15, f is 0.5. Beyond 20 it clamps to 0,
// which gives the full fog colour. Equal start and end leave the colour unfogged.
constexpr const char* kFragmentShader = R"(
COLOR_QUALIFIER in vec4 vColor;
in vec2 vUV;
in float vEyeZ;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uModulate;
uniform bool uAlphaTest;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uTextured) c = uModulate ? texture(uTexture, vUV) * c : texture(uTexture, vUV);
  if (uAlphaTest && c.a <= 0.0) discard;
  if (uFog) {
    float span = uFogRange.y - uFogRange.x;
    float f = span != 0.0 ? clamp((uFogRange.y - vEyeZ) / span, 0.0, 1.0) : 1.0;
    c.rgb = mix(uFogColor, c.rgb, f);
  }
  fragColor = c;
}
)";

// Uniform locations of one built program. A location of -1 marks a name the linked program lacks,
// and GL ignores uniform calls at location -1.
struct Program {
  GLuint id = 0;
  GLint world = -1, view = -1, projection = -1, normalMatrix = -1, lighting = -1, ambient = -1, lightCount = -1;
  GLint lightPosition = -1, lightDirection = -1, lightDiffuse = -1, lightFalloff = -1;
  GLint textured = -1, modulate = -1, alphaTest = -1, fog = -1, fogColor = -1, fogRange = -1;
};

// Slots are indexed as GlSetLight numbers them. A slot keeps its data while disabled, so enabling
// it again restores the same light.
struct Lights {
  std::array<GlLight, kMaxLights> light{};
  std::array<bool, kMaxLights> enabled{};
};

enum class Batch { None, Points, Lines, Triangles };

struct Device3D {
  SDL_GLContext context = nullptr;  // what the objects below belong to
  Program smooth, flat;
  GLuint vao = 0, vbo = 0;
  Lights lights;
  // Primitives queued while texture, state and transforms stay the same.
  std::vector<Vertex3D> queued;
  Batch batch = Batch::None;
  uint32_t batchTexture = 0;
  // Set by GlDraw3D around its GlFlush, so that the call FlushQueued receives there leaves this
  // queue untouched.
  bool holding = false;
  // Grows by one per Queue call, that is, once for each GlDraw3D call that queues vertices,
  // however many primitives it holds.
  int64_t primitives = 0;
};

// A function-local static, so the state is made on first use and lives until the program ends.
Device3D& D() {
  static Device3D d;
  return d;
}

// Both programs compile from the same source. The header puts the #version line first and defines
// COLOR_QUALIFIER as either flat or empty, so the two programs differ only in whether vColor is
// interpolated. Returns false, leaving p untouched, when compiling or linking fails.
bool Build(Program& p, bool flat) {
  const std::string header =
      std::string("#version 330 core\n#define COLOR_QUALIFIER ") + (flat ? "flat\n" : "\n");
  const GLuint id = BuildShaderProgram(header, kVertexShader, kFragmentShader);
  if (!id) return false;
  p.id = id;
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  p.world = at("uWorld");
  p.view = at("uView");
  p.projection = at("uProjection");
  p.normalMatrix = at("uNormalMatrix");
  p.lighting = at("uLighting");
  p.ambient = at("uAmbient");
  p.lightCount = at("uLightCount");
  p.lightPosition = at("uLightPosition");
  p.lightDirection = at("uLightDirection");
  p.lightDiffuse = at("uLightDiffuse");
  p.lightFalloff = at("uLightFalloff");
  p.textured = at("uTextured");
  p.modulate = at("uModulate");
  p.alphaTest = at("uAlphaTest");
  p.fog = at("uFog");
  p.fogColor = at("uFogColor");
  p.fogRange = at("uFogRange");
  // glUniform writes to the program in use, which is why the program is bound before the sampler
  // is pointed at texture unit 0.
  glUseProgram(id);
  glUniform1i(at("uTexture"), 0);
  return true;
}

void FlushQueued();

// The GL objects of this path for the current context; rebuilt when the device was
// opened anew (the old ones went with the old context).
bool Ready() {
  Device3D& d = D();
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  if (!current || !GlIsOpen()) return false;
  // Same context: either the programs exist, or an earlier build failed. A failure stays a
  // failure, because smooth.id is left 0 and no rebuild is tried for this context.
  if (d.context == current) return d.smooth.id != 0;
  d.context = current;
  d.smooth = {};
  d.flat = {};
  if (!Build(d.smooth, false) || !Build(d.flat, true)) {
    d.smooth.id = 0;
    return false;
  }
  glGenVertexArrays(1, &d.vao);
  glBindVertexArray(d.vao);
  glGenBuffers(1, &d.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  // Attribute locations 0 to 3 match the layout qualifiers of kVertexShader, and the offsets are
  // taken from Vertex3D's fields.
  const GLsizei stride = sizeof(Vertex3D);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, nx)));
  glEnableVertexAttribArray(2);
  // 0xAARRGGBB in little-endian memory is B, G, R, A: GL's BGRA order.
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex3D, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, u)));
  // Building bound this path's program, vertex array and buffer, so the 2D path's bindings are put
  // back here.
  GlRestoreBindings();
  d.queued.clear();
  d.queued.reserve(3 * 4096);
  // From now on the 2D path calls FlushQueued before it queues, draws, reads or changes state.
  // That is how transform and render-state changes get this queue drawn.
  GlSetQueuedDrawFlush(FlushQueued);
  return true;
}

// Drops alpha and scales each channel to 0..1, so 0xFF336699 gives 0.2, 0.4 and 0.6.
void Rgb(uint32_t argb, float out[3]) {
  out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
}

// Sets every uniform of p from the device's current transforms, render state and lights. p must
// already be in use.
void Upload(const Program& p, const GlRenderState& s, bool textured) {
  glm::mat4 world, view, projection;
  GlCurrentTransforms(&world, &view, &projection);
  const glm::mat3 w3(world);
  const float det = glm::determinant(w3);
  // Normals need the inverse transpose of the world's 3x3 part to stay perpendicular under
  // non-uniform scaling. A singular matrix has no inverse, so the matrix itself is used instead.
  const glm::mat3 normal = det != 0.0f ? glm::transpose(glm::inverse(w3)) : w3;
  glUniformMatrix4fv(p.world, 1, GL_FALSE, glm::value_ptr(world));
  glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform1i(p.textured, textured ? 1 : 0);
  glUniform1i(p.modulate, s.modulate ? 1 : 0);
  glUniform1i(p.alphaTest, s.alphaTest ? 1 : 0);
  glUniform1i(p.fog, s.fog ? 1 : 0);
  float c[3];
  Rgb(s.fogColor, c);
  glUniform3fv(p.fogColor, 1, c);
  glUniform2f(p.fogRange, s.fogStart, s.fogEnd);
  glUniform1i(p.lighting, s.lighting ? 1 : 0);
  // Unlit draws skip the ambient and light uniforms, because the shader reads none of them then.
  if (!s.lighting) return;
  Rgb(s.ambient, c);
  glUniform3fv(p.ambient, 1, c);
  // Only the enabled lights, packed.
  std::array<glm::vec4, kMaxLights> position{}, falloff{};
  std::array<glm::vec3, kMaxLights> direction{}, diffuse{};
  int n = 0;
  const Lights& l = D().lights;
  // Example: if lights 1 and 4 are enabled, they land in slots 0 and 1 with n equal to 2. The
  // shader's loop over uLightCount therefore never reads a disabled light.
  for (int i = 0; i < kMaxLights; ++i) {
    if (!l.enabled[i]) continue;
    const GlLight& g = l.light[i];
    position[n] = glm::vec4(g.position, g.point ? 1.0f : 0.0f);
    direction[n] = g.direction;
    diffuse[n] = g.diffuse;
    falloff[n] = glm::vec4(g.attenuation0, g.attenuation1, g.attenuation2, g.range);
    ++n;
  }
  glUniform1i(p.lightCount, n);
  if (n == 0) return;
  glUniform4fv(p.lightPosition, n, glm::value_ptr(position[0]));
  glUniform3fv(p.lightDirection, n, glm::value_ptr(direction[0]));
  glUniform3fv(p.lightDiffuse, n, glm::value_ptr(diffuse[0]));
  glUniform4fv(p.lightFalloff, n, glm::value_ptr(falloff[0]));
}

GLenum ModeOf(Batch b) {
  switch (b) {
    case Batch::Points: return GL_POINTS;
    case Batch::Lines: return GL_LINES;
    default: return GL_TRIANGLES;
  }
}

// Draws what is queued, in the state and transforms of the moment: everything that
// changes them flushes first.
void FlushQueued() {
  Device3D& d = D();
  // Holding keeps the queue so that GlDraw3D can extend it after its GlFlush.
  if (d.queued.empty() || d.holding) return;
  // If the queue belongs to a context that is no longer current, or the device is closed, its
  // vertices are dropped rather than drawn.
  if (SDL_GL_GetCurrentContext() != d.context || !GlIsOpen() || !d.smooth.id) {
    d.queued.clear();
    return;
  }
  const GlRenderState& s = GlCurrentRenderState();
  const Program& p = s.flatShading ? d.flat : d.smooth;
  glUseProgram(p.id);
  Upload(p, s, d.batchTexture != 0);
  glBindTexture(GL_TEXTURE_2D, d.batchTexture);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.queued.size() * sizeof(Vertex3D)), d.queued.data(),
               GL_STREAM_DRAW);
  glDrawArrays(ModeOf(d.batch), 0, static_cast<GLsizei>(d.queued.size()));
  d.queued.clear();
  GlRestoreBindings();
}

// Room for `count` more vertices of one class in the queue; the queue is drawn first
// when the class or the texture changes.
Vertex3D* Queue(Batch kind, size_t count) {
  Device3D& d = D();
  const uint32_t texture = GlBoundTexture();
  // The old queue is drawn with the class and texture it was built under before these change.
  if (d.batch != kind || d.batchTexture != texture) {
    FlushQueued();
    d.batch = kind;
    d.batchTexture = texture;
  }
  ++d.primitives;
  const size_t at = d.queued.size();
  // resize may move the storage, so the returned pointer is only good until the next Queue call.
  // Callers fill it at once.
  d.queued.resize(at + count);
  return d.queued.data() + at;
}

}  // namespace

void GlDraw3D(PrimitiveKind kind, const Vertex3D* v, int n) {
  // Nothing happens for a count of zero or less, or when the GL objects cannot be made for the
  // current context.
  if (n <= 0 || !Ready()) return;
  Device3D& d = D();
  // What 2D drawing queued comes first; holding keeps that flush from drawing this queue.
  d.holding = true;
  GlFlush();
  d.holding = false;
  switch (kind) {
    case PrimitiveKind::PointList: {
      std::copy(v, v + n, Queue(Batch::Points, n));
      break;
    }
    case PrimitiveKind::LineList: {
      // An odd vertex at the end is dropped: 5 vertices make 2 lines.
      const int lines = n / 2;
      if (lines > 0) std::copy(v, v + 2 * lines, Queue(Batch::Lines, 2 * lines));
      break;
    }
    case PrimitiveKind::LineStrip: {
      if (n < 2) break;
      // Each segment gets its own pair of vertices. For example, 3 vertices give (0,1) and (1,2),
      // so 4 vertices are queued.
      Vertex3D* out = Queue(Batch::Lines, 2 * (n - 1));
      for (int i = 0; i + 1 < n; ++i) {
        *out++ = v[i];
        *out++ = v[i + 1];
      }
      break;
    }
    case PrimitiveKind::TriangleList: {
      // Leftover vertices are dropped: 7 vertices give 2 triangles.
      const int tris = n / 3;
      if (tris > 0) std::copy(v, v + 3 * tris, Queue(Batch::Triangles, 3 * tris));
      break;
    }
    // Strips and fans become triangle lists: every triangle keeps one winding and
    // flat shading takes each triangle's first vertex, as on the 2D path.
    case PrimitiveKind::TriangleStrip: {
      if (n < 3) break;
      Vertex3D* out = Queue(Batch::Triangles, 3 * (n - 2));
      // Odd triangles swap their first two vertices to keep one winding. For example, 4 vertices
      // give (0,1,2) and (2,1,3).
      for (int i = 0; i + 2 < n; ++i) {
        *out++ = v[i % 2 == 0 ? i : i + 1];
        *out++ = v[i % 2 == 0 ? i + 1 : i];
        *out++ = v[i + 2];
      }
      break;
    }
    case PrimitiveKind::TriangleFan: {
      if (n < 3) break;
      Vertex3D* out = Queue(Batch::Triangles, 3 * (n - 2));
      // Every triangle shares vertex 0: 4 vertices give (0,1,2) and (0,2,3).
      for (int i = 1; i + 1 < n; ++i) {
        *out++ = v[0];
        *out++ = v[i];
        *out++ = v[i + 1];
      }
      break;
    }
  }
}

void GlSetLight(int index, const GlLight& light) {
  if (index < 0 || index >= kMaxLights) return;
  // Flushing first draws what was queued with the lights that were in force when it was queued.
  FlushQueued();
  D().lights.light[index] = light;
}

void GlEnableLight(int index, bool on) {
  if (index < 0 || index >= kMaxLights) return;
  FlushQueued();
  D().lights.enabled[index] = on;
}

// Out-of-range indices read as off, and reading needs no flush.
bool GlLightEnabled(int index) { return index >= 0 && index < kMaxLights && D().lights.enabled[index]; }

void GlResetLights() {
  FlushQueued();
  // Value-initialising Lights resets every slot to GlLight's defaults and disables all of them.
  D().lights = Lights{};
}

int64_t GlPrimitive3DCount() { return D().primitives; }

}  // namespace hearth
