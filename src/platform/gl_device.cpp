#include "platform/gl_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace hearth {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uWorldView;
uniform mat4 uProjection;
out vec4 vColor;
flat out vec4 vFlatColor;
out vec2 vUV;
out float vEyeZ;
void main() {
  vec4 eye = uWorldView * vec4(aPos, 1.0);
  gl_Position = uProjection * eye;
  vColor = aColor;
  vFlatColor = aColor;
  vUV = aUV;
  vEyeZ = eye.z;
}
)";

// The fixed-function stage 0 (modulate or select texture), alpha test and linear
// fog, selected by uniforms so that one program serves every state.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
flat in vec4 vFlatColor;
in vec2 vUV;
in float vEyeZ;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uModulate;
uniform int uFlat;
uniform int uAlphaTest;
uniform int uLighting;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 c = uFlat != 0 ? vFlatColor : vColor;
  if (uLighting != 0) c.rgb = uAmbient;
  if (uTextured != 0) {
    vec4 t = texture(uTexture, vUV);
    c = uModulate != 0 ? t * c : t;
  }
  if (uAlphaTest != 0 && c.a <= 0.0) discard;
  if (uFog != 0) {
    float span = uFogRange.y - uFogRange.x;
    float f = span != 0.0 ? clamp((uFogRange.y - vEyeZ) / span, 0.0, 1.0) : 1.0;
    c.rgb = mix(uFogColor, c.rgb, f);
  }
  fragColor = c;
}
)";

enum class Batch { None, Points, Lines, Triangles };

// GL leaves out the first pixel of a line that starts exactly on a pixel centre and
// runs upwards; the device draws it (a line covers its first pixel, not its last).
// Starting the line a hair earlier, still inside the first pixel's diamond, makes GL
// agree without moving any other pixel.
inline void AppendLine(TexturedVertex*& out, const TexturedVertex& a, const TexturedVertex& b) {
  constexpr float kLead = 1.0f / 256.0f;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  *out = a;
  if (len > 0) {
    out->x -= dx / len * kLead;
    out->y -= dy / len * kLead;
  }
  ++out;
  *out++ = b;
}

struct Uniforms {
  GLint worldView, projection, texture, textured, modulate, flat, alphaTest, lighting, ambient, fog, fogColor,
      fogRange;
};

struct Device {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint program = 0, vao = 0, vbo = 0, sampler = 0;
  GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
  int backWidth = 0, backHeight = 0;
  bool hasDepth = false;
  int maxTextureSize = 2048;
  Uniforms u{};
  GlRenderState state;
  GlRect viewport;
  glm::mat4 world{1.0f}, view{1.0f}, projection{1.0f};
  bool transformsDirty = true;
  uint32_t boundTexture = 0;
  Batch batch = Batch::None;
  uint32_t batchTexture = 0;
  std::vector<TexturedVertex> vertices;
  int64_t drawCalls = 0;
};

Device& D() {
  static Device d;
  return d;
}

GLenum ToGlBlend(int factor, GLenum fallback) {
  switch (factor) {
    case kBlendZero: return GL_ZERO;
    case kBlendOne: return GL_ONE;
    case kBlendSrcColor: return GL_SRC_COLOR;
    case kBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return GL_DST_ALPHA;
    case kBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor: return GL_DST_COLOR;
    case kBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return fallback;
  }
}

void ApplyBlend(const GlRenderState& s) {
  GLenum src = ToGlBlend(s.srcBlend, GL_SRC_ALPHA);
  GLenum dst = ToGlBlend(s.destBlend, GL_ONE_MINUS_SRC_ALPHA);
  // The "both" factors set the destination too and win over it.
  if (s.srcBlend == kBlendBothSrcAlpha) {
    src = GL_SRC_ALPHA;
    dst = GL_ONE_MINUS_SRC_ALPHA;
  } else if (s.srcBlend == kBlendBothInvSrcAlpha) {
    src = GL_ONE_MINUS_SRC_ALPHA;
    dst = GL_SRC_ALPHA;
  }
  glBlendFunc(src, dst);
}

