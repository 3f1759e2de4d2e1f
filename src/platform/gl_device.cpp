#include "platform/gl_device.h"
#include "platform/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace hearth {

namespace {

// One shader source for the fixed-function pipeline the games rely on (stage 0
// modulate or select texture, alpha test, flat shading, linear fog), compiled into a
// program per combination actually used, so that no pixel pays for a branch on a
// setting that is off. Colour interpolation is left out too when every vertex of a
// batch is opaque white, which is how plain sprites are drawn.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uWorldView;
uniform mat4 uProjection;
#ifdef COLORED
COLOR_QUALIFIER out vec4 vColor;
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
#ifdef FOG
out float vEyeZ;
#endif
void main() {
  vec4 eye = uWorldView * vec4(aPos, 1.0);
  gl_Position = uProjection * eye;
#ifdef COLORED
  vColor = aColor;
#endif
#ifdef TEXTURED
  vUV = aUV;
#endif
#ifdef FOG
  vEyeZ = eye.z;
#endif
}
)";

constexpr const char* kFragmentShader = R"(
#ifdef COLORED
COLOR_QUALIFIER in vec4 vColor;
#endif
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif
#ifdef FOG
in float vEyeZ;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
#ifdef LIGHTING
uniform vec3 uAmbient;
#endif
out vec4 fragColor;
void main() {
#ifdef COLORED
  vec4 c = vColor;
#else
  vec4 c = vec4(1.0);
#endif
#ifdef LIGHTING
  c.rgb = uAmbient;
#endif
#ifdef TEXTURED
#ifdef MODULATE
  c = texture(uTexture, vUV) * c;
#else
  c = texture(uTexture, vUV);
#endif
#endif
#ifdef ALPHA_TEST
  if (c.a <= 0.0) discard;
#endif
#ifdef FOG
  float span = uFogRange.y - uFogRange.x;
  float f = span != 0.0 ? clamp((uFogRange.y - vEyeZ) / span, 0.0, 1.0) : 1.0;
  c.rgb = mix(uFogColor, c.rgb, f);
#endif
  fragColor = c;
}
)";

enum VariantBit : unsigned {
  kTextured = 1,
  kModulate = 2,
  kFlat = 4,
  kAlphaTest = 8,
  kLighting = 16,
  kFog = 32,
  kColored = 64,
  kVariantCount = 128,
};

struct Program {
  GLuint id = 0;
  bool failed = false;
  GLint worldView = -1, projection = -1, ambient = -1, fogColor = -1, fogRange = -1;
  uint64_t transformVersion = 0, stateVersion = 0;  // what was last uploaded
};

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


// The open batch's vertices. Space is handed out without being cleared first: every
// vertex handed out is written by the caller.
class VertexStore {
 public:
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  TexturedVertex* data() { return data_.get(); }
  void clear() { size_ = 0; }
  TexturedVertex* Grow(size_t count) {
    if (size_ + count > capacity_) {
      const size_t capacity = std::max({capacity_ * 2, size_ + count, size_t{6 * 4096}});
      std::unique_ptr<TexturedVertex[]> bigger(new TexturedVertex[capacity]);
      if (size_) std::memcpy(bigger.get(), data_.get(), size_ * sizeof(TexturedVertex));
      data_ = std::move(bigger);
      capacity_ = capacity;
    }
    TexturedVertex* at = data_.get() + size_;
    size_ += count;
    return at;
  }

 private:
  std::unique_ptr<TexturedVertex[]> data_;
  size_t size_ = 0, capacity_ = 0;
};

struct Device {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Program programs[kVariantCount];
  GLuint currentProgram = 0;
  uint64_t transformVersion = 1, stateVersion = 1;
  GLuint vao = 0, vbo = 0, ibo = 0, sampler = 0;
  size_t indexedQuads = 0;  // how many quads the index buffer describes
  GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
  GLuint target = 0;  // the framebuffer drawn into when it is not the back buffer
  int backWidth = 0, backHeight = 0;
  bool hasDepth = false;
  int maxTextureSize = 2048;
  GlRenderState state;
  GlRect viewport;
  glm::mat4 world{1.0f}, view{1.0f}, projection{1.0f};
  uint32_t boundTexture = 0;
  Batch batch = Batch::None;
  uint32_t batchTexture = 0;
  bool batchAllWhite = true;
  // While a triangle batch holds nothing but quads, each is kept as its 4 corners and
  // drawn through the shared quad indices: a third less to write and upload.
  bool batchQuads = false;
  int swapInterval = -1;
  VertexStore vertices;
  int64_t drawCalls = 0;
};

