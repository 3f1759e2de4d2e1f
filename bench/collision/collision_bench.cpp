// Sprite against sprite tests of two overlapping 64 x 64 precise sprites, next to the
// bounding-box test that precedes them.

#include <benchmark/benchmark.h>

#include <memory>

#include "resources/sprite.h"

namespace hearth {
namespace {

constexpr int kSize = 64;
constexpr uint32_t kKey = 0xFF00FF00u, kOpaque = 0xFFFF0000u;

// A 64 x 64 sprite; opaque(x, y) says which pixels are set. Pixel (0, 63) is the key.
template <class Opaque>
std::unique_ptr<CSprite> MakeSprite(Opaque opaque) {
  RawBitmap picture{kSize, kSize, std::vector<uint32_t>(kSize * kSize, kKey)};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (opaque(x, y) && !(x == 0 && y == kSize - 1)) picture.pixels[y * kSize + x] = kOpaque;
  auto s = std::make_unique<CSprite>();
  s->CreateFromBitmap(picture, true, true, false, false, 0, 0, false);
  s->SetBBoxMode(1);
  return s;
}

BBoxRect Box(int x, int y) { return {x, y, x + kSize - 1, y + kSize - 1}; }

bool BoxesOverlap(const BBoxRect& a, const BBoxRect& b) {
  return a.right + 1 > b.left && b.right + 1 > a.left && a.bottom + 1 > b.top && b.bottom + 1 > a.top;
}

// Two discs that overlap: found within the first rows of the overlap.
void BM_PreciseHit(benchmark::State& state) {
  const auto disc = MakeSprite([](int x, int y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900; });
  int64_t hits = 0;
  for (auto _ : state) {
    const int dx = static_cast<int>(state.iterations() & 15);
    hits += CollideSprites(*disc, {0, 0, 0}, Box(0, 0), *disc, {0, 20 + dx, 10}, Box(20 + dx, 10));
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}

// Complementary checkerboards lying exactly on each other: no common pixel, so the
// whole 64 x 64 overlap is scanned (the worst case).
void BM_PreciseMissFullOverlap(benchmark::State& state) {
  const auto even = MakeSprite([](int x, int y) { return (x + y) % 2 == 0; });
  const auto odd = MakeSprite([](int x, int y) { return (x + y) % 2 == 1; });
  int64_t hits = 0;
  for (auto _ : state) hits += CollideSprites(*even, {0, 0, 0}, Box(0, 0), *odd, {0, 0, 0}, Box(0, 0));
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}

// The same worst case, shifted so that the mask rows are compared across word edges.
void BM_PreciseMissShifted(benchmark::State& state) {
  const auto even = MakeSprite([](int x, int y) { return (x + y) % 2 == 0; });
  const auto odd = MakeSprite([](int x, int y) { return (x + y) % 2 == 0; });
  int64_t hits = 0;
  for (auto _ : state) hits += CollideSprites(*even, {0, 0, 0}, Box(0, 0), *odd, {0, 5, 4}, Box(5, 4));
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}

// Scaled sprites take the per-pixel path (a scale just below 1 keeps the pixels in place).
void BM_PreciseMissScaled(benchmark::State& state) {
  const auto even = MakeSprite([](int x, int y) { return (x + y) % 2 == 0; });
  const auto odd = MakeSprite([](int x, int y) { return (x + y) % 2 == 1; });
  int64_t hits = 0;
  for (auto _ : state) {
    hits += CollideSprites(*even, {0, 0, 0, 0.99999, 1, 0}, Box(0, 0), *odd, {0, 0, 0}, Box(0, 0));
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}

void BM_BoundingBoxOnly(benchmark::State& state) {
  int64_t hits = 0;
  for (auto _ : state) {
    const int dx = static_cast<int>(state.iterations() & 127);
    hits += BoxesOverlap(Box(0, 0), Box(dx, 10));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PreciseHit)->Iterations(1000000);
BENCHMARK(BM_PreciseMissFullOverlap)->Iterations(1000000);
BENCHMARK(BM_PreciseMissShifted)->Iterations(1000000);
BENCHMARK(BM_PreciseMissScaled)->Iterations(10000);
BENCHMARK(BM_BoundingBoxOnly)->Iterations(1000000);

}  // namespace
}  // namespace hearth

BENCHMARK_MAIN();
