// 20,000 sprites a frame, headless: through the drawing layer (sprite at, each a
// call of its own) and, as the floor, the same quads from a minimal hand-written GL
// program that builds them and draws them in one batch. Frames per second are the
// items per second of each.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/texture.h"
#include "graphics/textured_quads.h"
#include "graphics/window.h"
#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "base/runner_state.h"
#include "runner/assemble.h"
#include "bench_device.h"

namespace {

// Number of sprites each benchmark draws per frame. Each sprite is a kSide × kSide square placed
// inside the kWidth × kHeight target.
constexpr int kSprites = 20000;
constexpr int kSide = 16;
constexpr int kWidth = 640, kHeight = 480;

using Placement = BenchPoint<float>;

// A static built once, on the first call, so both benchmarks draw exactly the same placements.
const std::vector<Placement>& Placements() {
  static const std::vector<Placement> p = ScatteredSquares<float>(kSprites, kSide, kWidth, kHeight);
  return p;
}

std::vector<uint32_t> SpritePixels() {
  std::vector<uint32_t> px(kSide * kSide);
  // Pixels where x + y is a multiple of 5 stay fully transparent and the rest are opaque, so
  // blending has both kinds of texel to handle.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) px[y * kSide + x] = ((x + y) % 5 == 0) ? 0x00000000 : 0xFF80C040;
  return px;
}

// The floor: its own context, program, texture, framebuffer; quads built on the CPU
// every frame and drawn with one call.
constexpr const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 p; layout(location = 1) in vec2 t;
uniform vec2 size; out vec2 uv;
void main() { gl_Position = vec4(p / size * 2.0 - 1.0, 0.0, 1.0); uv = t; })";
constexpr const char* kFs = R"(#version 330 core
in vec2 uv; uniform sampler2D tex; out vec4 c;
void main() { c = texture(tex, uv); })";

void Floor(benchmark::State& state) {
  // The offscreen video driver lets SDL create the window and GL context without a display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  // A 3.3 core profile matches the #version 330 core shaders above.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  SDL_GL_MakeCurrent(w, ctx);
  auto compile = [](GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  };
  GLuint prog = glCreateProgram();
  glAttachShader(prog, compile(GL_VERTEX_SHADER, kVs));
  glAttachShader(prog, compile(GL_FRAGMENT_SHADER, kFs));
  glLinkProgram(prog);
  glUseProgram(prog);
  // The vertex shader maps pixel coordinates to clip space as p / size × 2 − 1. For example, x =
  // 320 lands at 0 and x = 640 at 1.
  glUniform2f(glGetUniformLocation(prog, "size"), kWidth, kHeight);
  GLuint fbo, rb, tex, vao, vbo;
  // Drawing goes to this framebuffer's RGB8 renderbuffer rather than to the hidden window.
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, kWidth, kHeight);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  glViewport(0, 0, kWidth, kHeight);
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  const auto px = SpritePixels();
  // Each uint32_t is uploaded as BGRA bytes. On a little-endian machine its top byte becomes
  // alpha, so 0xFF80C040 is opaque and 0 is transparent.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  // Each vertex is 16 bytes, four floats: the position at offset 0 and the texture coordinate at
  // offset 8.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Six vertices of four floats per quad: 20000 × 24 = 480000 floats, allocated once outside the
  // timing loop.
  std::vector<float> verts(static_cast<size_t>(kSprites) * 6 * 4);
  for (auto _ : state) {
    float* v = verts.data();
    for (const Placement& p : Placements()) {
      const float x0 = p.x, y0 = p.y, x1 = p.x + kSide, y1 = p.y + kSide;
      // Two triangles per quad, (x0,y0)-(x1,y0)-(x1,y1) and (x0,y0)-(x1,y1)-(x0,y1), with texture
      // coordinates running from 0 to 1 across the square.
      const float q[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1},
                             {x0, y0, 0, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
      for (const auto& c : q)
        for (float f : c) *v++ = f;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    // The whole array is uploaded again every frame because the quads are rebuilt on the CPU each
    // time.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, kSprites * 6);
    // Waiting for the GPU puts the drawing itself inside the iteration. UseRealTime at
    // registration then counts wall time rather than only this thread's CPU time.
    glFinish();
  }
  state.SetItemsProcessed(state.iterations());
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &tex);
  glDeleteRenderbuffers(1, &rb);
  glDeleteFramebuffers(1, &fbo);
  glDeleteProgram(prog);
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawingLayer(benchmark::State& state) {
  using namespace hearth;
  // Without a device, the benchmark is reported as skipped with an error instead of running.
  if (!OpenBenchDevice(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  SetInterpolation(false);
  const auto px = SpritePixels();
  const int tex = TextureFromPixels(kSide, kSide, px.data());
  for (auto _ : state) {
    BeginFrame();
    ClearScreen(0);
    // One call per sprite: this is the path compared with the floor's single batched draw.
    for (const Placement& p : Placements()) DrawTextureAt(tex, p.x + 0.5, p.y + 0.5);
    GlFlush();
    // As in the floor, waiting here makes the frame's drawing part of the timed iteration.
    glFinish();
  }
  state.SetItemsProcessed(state.iterations());
  FreeTexture(tex);
}
BENCHMARK(DrawingLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
