/* The floor of the sprite scene: the least a program can do to put BENCH_N 32 x 32
 * textured quads on a 640 x 480 window every frame. Quads are built on the CPU each
 * frame (as a game's drawing would), uploaded into an orphaned buffer and drawn with
 * one call, and every frame is finished and shown. With BENCH_INDEXED=1 each quad is
 * its 4 corners drawn through a fixed index buffer instead of 6 vertices. Built by bench/frame_bench.sh.
 * Without the glFinish a software driver may never draw a frame whose only use is a
 * window that nothing reads, and the floor would be far too low. */
#include <SDL.h>
#include <epoxy/gl.h>
#include <stdio.h>
#include <stdlib.h>

/* kSide is the quad side in pixels, and kWidth × kHeight is the window size. */
enum { kSide = 32, kWidth = 640, kHeight = 480 };

/* The vertex shader flips y (1 − p.y / size.y × 2), so y = 0 is the top row of the window. */
static const char* kVs =
    "#version 330 core\n"
    "layout(location = 0) in vec2 p; layout(location = 1) in vec2 t;\n"
    "uniform vec2 size; out vec2 uv;\n"
    "void main() { gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0); uv = t; }\n";
static const char* kFs =
    "#version 330 core\n"
    "in vec2 uv; uniform sampler2D tex; out vec4 c;\n"
    "void main() { c = texture(tex, uv); }\n";

static GLuint Compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, NULL);
  glCompileShader(s);
  return s;
}

/* An unset variable reads as 0, so BENCH_N, BENCH_WARMUP, BENCH_FRAMES and BENCH_INDEXED all
   default to 0. */
static int Env(const char* name) {
  const char* v = getenv(name);
  return v ? atoi(v) : 0;
}

int main(void) {
  const int count = Env("BENCH_N"), warmup = Env("BENCH_WARMUP"), frames = Env("BENCH_FRAMES");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  /* Requests a double-buffered 3.3 core context, matching the #version 330 core shaders. */
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  if (!w) return 1;
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) return 1;
  SDL_GL_MakeCurrent(w, ctx);
  /* Interval 0 turns off waiting for vertical sync, so the display does not cap the frame rate. */
  SDL_GL_SetSwapInterval(0);
  /* The renderer name shows which driver, for example a software one, produced the timing. */
  printf("renderer %s\n", (const char*)glGetString(GL_RENDERER));
  GLuint prog = glCreateProgram();
  glAttachShader(prog, Compile(GL_VERTEX_SHADER, kVs));
  glAttachShader(prog, Compile(GL_FRAGMENT_SHADER, kFs));
  glLinkProgram(prog);
  glUseProgram(prog);
  glUniform2f(glGetUniformLocation(prog, "size"), kWidth, kHeight);
  glViewport(0, 0, kWidth, kHeight);
  unsigned int px[kSide * kSide];
  /* Pixels where x + y is a multiple of 5 are transparent (0) and the rest are opaque, so blending
     sees both kinds. */
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) px[y * kSide + x] = ((x + y) % 5 == 0) ? 0u : 0xFF40C080u;
  GLuint tex, vao, vbo;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_BGRA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  /* Vertices are 16 bytes: two position floats, then two texture coordinates starting at byte 8. */
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, NULL);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, (void*)8);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0, 0, 0, 1);

  float* places = malloc(sizeof(float) * 2 * (size_t)count);
  unsigned long long seed = 12345;
  for (int i = 0; i < count; ++i) {
    /* A linear congruential step modulo 2^32 from a fixed seed, so every run places the quads the
       same way. */
    seed = (seed * 1664525ull + 1013904223ull) % 4294967296ull;
    /* Taking the value modulo 640 − 32 = 608 keeps x within 0 to 607, so the whole quad lies
       inside the window. y likewise stays below 448. */
    places[2 * i] = (float)(seed % (kWidth - kSide));
    seed = (seed * 1664525ull + 1013904223ull) % 4294967296ull;
    places[2 * i + 1] = (float)(seed % (kHeight - kSide));
  }
  const int indexed = Env("BENCH_INDEXED");
  const int perQuad = indexed ? 4 : 6;
  if (indexed) {
    GLuint ibo;
    unsigned int* indices = malloc(sizeof(unsigned int) * 6 * (size_t)count);
    for (int i = 0; i < count; ++i) {
      /* Corners b to b + 3 form the triangles (b, b+1, b+2) and (b, b+2, b+3). These match the two
         triangles of the six-vertex form. */
      const unsigned int b = (unsigned int)i * 4, q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      for (int k = 0; k < 6; ++k) indices[6 * i + k] = q[k];
    }
    glGenBuffers(1, &ibo);
    /* It is bound while the vertex array object is bound, so that object records it as the index
       buffer glDrawElements reads. */
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(sizeof(unsigned int) * 6 * (size_t)count), indices,
                 GL_STATIC_DRAW);
    /* glBufferData has already copied the indices, so the client array can be freed. */
    free(indices);
  }
  /* Each vertex takes 16 bytes. With BENCH_N = 20000 that is 20000 × 6 × 16 = 1920000 bytes per
     frame, or 1280000 in indexed mode. */
  const size_t bytes = sizeof(float) * 4 * (size_t)perQuad * (size_t)count;
  float* verts = malloc(bytes);
  Uint64 start = 0;
  /* Frames warmup to warmup + frames are timed, which is frames + 1 frames, the divisor used
     below. With both variables at 0, a single frame runs and is timed. */
  for (int frame = 0; frame <= warmup + frames; ++frame) {
    if (frame == warmup) start = SDL_GetPerformanceCounter();
    SDL_Event e;
    /* The event queue is drained every frame so the window keeps being serviced. */
    while (SDL_PollEvent(&e)) {
    }
    float* v = verts;
    for (int i = 0; i < count; ++i) {
      const float x0 = places[2 * i], y0 = places[2 * i + 1], x1 = x0 + kSide, y1 = y0 + kSide;
      const float q[24] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y0, 0, 0, x1, y1, 1, 1, x0, y1, 0, 1};
      const float c[16] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y1, 0, 1};
      if (indexed) {
        for (int k = 0; k < 16; ++k) *v++ = c[k];
      } else {
        for (int k = 0; k < 24; ++k) *v++ = q[k];
      }
    }
    glClear(GL_COLOR_BUFFER_BIT);
    /* Passing NULL orphans the old storage, so the driver can hand out fresh memory instead of
       making the upload wait for the previous frame's draw. */
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)bytes, NULL, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)bytes, verts);
    if (indexed) {
      /* Indexed mode still draws count × 6 vertices, read through the index buffer over 4 stored
         corners per quad. */
      glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, NULL);
    } else {
      glDrawArrays(GL_TRIANGLES, 0, count * 6);
    }
    glFinish();
    SDL_GL_SwapWindow(w);
  }
  const double ms = (double)(SDL_GetPerformanceCounter() - start) * 1000.0 / (double)SDL_GetPerformanceFrequency();
  printf("ms_per_frame %.4f\n", ms / (frames + 1));
  free(verts);
  free(places);
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
