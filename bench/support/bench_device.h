#pragma once
// What the drawing benchmarks share: the runner assembled on a headless device, and the
// same scattered squares in every run.
#include <cstdint>
#include <vector>

#include "base/runner_state.h"
#include "graphics/device.h"
#include "graphics/window.h"
#include "platform/sdl_window.h"
#include "runner/assemble.h"

// The runner on a headless, unpaced device of width x height (made on the first call);
// false when no device can be made.
inline bool OpenBenchDevice(int width, int height) {
  using namespace hearth;
  Runner().options.headless = true;
  Runner().options.noPace = true;
  BindGameWindow();
  AssembleRunner();
  if (!DeviceExists() && !OpenDevice(width, height, false)) return false;
  SetDeviceRegion(width, height);
  return true;
}

template <class T>
struct BenchPoint {
  T x, y;
};

// The top-left corners of `count` squares of `side` pixels scattered over width x height,
// from a fixed seed.
template <class T>
std::vector<BenchPoint<T>> ScatteredSquares(int count, int side, int width, int height) {
  std::vector<BenchPoint<T>> v;
  v.reserve(static_cast<size_t>(count));
  uint32_t seed = 12345;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const T x = static_cast<T>(seed % static_cast<uint32_t>(width - side));
    seed = seed * 1664525u + 1013904223u;
    const T y = static_cast<T>(seed % static_cast<uint32_t>(height - side));
    v.push_back({x, y});
  }
  return v;
}
