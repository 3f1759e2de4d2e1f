// Numbers, randomness and geometry, called through the registry.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "call_builtin.h"
#include "code/random_generator.h"
#include "runner/assemble.h"

namespace hearth {
namespace {

using test::CallBuiltin;
using test::ErrorOfCall;
using test::Show;

// One registry call with its arguments and the result it must return.
struct RealCase {
  const char* name;
  std::vector<RValue> args;
  double expected;
};

// AssembleRunner is called first so that the registry is filled. The handler is called directly by
// its index, with null for both instances. The arguments are copied into a fixed array of
// kMaxFunctionArguments slots, and only the first args.size() are passed. An unknown name fails
// the test and returns a default RValue.
RValue CallWith(const char* name, const std::vector<RValue>& args) {
  AssembleRunner();
  RValue slots[kMaxFunctionArguments];
  for (size_t i = 0; i < args.size(); ++i) slots[i] = args[i];
  RValue result;
  const int index = FindBuiltinFunction(name);
  EXPECT_GE(index, 0) << name;
  if (index >= 0) RegisteredFunctions()[index].handler(nullptr, nullptr, static_cast<int>(args.size()), slots, result);
  return result;
}

TEST(MathFunctions, ExactResults) {
  const double two63 = 9223372036854775808.0;
  // The median of an even count takes the lower middle value: {1, 2} gives 1 and {4, 1, 3, 2}
  // gives 2. point_direction measures counterclockwise with y growing downward, so (0, 10) is 270,
  // and lengthdir_y is negated in the same way.
  const RealCase cases[] = {
      {"is_real", {1.5}, 1},
      {"is_real", {"1"}, 0},
      {"is_string", {"a"}, 1},
      {"is_string", {2}, 0},
      {"abs", {-3.5}, 3.5},
      // Halves go to the even neighbour.
      {"round", {2.5}, 2},
      {"round", {3.5}, 4},
      {"round", {-0.5}, 0},
      {"round", {-1.5}, -2},
      {"round", {2.4999}, 2},
      {"floor", {-0.5}, -1},
      {"floor", {2.9}, 2},
      {"ceil", {0.1}, 1},
      {"ceil", {-0.9}, 0},
      {"sign", {-7}, -1},
      {"sign", {0}, 0},
      {"sign", {0.001}, 1},
      {"frac", {-1.25}, -0.25},
      {"frac", {3.75}, 0.75},
      {"sqrt", {16}, 4},
      {"sqr", {-3}, 9},
      {"exp", {0}, 1},
      {"ln", {1}, 0},
      {"log2", {8}, 3},
      {"log10", {1000}, 3},
      {"sin", {0}, 0},
      {"sin", {two63}, 0},
      {"cos", {-two63 * 2}, 0},
      {"cos", {0}, 1},
      {"arctan", {0}, 0},
      {"arctan2", {1, 0}, std::numbers::pi / 2},
      {"arctan2", {0, -1}, std::numbers::pi},
      {"degtorad", {180}, std::numbers::pi},
      {"radtodeg", {std::numbers::pi}, 180},
      {"power", {2, 10}, 1024},
      {"power", {-2, 3}, -8},
      {"power", {0, 0}, 1},
      {"logn", {2, 8}, 3},
      {"min", {}, 0},
      {"min", {3, 1, 2}, 1},
      {"max", {3, 7, 2}, 7},
      {"min3", {5, -1, 2}, -1},
      {"max3", {5, -1, 2}, 5},
      {"mean", {}, 0},
      {"mean", {1, 2, 6}, 3},
      {"median", {}, 0},
      {"median", {3, 1, 2}, 2},
      {"median", {1, 2}, 1},
      {"median", {1, 1}, 1},
      {"median", {4, 1, 3, 2}, 2},
      {"choose", {}, 0},
      {"point_distance", {0, 0, 3, 4}, 5},
      {"point_distance", {1, 1, 1, 1}, 0},
      {"point_direction", {0, 0, 10, 0}, 0},
      {"point_direction", {0, 0, 0, 10}, 270},
      {"point_direction", {0, 0, 0, -10}, 90},
      {"point_direction", {0, 0, 0, 0}, 0},
      {"point_direction", {0, 0, 10, -10}, 45},
      {"point_direction", {0, 0, -10, 0}, 180},
      {"point_direction", {0, 0, -10, 10}, 225},
      {"lengthdir_x", {10, 90}, 0},
      {"lengthdir_y", {10, 90}, -10},
      {"lengthdir_x", {10, 60}, 5},
      {"lengthdir_y", {2, 30}, -1},
      {"lengthdir_x", {10, 45}, 10 * std::cos(std::numbers::pi / 4)},
  };
  for (const RealCase& c : cases) {
    const RValue r = CallWith(c.name, c.args);
    EXPECT_TRUE(r.IsReal()) << c.name;
    // Whole expected values are compared exactly; the others use EXPECT_DOUBLE_EQ, which allows a
    // few units in the last place.
    if (c.expected == std::trunc(c.expected)) {
      EXPECT_EQ(r.real, c.expected) << c.name << " with first argument " << (c.args.empty() ? "-" : Show(c.args[0]));
    } else {
      EXPECT_DOUBLE_EQ(r.real, c.expected) << c.name << " with first argument " << Show(c.args[0]);
    }
  }
}

TEST(MathFunctions, FaultsReportAndGiveZero) {
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* message;
  } cases[] = {
      {"sqrt", {-1}, "Cannot apply sqrt to negative number."},
      {"exp", {1000}, "Error in function exp()."},
      {"ln", {0}, "Error in function ln()."},
      {"log2", {-1}, "Error in function log2()."},
      {"log10", {0}, "Error in function log10()."},
      {"arcsin", {1.5}, "Error in function arcsin()."},
      {"arccos", {-1.01}, "Error in function arccos()."},
      {"power", {0, -1}, "Error in function power()."},
      {"power", {-8, 0.5}, "Error in function power()."},
      {"power", {10, 400}, "Error in function power()."},
      {"logn", {2, 0}, "Error in function logn()."},
      {"logn", {1, 5}, "Error in function logn()."},
      {"logn", {-2, 4}, "Error in function logn()."},
  };
  for (const auto& c : cases) {
    // Clears the error state so each case's report is checked on its own.
    GetErrorState() = ErrorState{};
    const RValue r = CallWith(c.name, c.args);
    EXPECT_TRUE(GetErrorState().occurred) << c.name;
    EXPECT_NE(GetErrorState().last.find(c.message), std::string::npos) << c.name << ": " << GetErrorState().last;
    // A faulting function still returns the real 0.
    EXPECT_TRUE(r.IsReal());
    EXPECT_EQ(r.real, 0) << c.name;
  }
  // The boundary inputs sqrt(0) and arcsin(-1) report nothing.
  EXPECT_EQ(ErrorOfCall("sqrt", {0}), "");
  EXPECT_EQ(ErrorOfCall("arcsin", {-1}), "");
}

TEST(MathFunctions, MinAndMaxFollowTheKindOfTheCurrentResult) {
  // The real 1 stays: the string's real component 0 is not larger.
  RValue r = CallBuiltin("max", {1, "a"});
  EXPECT_TRUE(r.IsReal());
  EXPECT_EQ(r.real, 1);
  // The string b gives way: the empty string component of 1 compares smaller.
  r = CallBuiltin("min", {"b", 1});
  EXPECT_TRUE(r.IsReal());
  EXPECT_EQ(r.real, 1);
  r = CallBuiltin("max", {"apple", "pear", "fig"});
  EXPECT_EQ(r.string.view(), "pear");
  // Bytes compare unsigned: 0xE9 sorts after 'z'.
  r = CallBuiltin("max", {"z", "\xE9"});
  EXPECT_EQ(r.string.view(), "\xE9");
  // min3 compares strings as min does, giving a.
  r = CallBuiltin("min3", {"b", "a", "c"});
  EXPECT_EQ(r.string.view(), "a");
}

TEST(MathFunctions, RandomDrawsFollowTheSeed) {
  CallBuiltin("random_set_seed", {5});
  // seed := seed * 134775813 + 1 (mod 2^32), then seed / 2^32.
  EXPECT_DOUBLE_EQ(CallBuiltin("random", {1}).real, 673879066 / 4294967296.0);
  // The next step leaves the seed at 771902595, and random(10) scales that fraction by 10.
  EXPECT_DOUBLE_EQ(CallBuiltin("random", {10}).real, 10 * (771902595 / 4294967296.0));
  EXPECT_EQ(CallBuiltin("random_get_seed", {}).real, 771902595);
  // The next seed, 2442594960, reads back as a signed 32-bit number; choose takes
  // (seed * 3) div 2^32 = 1.
  EXPECT_EQ(CallBuiltin("choose", {"a", "b", "c"}).string.view(), "b");
  EXPECT_EQ(CallBuiltin("random_get_seed", {}).real, 2442594960.0 - 4294967296.0);

  // A negative seed is stored as its 32-bit pattern, 0xFFFFFFFF for -1, and read back as signed.
  CallBuiltin("random_set_seed", {-1});
  EXPECT_EQ(CallBuiltin("random_get_seed", {}).real, -1);
  EXPECT_EQ(RandomSeed(), 0xFFFFFFFFu);
  // 2^32 + 7 wraps to 7 when stored.
  CallBuiltin("random_set_seed", {4294967296.0 + 7});
  EXPECT_EQ(RandomSeed(), 7u);

  // Over 1000 draws, random(3) stays in [0, 3) and RandomInteger(5) stays below 5.
  for (int i = 0; i < 1000; ++i) {
    const double x = CallBuiltin("random", {3}).real;
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 3);
    ASSERT_LT(RandomInteger(5), 5u);
  }
}

}  // namespace
}  // namespace hearth
