// 2,000 sprites a frame, headless: drawn onto the screen directly, and drawn into a
// surface that is then drawn onto the screen (the target switched twice a frame).
// The second's time over the first's is the cost of going through a surface.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <vector>

#include "base/runner_state.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/surface.h"
#include "graphics/texture.h"
#include "graphics/textured_quads.h"
#include "graphics/window.h"
#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/assemble.h"
#include "bench_device.h"

namespace {

// The number of sprites drawn each frame.
constexpr int kSprites = 2000;
constexpr int kSide = 16;
constexpr int kWidth = 640, kHeight = 480;

using Placement = BenchPoint<double>;

// Computed once and shared, so both benchmarks draw the same positions.
const std::vector<Placement>& Placements() {
  static const std::vector<Placement> p = ScatteredSquares<double>(kSprites, kSide, kWidth, kHeight);
  return p;
}

// A 16 x 16 texture whose pixels with (x + y) % 5 == 0 are fully transparent, for example (0, 0)
// and (1, 4); the rest are opaque.
int SpriteTexture() {
  std::vector<uint32_t> px(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) px[y * kSide + x] = ((x + y) % 5 == 0) ? 0x00000000 : 0xFF80C040;
  return hearth::TextureFromPixels(kSide, kSide, px.data());
}

bool Open() {
  using namespace hearth;
  if (!OpenBenchDevice(kWidth, kHeight)) return false;
  // Interpolation is off in both benchmarks, so this setting does not separate their times.
  SetInterpolation(false);
  return true;
}

void Sprites(int tex) {
  for (const Placement& p : Placements()) hearth::DrawTextureAt(tex, p.x, p.y);
}

void Direct(benchmark::State& state) {
  using namespace hearth;
  if (!Open()) {
    state.SkipWithError("no device");
    return;
  }
  const int tex = SpriteTexture();
  for (auto _ : state) {
    BeginFrame();
    ClearScreen(0);
    Sprites(tex);
    GlFlush();
    // Waits for GL to finish the frame, so real time includes the drawing and not just queuing it.
    glFinish();
  }
  // One item per frame.
  state.SetItemsProcessed(state.iterations());
  FreeTexture(tex);
}
BENCHMARK(Direct)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ThroughSurface(benchmark::State& state) {
  using namespace hearth;
  if (!Open()) {
    state.SkipWithError("no device");
    return;
  }
  const int tex = SpriteTexture();
  // The surface is the size of the screen, so drawing it at (0, 0) covers the whole screen with
  // one quad.
  const int surface = CreateSurface(kWidth, kHeight);
  for (auto _ : state) {
    BeginFrame();
    ClearScreen(0);
    SetSurfaceTarget(surface);
    // Clears the surface to alpha 0 each frame, so only this frame's sprites show through.
    ClearScreenAlpha(0, 0);
    Sprites(tex);
    // The target goes back to the screen before the surface's texture is drawn, which is the
    // second switch of the frame.
    ResetSurfaceTarget();
    DrawTextureAt(SurfaceTexture(surface), 0, 0);
    GlFlush();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations());
  // The surface is freed before the texture drawn into it.
  FreeSurface(surface);
  FreeTexture(tex);
}
BENCHMARK(ThroughSurface)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
