// The first call of a library opened on first use goes through the resolver, which loads
// it: integer, floating point, stack and variadic arguments must all arrive intact, from
// threads that make their first calls at once. Each probe function is a library of its own
// (lazy_probe/probe_stubs.S), so each of them is a first call.
#include <gtest/gtest.h>

#include <cstddef>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#ifdef HEARTH_LAZY_PROBE

#include "platform/lazy/lazy_loader.h"

extern "C" {
double hearth_probe_mixed(int a, long b, int c, long d, int e, long f, double x0, double x1, double x2, double x3,
                          double x4, double x5, double x6, double x7, int g, double x8);
float hearth_probe_half(float x);
int hearth_probe_format(char* out, size_t size, const char* format, ...);
}

namespace {
constexpr const char* kMixed[] = {"hearth_probe_mixed"};
constexpr const char* kHalf[] = {"hearth_probe_half"};
constexpr const char* kFormat[] = {"hearth_probe_format"};
}  // namespace
HEARTH_LAZY_LOADER(probe_mixed, HEARTH_LAZY_PROBE, kMixed)
HEARTH_LAZY_LOADER(probe_half, HEARTH_LAZY_PROBE, kHalf)
HEARTH_LAZY_LOADER(probe_format, HEARTH_LAZY_PROBE, kFormat)

namespace hearth {
namespace {

struct Answers {
  double mixed = 0;
  float half = 0;
  std::string formatted;
};

// The calls in an order that starts at `first`, so that threads meet at every resolver.
Answers CallEach(int first) {
  Answers answers;
  for (int i = 0; i < 3; ++i) {
    switch ((first + i) % 3) {
      case 0:
        // Each argument is its place, 1 to 16: the weighted sum is that of the squares.
        answers.mixed = hearth_probe_mixed(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        break;
      case 1:
        answers.half = hearth_probe_half(2.5f);
        break;
      default: {
        char text[64];
        const int length = hearth_probe_format(text, sizeof text, "%d %.2f %s %.1f", 7, 1.25, "and", -3.5);
        answers.formatted.assign(text, length > 0 ? static_cast<size_t>(length) : 0);
      }
    }
  }
  return answers;
}

TEST(LazyStubs, FirstCallsFromManyThreadsArriveIntact) {
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::vector<Answers> answers(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      answers[static_cast<size_t>(i)] = CallEach(i);
    });
  }
  for (auto& thread : threads) thread.join();
  for (const Answers& a : answers) {
    EXPECT_EQ(a.mixed, 1496.0);
    EXPECT_EQ(a.half, 1.25f);
    EXPECT_EQ(a.formatted, "7 1.25 and -3.5");
  }
}

}  // namespace
}  // namespace hearth

#endif