Device& D() {
  static Device d;
  return d;
}

GLuint DrawFramebuffer() { return D().target ? D().target : D().fbo; }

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
  ++d.stateVersion;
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

void UploadUniforms(Program& p) {
  Device& d = D();
  if (p.transformVersion != d.transformVersion) {
    const glm::mat4 worldView = d.view * d.world;
    const glm::mat4 projection = DeviceToGl(d.viewport.w, d.viewport.h) * d.projection;
    glUniformMatrix4fv(p.worldView, 1, GL_FALSE, glm::value_ptr(worldView));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
    p.transformVersion = d.transformVersion;
  }
  if (p.stateVersion != d.stateVersion) {
    const GlRenderState& s = d.state;
    float c[3];
    if (p.ambient >= 0) {
      Rgb(s.ambient, c);
      glUniform3fv(p.ambient, 1, c);
    }
    if (p.fogColor >= 0) {
      Rgb(s.fogColor, c);
      glUniform3fv(p.fogColor, 1, c);
      glUniform2f(p.fogRange, s.fogStart, s.fogEnd);
    }
    p.stateVersion = d.stateVersion;
  }
}

std::string Defines(unsigned key) {
  std::string h = "#version 330 core\n";
  if (key & kTextured) h += "#define TEXTURED\n";
  if (key & kModulate) h += "#define MODULATE\n";
  if (key & kAlphaTest) h += "#define ALPHA_TEST\n";
  if (key & kLighting) h += "#define LIGHTING\n";
  if (key & kFog) h += "#define FOG\n";
  if (key & kColored) h += "#define COLORED\n";
  h += (key & kFlat) ? "#define COLOR_QUALIFIER flat\n" : "#define COLOR_QUALIFIER\n";
  return h;
}

// The program for a variant, built on first use; nullptr when it cannot be built.
Program* ProgramFor(unsigned key) {
  Program& p = D().programs[key];
  if (p.id || p.failed) return p.id ? &p : nullptr;
  const GLuint id = BuildShaderProgram(Defines(key), kVertexShader, kFragmentShader);
  if (!id) {
    p.failed = true;
    return nullptr;
  }
  p.id = id;
  p.worldView = glGetUniformLocation(id, "uWorldView");
  p.projection = glGetUniformLocation(id, "uProjection");
  p.ambient = glGetUniformLocation(id, "uAmbient");
  p.fogColor = glGetUniformLocation(id, "uFogColor");
  p.fogRange = glGetUniformLocation(id, "uFogRange");
  glUseProgram(id);
  D().currentProgram = id;
  if (GLint t = glGetUniformLocation(id, "uTexture"); t >= 0) glUniform1i(t, 0);
  return &p;
}

