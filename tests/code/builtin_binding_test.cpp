// The conversions of the language and the typed binding of built-in functions: how an
// argument of each parameter type is read, how a result of each return type is
// stored, and what the registry learns from a signature.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "code/builtin.h"
#include "code/conversions.h"

namespace hearth {

// A family rule for the tests: an "even" argument is refused when odd, and the
// refusal is counted as the report a real family would make.
struct Even {
  // The argument after rounding; Read fills it even when it refuses.
  int32_t value;
};
// Counts refusals across calls; the refusal test resets it before it counts.
int refusals = 0;
template <>
struct Argument<Even> {
  // Each Even takes one argument, so a signature of two Evens counts 2 in the argument count test.
  static constexpr int kValues = 1;
  using Held = Even;
  // Reads the real component and rounds it: 4.0 gives 4 and passes, while 5.0 gives 5, adds one
  // refusal and returns false.
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out.value = RoundToInt32(c.args[i].real);
    if (out.value % 2 == 0) return true;
    ++refusals;
    return false;
  }
  static Even Pass(Held h) { return h; }
};

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Conversions, IntegersTruthAndTheirEdges) {
  struct Case {
    double value;
    int32_t int32;
    int64_t int64;
    bool isTrue;
    bool isTrueRounded;
  };
  // The rows show rounding half to even (2.5 to 2, 3.5 to 4, -2.5 to -2), NaN giving 0, and values
  // out of range or infinite clamping to each type's limits. IsTrue holds from 0.5 upward, while
  // IsTrueRounded needs the value to round above 0. The last literal cannot be held exactly in a
  // double and is stored as 9007199254740992, which is what RoundToInt64 returns.
  const Case cases[] = {
      {0, 0, 0, false, false},
      {2.5, 2, 2, true, true},
      {3.5, 4, 4, true, true},
      {-2.5, -2, -2, false, false},
      {0.5, 0, 0, true, false},  // an argument at 0.5 is true, a variable written 0.5 is false
      {0.6, 1, 1, true, true},
      {0.4999, 0, 0, false, false},
      {1.5, 2, 2, true, true},
      {-0.7, -1, -1, false, false},
      {kNaN, 0, 0, false, false},
      {1e10, INT32_MAX, 10000000000, true, true},
      {-1e10, INT32_MIN, -10000000000, false, false},
      {1e300, INT32_MAX, INT64_MAX, true, true},
      {-1e300, INT32_MIN, INT64_MIN, false, false},
      {kInf, INT32_MAX, INT64_MAX, true, true},
      {-kInf, INT32_MIN, INT64_MIN, false, false},
      {9007199254740993.0, INT32_MAX, 9007199254740992, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt32(c.value), c.int32) << c.value;
    EXPECT_EQ(RoundToInt64(c.value), c.int64) << c.value;
    EXPECT_EQ(IsTrue(c.value), c.isTrue) << c.value;
    EXPECT_EQ(IsTrueRounded(c.value), c.isTrueRounded) << c.value;
  }
  // Ties go to the even neighbour on both sides of zero.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-3.5), -4);
}

// Copies the arguments into a fixed array of kMaxFunctionArguments and passes only their count;
// the slots after them stay default RValues.
RValue CallDefinition(const BuiltinDefinition& d, std::vector<RValue> arguments, CInstance* self = nullptr,
                      CInstance* other = nullptr) {
  RValue args[kMaxFunctionArguments];
  for (size_t i = 0; i < arguments.size(); ++i) args[i] = arguments[i];
  RValue result;
  d.handler(self, other, static_cast<int>(arguments.size()), args, result);
  return result;
}

// A text value that also carries a real component, to show which component a parameter reads.
RValue Text(std::string_view text, double real) {
  RValue v(text);
  v.real = real;
  return v;
}

TEST(Binding, EachParameterTypeReadsItsComponent) {
  const auto echo = Builtin("echo", [](double d, int32_t i, int64_t l, bool b, std::string_view s) {
    return std::to_string(d) + "|" + std::to_string(i) + "|" + std::to_string(l) + "|" + (b ? "1" : "0") + "|" +
           std::string(s);
  });
  struct Case {
    std::vector<RValue> args;
    std::string expected;
  };
  // Row one checks rounding for each type: 2.5 gives 2 as int32, 3.5 gives 4 as int64 and 0.5 is
  // true as bool. Row three shows clamping to the integer limits, 0.49 reading false and a default
  // RValue giving an empty text.
  const Case cases[] = {
      {{1.25, 2.5, 3.5, 0.5, "text"}, "1.250000|2|4|1|text"},
      {{-1.0, kNaN, kNaN, kNaN, 7.0}, "-1.000000|0|0|0|"},            // a real where a text is expected: ""
      {{0.0, 1e10, 1e300, 0.49, RValue()}, "0.000000|2147483647|9223372036854775807|0|"},
      {{RValue("12"), RValue("3"), Text("x", 4.5), Text("y", 0.7), RValue("z")},
       "0.000000|0|4|1|z"},  // a text where a number is expected gives its real component
  };
  for (const Case& c : cases) {
    const RValue r = CallDefinition(echo, c.args);
    ASSERT_TRUE(r.IsString());
    EXPECT_EQ(r.string.view(), c.expected);
  }
}

