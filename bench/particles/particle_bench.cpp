// 100,000 live particles of three types, updated and drawn every frame headless,
// beside the same number of plain sprites drawn through the drawing layer one call
// each (as the drawing benchmark does). Time per frame is the time per iteration.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "base/runner_state.h"
#include "code/random_generator.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/texture.h"
#include "graphics/textured_quads.h"
#include "graphics/window.h"
#include "particles/particle_drawing.h"
#include "particles/particle_state.h"
#include "particles/particle_systems.h"
#include "particles/particle_types.h"
#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/assemble.h"
#include "bench_device.h"

namespace {

constexpr int kCount = 100000;
constexpr int kSide = 16;
constexpr int kWidth = 640, kHeight = 480;

bool OpenHeadless(benchmark::State& state) {
  using namespace hearth;
  if (!OpenBenchDevice(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return false;
  }
  return true;
}

using Placement = BenchPoint<float>;

std::vector<Placement> Placements() { return ScatteredSquares<float>(kCount, kSide, kWidth, kHeight); }

void PlainSprites(benchmark::State& state) {
  using namespace hearth;
  if (!OpenHeadless(state)) return;
  SetInterpolation(false);
  std::vector<uint32_t> px(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) px[y * kSide + x] = ((x + y) % 5 == 0) ? 0x00000000 : 0xFF80C040;
  const int tex = TextureFromPixels(kSide, kSide, px.data());
  const auto placements = Placements();
  for (auto _ : state) {
    BeginFrame();
    ClearScreen(0);
    for (const Placement& p : placements) DrawTextureAt(tex, p.x + 0.5, p.y + 0.5);
    GlFlush();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  FreeTexture(tex);
}
BENCHMARK(PlainSprites)->Unit(benchmark::kMillisecond)->UseRealTime();

// Three types that keep their particles on the screen for good: one circling, one
// turning in place with a wiggling size, one changing colour and alpha as it ages.
int32_t MakeSystem() {
  using namespace hearth;
  ResetParticles();
  SetRandomSeed(1);
  const int32_t system = NewParticleSystem();
  const int32_t circling = NewParticleType(), turning = NewParticleType(), fading = NewParticleType();
  for (int32_t t : {circling, turning, fading}) {
    SetTypeLife(t, 1e9, 1e9);
    SetTypeSize(t, 0.25, 0.25, 0, 0);
  }
  SetTypeShape(circling, 1);
  SetTypeSpeed(circling, 1, 1, 0, 0);
  SetTypeDirection(circling, 0, 360, 3, 0);
  SetTypeShape(turning, 4);
  SetTypeOrientation(turning, 0, 360, 2, 0, false);
  SetTypeSize(turning, 0.2, 0.3, 0, 0.05);
  SetTypeShape(fading, 8);
  SetTypeColors(fading, 2, 0xFF0000, 0x00FF00, 0x0000FF);
  SetTypeAlpha(fading, 1, 0.5, 0.2);
  const auto placements = Placements();
  const int32_t types[3] = {circling, turning, fading};
  for (int i = 0; i < kCount; ++i)
    CreateParticles(system, placements[static_cast<size_t>(i)].x + 8, placements[static_cast<size_t>(i)].y + 8,
                    types[i % 3], 1);
  return system;
}

// What the main loop and the room do every frame: update, then draw.
void Particles(benchmark::State& state) {
  using namespace hearth;
  if (!OpenHeadless(state)) return;
  const int32_t system = MakeSystem();
  for (auto _ : state) {
    BeginFrame();
    ClearScreen(0);
    UpdateParticleSystem(system);
    DrawParticleSystem(system);
    GlFlush();
    glFinish();
  }
  if (ParticleCount(system) != kCount) state.SkipWithError("particles died");
  state.SetItemsProcessed(state.iterations() * kCount);
  ResetParticles();
}
BENCHMARK(Particles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves apart.
void ParticlesUpdateOnly(benchmark::State& state) {
  using namespace hearth;
  if (!OpenHeadless(state)) return;
  const int32_t system = MakeSystem();
  for (auto _ : state) UpdateParticleSystem(system);
  state.SetItemsProcessed(state.iterations() * kCount);
  ResetParticles();
}
BENCHMARK(ParticlesUpdateOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void ParticlesDrawOnly(benchmark::State& state) {
  using namespace hearth;
  if (!OpenHeadless(state)) return;
  const int32_t system = MakeSystem();
  for (auto _ : state) {
    BeginFrame();
    ClearScreen(0);
    DrawParticleSystem(system);
    GlFlush();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  ResetParticles();
}
BENCHMARK(ParticlesDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