unsigned VariantFor(const GlRenderState& s, bool textured, bool allWhite) {
  unsigned key = 0;
  if (textured) key |= kTextured | (s.modulate ? unsigned{kModulate} : 0u);
  if (s.flatShading) key |= kFlat;
  if (s.alphaTest) key |= kAlphaTest;
  if (s.lighting) key |= kLighting;
  if (s.fog) key |= kFog;
  // White opaque vertices change nothing, and neither do any when the texture alone counts.
  const bool colourUnused = (textured && !s.modulate) || (allWhite && !s.lighting);
  if (!colourUnused) key |= kColored;
  return key;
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
  glGenBuffers(1, &d.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  d.indexedQuads = 0;
}

// Makes the index buffer describe at least `quads` quads, each as the triangles
// (0, 1, 2) and (0, 2, 3) of its corners, as GlDrawQuad would have listed them.
void EnsureQuadIndices(size_t quads) {
  Device& d = D();
  if (quads <= d.indexedQuads) return;
  const size_t n = std::max(quads, std::max(d.indexedQuads * 2, size_t{4096}));
  std::vector<uint32_t> indices(n * 6);
  for (size_t q = 0; q < n; ++q) {
    const auto b = static_cast<uint32_t>(q * 4);
    uint32_t* i = &indices[q * 6];
    i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  d.indexedQuads = n;
}

// Turns the open batch's quads (4 corners each) into plain triangles (6 vertices each),
// in place from the back, so that other triangles can join the batch.
void ExpandQuads() {
  Device& d = D();
  d.batchQuads = false;
  const size_t quads = d.vertices.size() / 4;
  if (quads == 0) return;
  d.vertices.Grow(quads * 2);
  TexturedVertex* v = d.vertices.data();
  for (size_t q = quads; q-- > 0;) {
    const TexturedVertex c0 = v[q * 4], c1 = v[q * 4 + 1], c2 = v[q * 4 + 2], c3 = v[q * 4 + 3];
    TexturedVertex* out = v + q * 6;
    out[0] = c0, out[1] = c1, out[2] = c2, out[3] = c0, out[4] = c2, out[5] = c3;
  }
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
  if (d.target) glBindFramebuffer(GL_FRAMEBUFFER, d.target);
  return true;
}

GLenum ModeOf(Batch b) {
  switch (b) {
    case Batch::Points: return GL_POINTS;
    case Batch::Lines: return GL_LINES;
    default: return GL_TRIANGLES;
  }
}

// Fills the bound draw framebuffer (the window, clientWidth x clientHeight) with the
// window colour where the region's picture will not land; when the picture covers the
// whole window there is nothing to fill. Clears ignore the viewport.
void ClearWindowAround(int clientWidth, int clientHeight, GlRect region, GlRect dest, uint32_t windowArgb) {
  const Device& d = D();
  const bool regionInside = region.x >= 0 && region.y >= 0 && region.w > 0 && region.h > 0 &&
                            region.x + region.w <= d.backWidth && region.y + region.h <= d.backHeight;
  const bool coversWindow = dest.w > 0 && dest.h > 0 && dest.x <= 0 && dest.y <= 0 &&
                            dest.x + dest.w >= clientWidth && dest.y + dest.h >= clientHeight;
  if (regionInside && coversWindow) return;
  glClearColor(static_cast<float>((windowArgb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((windowArgb >> 8) & 0xFF) / 255.0f, static_cast<float>(windowArgb & 0xFF) / 255.0f,
               1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void (*g_queuedDrawFlush)() = nullptr;

inline void FlushQueuedDraws() {
  if (g_queuedDrawFlush) g_queuedDrawFlush();
}

// Makes the open batch accept the next primitive: same class, same texture. A quad
// asks with quad set and gets room for 4 corners while the batch holds only quads,
// else for its 2 triangles.
inline TexturedVertex* Reserve(Batch kind, size_t count, bool quad = false) {
  FlushQueuedDraws();
  Device& d = D();
  if (d.batch != kind || d.batchTexture != d.boundTexture) {
    GlFlush();
    d.batch = kind;
    d.batchTexture = d.boundTexture;
  }
  if (d.vertices.empty()) {
    d.batchAllWhite = true;
    d.batchQuads = quad;
  } else if (d.batchQuads && !quad) {
    ExpandQuads();
  }
  if (quad && d.batchQuads) count = 4;
  return d.vertices.Grow(count);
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
  if (epoxy_gl_version() < 33 || !ProgramFor(kTextured | kModulate | kColored)) {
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
  d.viewport = {0, 0, backWidth, backHeight};
  glViewport(0, 0, backWidth, backHeight);
  ApplyState(d.state);
  ++d.transformVersion;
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
  if (d.ibo) glDeleteBuffers(1, &d.ibo);
  if (d.vao) glDeleteVertexArrays(1, &d.vao);
  for (Program& p : d.programs)
    if (p.id) glDeleteProgram(p.id);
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
  ++d.transformVersion;  // the half-pixel shift depends on the viewport size
}

GlRect GlViewport() { return D().viewport; }

void GlSetTransforms(const glm::mat4& world, const glm::mat4& view, const glm::mat4& projection) {
  Device& d = D();
  if (d.world == world && d.view == view && d.projection == projection) return;
  GlFlush();
  d.world = world;
  d.view = view;
  d.projection = projection;
  ++d.transformVersion;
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
  FlushQueuedDraws();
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
  uint32_t all = 0xFFFFFFFFu;
  for (int i = 0; i < n; ++i) all &= v[i].color;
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
  if (all != 0xFFFFFFFFu) D().batchAllWhite = false;
}

void GlDrawQuad(const TexturedVertex* c) {
  if (!GlIsOpen()) return;
  TexturedVertex* out = Reserve(Batch::Triangles, 6, true);
  if (D().batchQuads) {
    std::memcpy(out, c, 4 * sizeof *c);
  } else {
    out[0] = c[0];
    out[1] = c[1];
    out[2] = c[2];
    out[3] = c[0];
    out[4] = c[2];
    out[5] = c[3];
  }
  if ((c[0].color & c[1].color & c[2].color & c[3].color) != 0xFFFFFFFFu) D().batchAllWhite = false;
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
  FlushQueuedDraws();
  Device& d = D();
  if (d.vertices.empty() || !d.context) {
    d.vertices.clear();
    return;
  }
  Program* p = ProgramFor(VariantFor(d.state, d.batchTexture != 0, d.batchAllWhite));
  if (!p) {
    d.vertices.clear();
    return;
  }
  if (d.currentProgram != p->id) {
    glUseProgram(p->id);
    d.currentProgram = p->id;
  }
  UploadUniforms(*p);
  glBindTexture(GL_TEXTURE_2D, d.batchTexture);
  // A fresh store each time: the driver need not wait for the previous draw to finish
  // reading the old one.
  const auto bytes = static_cast<GLsizeiptr>(d.vertices.size() * sizeof(TexturedVertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, d.vertices.data());
  if (d.batch == Batch::Triangles && d.batchQuads) {
    const size_t quads = d.vertices.size() / 4;
    EnsureQuadIndices(quads);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  } else {
    glDrawArrays(ModeOf(d.batch), 0, static_cast<GLsizei>(d.vertices.size()));
  }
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
  // Neither the clear nor the blit looks at the viewport, which stays as drawing needs it.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  ClearWindowAround(clientWidth, clientHeight, region, dest, windowArgb);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  // The window's rows run bottom-up, the back buffer's top-down: flip while stretching.
  glBlitFramebuffer(region.x, region.y, region.x + region.w, region.y + region.h, dest.x, clientHeight - dest.y,
                    dest.x + dest.w, clientHeight - dest.y - dest.h, GL_COLOR_BUFFER_BIT,
                    linear ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}

bool GlSwap(bool vsync) {
  Device& d = D();
  if (!d.context) return false;
  if (d.swapInterval != (vsync ? 1 : 0)) {
    d.swapInterval = vsync ? 1 : 0;
    SDL_GL_SetSwapInterval(d.swapInterval);
  }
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
  ClearWindowAround(clientWidth, clientHeight, region, dest, windowArgb);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  // Kept top-down like the back buffer, so no flip here.
  glBlitFramebuffer(region.x, region.y, region.x + region.w, region.y + region.h, dest.x, dest.y, dest.x + dest.w,
                    dest.y + dest.h, GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glReadPixels(0, 0, clientWidth, clientHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  const bool ok = glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &rb);
  return ok;
}

uint32_t GlCreateRenderTarget(uint32_t texture) {
  Device& d = D();
  if (!d.context || !texture) return 0;
  GlFlush();
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // A new texture's memory holds whatever was there before: start transparent black.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
  if (!complete) {
    glDeleteFramebuffers(1, &fbo);
    return 0;
  }
  return fbo;
}

void GlDeleteRenderTarget(uint32_t target) {
  Device& d = D();
  if (!d.context || !target) return;
  if (d.target == target) GlSetRenderTarget(0);
  GLuint fbo = target;
  glDeleteFramebuffers(1, &fbo);
}

void GlSetRenderTarget(uint32_t target) {
  Device& d = D();
  if (!d.context || d.target == target) return;
  GlFlush();
  d.target = target;
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}

uint32_t GlRenderTarget() { return D().target; }

bool GlReadTargetPixels(uint32_t target, int x, int y, int w, int h, uint32_t* out) {
  Device& d = D();
  if (!d.context || !target || w <= 0 || h <= 0) return false;
  GlFlush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
  glReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, DrawFramebuffer());
  return glGetError() == GL_NO_ERROR;
}

void GlCopyTargetRect(uint32_t source, int sx, int sy, int w, int h, uint32_t dest, int dx, int dy) {
  Device& d = D();
  if (!d.context || !source || !dest || w <= 0 || h <= 0) return;
  GlFlush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest);
  // Same size and nearest filtering: an exact copy, alpha included, never blended.
  glBlitFramebuffer(sx, sy, sx + w, sy + h, dx, dy, dx + w, dy + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}

int64_t GlDrawCallCount() { return D().drawCalls; }
void GlResetDrawCallCount() { D().drawCalls = 0; }

void GlCurrentTransforms(glm::mat4* world, glm::mat4* view, glm::mat4* clipProjection) {
  const Device& d = D();
  *world = d.world;
  *view = d.view;
  *clipProjection = DeviceToGl(d.viewport.w, d.viewport.h) * d.projection;
}

uint32_t GlBoundTexture() { return D().boundTexture; }

void GlSetQueuedDrawFlush(void (*flush)()) { g_queuedDrawFlush = flush; }

void GlRestoreBindings() {
  Device& d = D();
  if (!d.context) return;
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glUseProgram(0);
  d.currentProgram = 0;
}

}  // namespace hearth
