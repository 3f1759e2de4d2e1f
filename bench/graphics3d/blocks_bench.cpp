// 2,000 textured blocks lit by two lights, drawn per frame headless. Blocks is the
// whole frame, with the texture repeat setting off (0: every shape switches it on and
// back, which draws what is queued) and on (1: the blocks share one queue); BlockVertices builds the same vertices (what DrawBlock puts into the
// primitive builder) without drawing, to show the share spent building them.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/runner_state.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/texture.h"
#include "graphics/window.h"
#include "graphics3d/graphics_3d.h"
#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/assemble.h"
#include "bench_device.h"

namespace {

constexpr int kBlocks = 2000;
constexpr int kWidth = 640, kHeight = 480;

struct Place {
  float x, y, z;
};

const std::vector<Place>& Places() {
  static const std::vector<Place> p = [] {
    std::vector<Place> v;
    uint32_t seed = 12345;
    for (int i = 0; i < kBlocks; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float x = static_cast<float>(seed % (kWidth - 20));
      seed = seed * 1664525u + 1013904223u;
      const float y = static_cast<float>(seed % (kHeight - 20));
      seed = seed * 1664525u + 1013904223u;
      v.push_back({x, y, static_cast<float>(seed % 200)});
    }
    return v;
  }();
  return p;
}

bool OpenHeadless() {
  using namespace hearth;
  if (!OpenBenchDevice(kWidth, kHeight)) return false;
  return Start3DMode(true);
}

void Blocks(benchmark::State& state) {
  using namespace hearth;
  if (!OpenHeadless()) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<uint32_t> px(32 * 32);
  for (int i = 0; i < 32 * 32; ++i) px[i] = (i / 32 + i % 32) % 2 ? 0xFFC08040 : 0xFF4080C0;
  const int tex = TextureFromPixels(32, 32, px.data());
  SetLighting(true);
  DefineDirectionalLight(0, 1, 1, 1, 0xFFFFFF);
  DefinePointLight(1, 320, 240, -100, 600, 0x80FF80);
  EnableLight(0, true);
  EnableLight(1, true);
  SetTextureRepeat(state.range(0) != 0);
  for (auto _ : state) {
    BeginFrame();
    ClearScreen(0);
    ClearDepthBuffer();
    SetPerspectiveProjection(0, 0, kWidth, kHeight, 0);
    for (const Place& p : Places()) DrawBlock(p.x, p.y, p.z, p.x + 16, p.y + 16, p.z + 16, tex, 1, 1);
    GlFlush();
    uint32_t pixel = 0;
    GlReadPixels(0, 0, 1, 1, &pixel);  // waits for GL to finish the frame
  }
  state.SetItemsProcessed(state.iterations());
  SetTextureRepeat(false);
  FreeTexture(tex);
}
BENCHMARK(Blocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BlockVertices(benchmark::State& state) {
  using namespace hearth;
  for (auto _ : state) {
    for (const Place& p : Places()) {
      // Six faces of four vertices each, as the block builds them.
      for (int face = 0; face < 6; ++face) {
        Begin3D(6, -1);
        for (int k = 0; k < 4; ++k) AddVertex3D(p.x + k, p.y, p.z + face, 0, 0, -1, 0xFFFFFFFF, k, face);
      }
    }
    benchmark::DoNotOptimize(Graphics3D().Primitive3DVertices.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BlockVertices)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