void Rgb(uint32_t argb, float out[3]) {
  out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
}

void ApplyState(const GlRenderState& s) {
  Device& d = D();
  glEnable(GL_BLEND);
  ApplyBlend(s);
  if (s.cullCounterClockwise) {
    // Rows are stored top-down, which mirrors the winding GL sees: what turns
    // counter-clockwise on the screen is clockwise to GL, its back face.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  if (s.depthTest && d.hasDepth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  const GLint filter = s.linearFilter ? GL_LINEAR : GL_NEAREST;
  glSamplerParameteri(d.sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(d.sampler, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = s.wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glSamplerParameteri(d.sampler, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(d.sampler, GL_TEXTURE_WRAP_T, wrap);
  glUniform1i(d.u.modulate, s.modulate ? 1 : 0);
  glUniform1i(d.u.flat, s.flatShading ? 1 : 0);
  glUniform1i(d.u.alphaTest, s.alphaTest ? 1 : 0);
  glUniform1i(d.u.lighting, s.lighting ? 1 : 0);
  float c[3];
  Rgb(s.ambient, c);
  glUniform3fv(d.u.ambient, 1, c);
  glUniform1i(d.u.fog, s.fog ? 1 : 0);
  Rgb(s.fogColor, c);
  glUniform3fv(d.u.fogColor, 1, c);
  glUniform2f(d.u.fogRange, s.fogStart, s.fogEnd);
}

// Device conventions to GL: z from 0..1 to -1..1, rows flipped so that the region's
// top row is row 0 of the back buffer, and half a pixel to the right and down so
// that whole coordinates fall on pixel centres as they do on the device.
glm::mat4 DeviceToGl(int w, int h) {
  glm::mat4 m(1.0f);
  m[1][1] = -1.0f;
  m[2][2] = 2.0f;
  m[3][0] = w > 0 ? 1.0f / static_cast<float>(w) : 0.0f;
  m[3][1] = h > 0 ? 1.0f / static_cast<float>(h) : 0.0f;
  m[3][2] = -1.0f;
  return m;
}

void UploadTransforms() {
  Device& d = D();
  const glm::mat4 worldView = d.view * d.world;
  const glm::mat4 projection = DeviceToGl(d.viewport.w, d.viewport.h) * d.projection;
  glUniformMatrix4fv(d.u.worldView, 1, GL_FALSE, glm::value_ptr(worldView));
  glUniformMatrix4fv(d.u.projection, 1, GL_FALSE, glm::value_ptr(projection));
  d.transformsDirty = false;
}

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool BuildProgram() {
  Device& d = D();
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  d.program = glCreateProgram();
  glAttachShader(d.program, vs);
  glAttachShader(d.program, fs);
  glLinkProgram(d.program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(d.program, GL_LINK_STATUS, &ok);
  if (!ok) return false;
  Uniforms& u = d.u;
  u.worldView = glGetUniformLocation(d.program, "uWorldView");
  u.projection = glGetUniformLocation(d.program, "uProjection");
  u.texture = glGetUniformLocation(d.program, "uTexture");
  u.textured = glGetUniformLocation(d.program, "uTextured");
  u.modulate = glGetUniformLocation(d.program, "uModulate");
  u.flat = glGetUniformLocation(d.program, "uFlat");
  u.alphaTest = glGetUniformLocation(d.program, "uAlphaTest");
  u.lighting = glGetUniformLocation(d.program, "uLighting");
  u.ambient = glGetUniformLocation(d.program, "uAmbient");
  u.fog = glGetUniformLocation(d.program, "uFog");
  u.fogColor = glGetUniformLocation(d.program, "uFogColor");
  u.fogRange = glGetUniformLocation(d.program, "uFogRange");
  glUseProgram(d.program);
  glUniform1i(u.texture, 0);
  return true;
}

void BuildVertexArray() {
  Device& d = D();
  glGenVertexArrays(1, &d.vao);
  glBindVertexArray(d.vao);
  glGenBuffers(1, &d.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  const GLsizei stride = sizeof(TexturedVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TexturedVertex, x)));
  glEnableVertexAttribArray(1);
  // 0xAARRGGBB in little-endian memory is B, G, R, A: GL's BGRA order.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(TexturedVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TexturedVertex, u)));
}

bool BuildBackBuffer(int w, int h, bool depth) {
  Device& d = D();
  if (d.fbo) {
    glDeleteFramebuffers(1, &d.fbo);
    glDeleteRenderbuffers(1, &d.colorBuffer);
    if (d.depthBuffer) glDeleteRenderbuffers(1, &d.depthBuffer);
    d.fbo = d.colorBuffer = d.depthBuffer = 0;
  }
  w = std::max(1, w);
  h = std::max(1, h);
  glGenFramebuffers(1, &d.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  glGenRenderbuffers(1, &d.colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, d.colorBuffer);
  // No alpha channel, like the desktop format of the window: destination alpha reads 1.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.colorBuffer);
  if (depth) {
    glGenRenderbuffers(1, &d.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, d.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.depthBuffer);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  d.backWidth = w;
  d.backHeight = h;
  d.hasDepth = depth;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
  return true;
}

GLenum ModeOf(Batch b) {
  switch (b) {
    case Batch::Points: return GL_POINTS;
    case Batch::Lines: return GL_LINES;
    default: return GL_TRIANGLES;
  }
}

// Makes the open batch accept the next primitive: same class, same texture.
inline TexturedVertex* Reserve(Batch kind, size_t count) {
  Device& d = D();
  if (d.batch != kind || d.batchTexture != d.boundTexture) {
    GlFlush();
    d.batch = kind;
    d.batchTexture = d.boundTexture;
  }
  const size_t at = d.vertices.size();
  d.vertices.resize(at + count);
  return d.vertices.data() + at;
}

}  // namespace

bool GlOpen(SDL_Window* window, int backWidth, int backHeight, bool depthBuffer, const char** error) {
  Device& d = D();
  if (d.context) GlClose();
  d.window = window;
  d.context = SDL_GL_CreateContext(window);
  if (!d.context) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window, d.context);
  if (epoxy_gl_version() < 33 || !BuildProgram()) {
    if (error) *error = "OpenGL 3.3 core is not available";
    GlClose();
    return false;
  }
  BuildVertexArray();
  glGenSamplers(1, &d.sampler);
  glBindSampler(0, d.sampler);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d.maxTextureSize);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (!BuildBackBuffer(backWidth, backHeight, depthBuffer)) {
    if (error) *error = "the back buffer could not be created";
    GlClose();
    return false;
  }
  d.vertices.reserve(6 * 4096);
  d.viewport = {0, 0, backWidth, backHeight};
  glViewport(0, 0, backWidth, backHeight);
  ApplyState(d.state);
  d.transformsDirty = true;
  d.boundTexture = 0;
  d.batch = Batch::None;
  return true;
}

void GlClose() {
  Device& d = D();
  if (!d.context) return;
  d.vertices.clear();
  d.batch = Batch::None;
  if (d.fbo) glDeleteFramebuffers(1, &d.fbo);
  if (d.colorBuffer) glDeleteRenderbuffers(1, &d.colorBuffer);
  if (d.depthBuffer) glDeleteRenderbuffers(1, &d.depthBuffer);
  if (d.sampler) glDeleteSamplers(1, &d.sampler);
  if (d.vbo) glDeleteBuffers(1, &d.vbo);
  if (d.vao) glDeleteVertexArrays(1, &d.vao);
  if (d.program) glDeleteProgram(d.program);
  SDL_GL_DeleteContext(d.context);
  const GlRenderState keep = d.state;
  d = Device{};
  d.state = keep;
}

bool GlIsOpen() { return D().context != nullptr; }

bool GlResizeBackBuffer(int backWidth, int backHeight, bool depthBuffer) {
  if (!GlIsOpen()) return false;
  GlFlush();
  const bool ok = BuildBackBuffer(backWidth, backHeight, depthBuffer);
  ApplyState(D().state);
  return ok;
}

int GlBackWidth() { return D().backWidth; }
int GlBackHeight() { return D().backHeight; }
int GlMaxTextureSize() { return D().maxTextureSize; }

void GlSetViewport(int x, int y, int w, int h) {
  Device& d = D();
  if (!d.context) return;
  if (d.viewport.x == x && d.viewport.y == y && d.viewport.w == w && d.viewport.h == h) return;
  GlFlush();
  d.viewport = {x, y, w, h};
  glViewport(x, y, w, h);
  d.transformsDirty = true;  // the half-pixel shift depends on the viewport size
}

GlRect GlViewport() { return D().viewport; }

void GlSetTransforms(const glm::mat4& world, const glm::mat4& view, const glm::mat4& projection) {
  Device& d = D();
  if (d.world == world && d.view == view && d.projection == projection) return;
  GlFlush();
  d.world = world;
  d.view = view;
  d.projection = projection;
  d.transformsDirty = true;
}

void GlSetRenderState(const GlRenderState& state) {
  Device& d = D();
  if (d.state == state) return;
  GlFlush();
  d.state = state;
  if (d.context) ApplyState(state);
}

const GlRenderState& GlCurrentRenderState() { return D().state; }

uint32_t GlCreateTexture(int width, int height) {
  if (!GlIsOpen()) return 0;
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &t);
    t = 0;
  }
  glBindTexture(GL_TEXTURE_2D, D().boundTexture);
  return t;
}

void GlUploadTexture(uint32_t texture, int x, int y, int width, int height, const uint32_t* pixels) {
  if (!GlIsOpen() || !texture) return;
  GlFlush();
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  glBindTexture(GL_TEXTURE_2D, D().boundTexture);
}

void GlDeleteTexture(uint32_t texture) {
  Device& d = D();
  if (!d.context || !texture) return;
  if (d.batchTexture == texture) GlFlush();
  if (d.boundTexture == texture) d.boundTexture = 0;
  GLuint t = texture;
  glDeleteTextures(1, &t);
}

void GlPreloadTexture(uint32_t /*texture*/) {
  // GL keeps textures resident on its own; there is nothing to move.
}

void GlBindTexture(uint32_t texture) {
  Device& d = D();
  if (d.boundTexture == texture) return;
  d.boundTexture = texture;
  // The batch notices the change at the next primitive; binding happens at flush.
}

void GlDraw(PrimitiveKind kind, const TexturedVertex* v, int n) {
  if (!GlIsOpen() || n <= 0) return;
  switch (kind) {
    case PrimitiveKind::PointList: {
      std::memcpy(Reserve(Batch::Points, n), v, n * sizeof *v);
      break;
    }
    case PrimitiveKind::LineList: {
      const int lines = n / 2;
      if (lines <= 0) break;
      TexturedVertex* out = Reserve(Batch::Lines, 2 * lines);
      for (int i = 0; i < lines; ++i) AppendLine(out, v[2 * i], v[2 * i + 1]);
      break;
    }
    case PrimitiveKind::LineStrip: {
      if (n < 2) break;
      TexturedVertex* out = Reserve(Batch::Lines, 2 * (n - 1));
      for (int i = 0; i + 1 < n; ++i) AppendLine(out, v[i], v[i + 1]);
      break;
    }
    case PrimitiveKind::TriangleList: {
      const int tris = n / 3;
      if (tris > 0) std::memcpy(Reserve(Batch::Triangles, 3 * tris), v, 3 * tris * sizeof *v);
      break;
    }
    case PrimitiveKind::TriangleStrip: {
      if (n < 3) break;
      TexturedVertex* out = Reserve(Batch::Triangles, 3 * (n - 2));
      for (int i = 0; i + 2 < n; ++i) {
        // Every other triangle of a strip is reversed to keep one winding.
        if (i % 2 == 0) {
          *out++ = v[i];
          *out++ = v[i + 1];
        } else {
          *out++ = v[i + 1];
          *out++ = v[i];
        }
        *out++ = v[i + 2];
      }
      break;
    }
    case PrimitiveKind::TriangleFan: {
      if (n < 3) break;
      TexturedVertex* out = Reserve(Batch::Triangles, 3 * (n - 2));
      for (int i = 1; i + 1 < n; ++i) {
        *out++ = v[0];
        *out++ = v[i];
        *out++ = v[i + 1];
      }
      break;
    }
  }
}

void GlDrawQuad(const TexturedVertex* c) {
  if (!GlIsOpen()) return;
  TexturedVertex* out = Reserve(Batch::Triangles, 6);
  out[0] = c[0];
  out[1] = c[1];
  out[2] = c[2];
  out[3] = c[0];
  out[4] = c[2];
  out[5] = c[3];
}

void GlClear(bool color, uint32_t argb, bool depth, float z) {
  Device& d = D();
  if (!d.context) return;
  GlFlush();
  GLbitfield mask = 0;
  if (color) {
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth && d.hasDepth) {
    glClearDepth(z);
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (!mask) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(d.viewport.x, d.viewport.y, d.viewport.w, d.viewport.h);
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
}

void GlFlush() {
  Device& d = D();
  if (d.vertices.empty() || !d.context) {
    d.vertices.clear();
    return;
  }
  if (d.transformsDirty) UploadTransforms();
  glBindTexture(GL_TEXTURE_2D, d.batchTexture);
  glUniform1i(d.u.textured, d.batchTexture ? 1 : 0);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(TexturedVertex)),
               d.vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(ModeOf(d.batch), 0, static_cast<GLsizei>(d.vertices.size()));
  ++d.drawCalls;
  d.vertices.clear();
}

bool GlReadPixels(int x, int y, int w, int h, uint32_t* out) {
  Device& d = D();
  if (!d.context || w <= 0 || h <= 0) return false;
  GlFlush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  glReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  return glGetError() == GL_NO_ERROR;
}

void GlCompose(int clientWidth, int clientHeight, GlRect region, GlRect dest, uint32_t windowArgb, bool linear) {
  Device& d = D();
  if (!d.context) return;
  GlFlush();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, clientWidth, clientHeight);
  glClearColor(static_cast<float>((windowArgb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((windowArgb >> 8) & 0xFF) / 255.0f, static_cast<float>(windowArgb & 0xFF) / 255.0f,
               1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  // The window's rows run bottom-up, the back buffer's top-down: flip while stretching.
  glBlitFramebuffer(region.x, region.y, region.x + region.w, region.y + region.h, dest.x, clientHeight - dest.y,
                    dest.x + dest.w, clientHeight - dest.y - dest.h, GL_COLOR_BUFFER_BIT,
                    linear ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  glViewport(d.viewport.x, d.viewport.y, d.viewport.w, d.viewport.h);
}

bool GlSwap(bool vsync) {
  Device& d = D();
  if (!d.context) return false;
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  SDL_GL_SwapWindow(d.window);
  return true;
}

bool GlComposeToPixels(int clientWidth, int clientHeight, GlRect region, GlRect dest, uint32_t windowArgb,
                       bool linear, uint32_t* out) {
  Device& d = D();
  if (!d.context || clientWidth <= 0 || clientHeight <= 0) return false;
  GlFlush();
  GLuint fbo = 0, rb = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, clientWidth, clientHeight);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  glViewport(0, 0, clientWidth, clientHeight);
  glClearColor(static_cast<float>((windowArgb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((windowArgb >> 8) & 0xFF) / 255.0f, static_cast<float>(windowArgb & 0xFF) / 255.0f,
               1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  // Kept top-down like the back buffer, so no flip here.
  glBlitFramebuffer(region.x, region.y, region.x + region.w, region.y + region.h, dest.x, dest.y, dest.x + dest.w,
                    dest.y + dest.h, GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glReadPixels(0, 0, clientWidth, clientHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  const bool ok = glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &rb);
  glViewport(d.viewport.x, d.viewport.y, d.viewport.w, d.viewport.h);
  return ok;
}

int64_t GlDrawCallCount() { return D().drawCalls; }
void GlResetDrawCallCount() { D().drawCalls = 0; }

}  // namespace hearth