TEST(Binding, ArgumentCountsComeFromTheSignature) {
  struct Case {
    BuiltinDefinition definition;
    int count;
  };
  // Self and Other take no argument slot, and Arguments makes the count -1 (any number) even when
  // fixed parameters come before it.
  const Case cases[] = {
      {Builtin("none", [] {}), 0},
      {Builtin("one", [](double) { return 1.0; }), 1},
      {Builtin("instances", [](Self, const RValue&, Other, std::string_view) {}), 2},
      {Builtin("any", [](Arguments) {}), -1},
      {Builtin("first_then_any", [](int32_t, Arguments) {}), -1},
      {Builtin("family_rule", [](Even, Even) {}), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.definition.argumentCount, c.count) << c.definition.name;
}

TEST(Binding, ResultsKeepTheirKind) {
  auto kind = [](const RValue& v) { return v.IsReal() ? "real " + std::to_string(v.real) : "text " + v.string.str(); };
  // Each case gets one text argument. Bools and integers come back as reals, character pointers as
  // text, an RValue as it was given, and a body without a result as real 0.
  const std::pair<BuiltinDefinition, std::string> cases[] = {
      {Builtin("void", [] {}), "real 0.000000"},
      {Builtin("true", [] { return true; }), "real 1.000000"},
      {Builtin("int", [] { return int32_t{-3}; }), "real -3.000000"},
      {Builtin("wide", [] { return int64_t{1} << 40; }), "real 1099511627776.000000"},
      {Builtin("string", [] { return std::string("s"); }), "text s"},
      {Builtin("chars", [] { return "c"; }), "text c"},
      {Builtin("value", [](const RValue& v) { return v; }), "text passed"},
  };
  for (const auto& [definition, expected] : cases) {
    EXPECT_EQ(kind(CallDefinition(definition, {RValue("passed")})), expected) << definition.name;
  }
}

TEST(Binding, InstancesAndAnyNumberOfArguments) {
  // Self adds 1, Other adds 2 and x adds four times itself: self only with x 1 gives 5, and other
  // only with x 0 gives 2.
  const auto who = Builtin("who", [](Self self, Other other, double x) {
    return (self.instance != nullptr) + 2.0 * (other.instance != nullptr) + 4 * x;
  });
  // The lambda only compares this pointer with nullptr.
  CInstance* const a = reinterpret_cast<CInstance*>(0x10);
  EXPECT_EQ(CallDefinition(who, {1.0}, a, nullptr).real, 5);
  EXPECT_EQ(CallDefinition(who, {0.0}, nullptr, a).real, 2);

  const auto rest = Builtin("rest", [](int32_t first, Arguments more) {
    // With 2, 3 and 4 as arguments: 200 + 3 + 4 + 1000 * 2 = 2207.
    double sum = first * 100;
    for (const RValue& v : more) sum += v.real;
    return sum + 1000 * more.size();
  });
  EXPECT_EQ(CallDefinition(rest, {}).real, 0);  // missing leading arguments read as real 0
  EXPECT_EQ(CallDefinition(rest, {2.0}).real, 200);
  EXPECT_EQ(CallDefinition(rest, {2.0, 3.0, 4.0}).real, 2207);
}

TEST(Binding, ARefusedArgumentSkipsTheBodyAndTheArgumentsAfterIt) {
  int ran = 0;
  // The lambda captures nothing, so it reaches the local counter through a static pointer.
  static int* ranPtr = nullptr;
  ranPtr = &ran;
  const auto pair = Builtin("pair", [](Even a, Even b) {
    ++*ranPtr;
    return a.value + b.value;
  });
  refusals = 0;
  EXPECT_EQ(CallDefinition(pair, {2.0, 4.0}).real, 6);
  EXPECT_EQ(ran, 1);
  // The first refusal stops reading: only one report, no body, result real 0.
  const RValue r = CallDefinition(pair, {3.0, 5.0});
  EXPECT_TRUE(r.IsReal());
  EXPECT_EQ(r.real, 0);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(ran, 1);
  // The first argument passes and the second is refused: one more report, and the body still does
  // not run.
  CallDefinition(pair, {2.0, 5.0});
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace hearth
