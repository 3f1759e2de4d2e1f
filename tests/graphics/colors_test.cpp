/*
 * Checks the colour built-ins, called by name through the registry, along with the conversion to
 * device colours. Colours are packed as red + 256·green + 65536·blue, and the parts are read back
 * from the low bytes. Arguments are turned into integers before use. Alpha is clamped to a byte at
 * the top of the device colour. NewGameRuntime restores the default drawing state before the tests
 * that change it, and again after them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "call_builtin.h"
#include "base/game_runtime.h"
#include "graphics/colors.h"
#include "graphics/draw.h"

namespace hearth::test {
namespace {

// Each case names the built-in, its arguments and the real it must return; red 300 in make_color
// is 256 + 44, so green gets 1.
TEST(Colors, ConstructionAndDecomposition) {
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    double expected;
  } cases[] = {
      {"make_color", {300, 0, 0}, 300},  // spills into green
      {"make_color_rgb", {1, 2, 3}, 1 + 2 * 256 + 3 * 65536},
      {"color_get_green", {300}, 1},
      {"color_get_red", {-1}, -1},  // negative colours give negative parts
      {"color_get_blue", {0x123456}, 0x12},
      {"make_color_hsv", {0, 255, 255}, 255},
      {"make_color_hsv", {256, 255, 255}, 255},  // hue taken modulo 256
      {"make_color_hsv", {85, 255, 255}, 0x00FF00},
      {"make_color_hsv", {0, 0, 128}, 0x808080},
      {"color_get_hue", {65280}, 85},
      {"color_get_hue", {0xFF0000}, 170},
      {"color_get_saturation", {0x808080}, 0},
      {"color_get_value", {0x8000FF}, 255},
      {"merge_color", {0x000000, 0xFFFFFF, 0.5}, 0x808080},  // 127.5 rounds to even 128
      {"merge_color", {0x0000FF, 0x00FF00, 0.25}, 0x0040BF},
      {"merge_color", {0, 0x0000FF, 2}, 0x0000FE},  // not clamped: 510 keeps its low byte
  };
  // SCOPED_TRACE adds the function's name to any failure inside the loop, because several cases
  // share a name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_EQ(Call(c.function, c.args).real, c.expected);
  }
}

// Rounding is half to even, so 2.5 gives 2 and 0.5 gives 0. 9.21e18 is just under 2^63, and as a
// double it is a multiple of 1024, so its red byte is 0.
TEST(Colors, IntegerArgumentsAreRoundedSaturatedAndNaNIsZero) {
  const double nan = std::nan("");
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    double expected;
  } cases[] = {
      {"color_get_red", {nan}, 0},
      {"make_color_rgb", {nan, 1, 0}, 256},
      {"make_color_rgb", {2.5, 0.5, 0}, 2},  // halves to even
      {"merge_color", {nan, 0xFF, 1}, 0xFF},
      // Integers up to the end of the 64-bit range are kept as they are, as everywhere.
      {"color_get_red", {9.21e18}, 0},
      {"make_color_rgb", {9.21e18, 0, 0}, 9.21e18},
      {"merge_color", {0, 1, 9.21e18}, 0},
      // Beyond it they saturate.
      {"make_color_rgb", {1e300, 0, 0}, 9223372036854775807.0},
      {"color_get_red", {-1e300}, 0},  // the smallest integer has no low bits
      {"color_get_blue", {std::numeric_limits<double>::infinity()}, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_EQ(Call(c.function, c.args).real, c.expected);
  }
}

// Alpha is clamped to 0..1 and rounded to a byte: 0.001 × 255 = 0.255 gives 0, and 0.999 × 255 =
// 254.7 gives 255.
TEST(Colors, DeviceAlphaIsClampedAndNaNIsTransparent) {
  const double inf = std::numeric_limits<double>::infinity();
  for (auto [alpha, byte] : {std::pair{std::nan(""), 0u}, {-inf, 0u}, {-0.5, 0u}, {-1e300, 0u}, {0.001, 0u},
                             {0.999, 255u}, {1.5, 255u}, {1e300, 255u}, {inf, 255u}}) {
    // Device order swaps the ends: colour 0x123456 has red 0x56 and blue 0x12, so it becomes
    // 0x563412 under the alpha byte.
    EXPECT_EQ(ToDeviceColor(0x123456, alpha), (byte << 24) | 0x563412u) << alpha;
  }
}

TEST(Colors, DeviceOrderAndDrawingState) {
  EXPECT_EQ(ToDeviceColor(0x0000FF, 1), 0xFFFF0000u);
  EXPECT_EQ(ToDeviceColor(0x123456, 0.5), 0x80563412u);
  // Only the low 24 bits are kept, so 0x7F of the high byte is lost, and alpha 2 clamps to 255.
  EXPECT_EQ(ToDeviceColor(0x7F123456, 2), 0xFF563412u);  // high bits dropped, alpha clamped
  NewGameRuntime();
  Call("draw_set_color", {0x123456});
  Call("draw_set_alpha", {-3});
  EXPECT_EQ(Call("draw_get_color").real, 0x123456);
  // The alpha that is read back is the clamped one, so -3 is stored as 0.
  EXPECT_EQ(Call("draw_get_alpha").real, 0);
  EXPECT_EQ(Draw().DrawColor, 0x00563412u);
  Call("draw_set_alpha", {0.25});
  // 0.25 × 255 = 63.75 rounds to 64 in the top byte.
  EXPECT_EQ(Draw().DrawColor >> 24, 64u);
}

// A precision is rounded down to a multiple of four and held within 4..64: 30 gives 28, 7 gives 4,
// 2 rises to 4 and 100 falls to 64.
TEST(Colors, CirclePrecisionIsAMultipleOfFourWithinLimits) {
  for (auto [given, kept] : {std::pair{30, 28}, {2, 4}, {100, 64}, {24, 24}, {7, 4}}) {
    Call("draw_set_circle_precision", {given});
    EXPECT_EQ(Draw().CirclePrecision, kept) << given;
  }
  // The cosine table has an entry at index 64 equal to 1, even while the precision is 4.
  EXPECT_NEAR(Draw().CircleCos[64], 1.0, 1e-12);
  // Resets the precision so that the 4 left by the loop does not reach later tests.
  NewGameRuntime();
}

}  // namespace
}  // namespace hearth::test
