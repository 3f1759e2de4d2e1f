// Conversions between numbers and text, and the string functions.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "call_builtin.h"
#include "code/function_string.h"
#include "runner/assemble.h"

namespace hearth {
namespace {

using test::CallBuiltin;
using test::ErrorOfCall;
using test::Show;

// Each real is paired with the text that both RealToString and the "string" builtin must give.
// Whole values print without decimals, while fractions keep two decimals, rounded half away from
// zero. Once a value needs more than ten integer digits it switches to exponent form.
TEST(StringConversion, StringOfReals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3, "3"},
      {-3, "-3"},
      {0, "0"},
      {-0.0, "0"},
      {1e15, "1000000000000000"},
      {0.1, "0.10"},
      {1.5, "1.50"},
      {2.0 / 3, "0.67"},
      {-2.005, "-2.01"},   // the decimal text -2.005000000 rounds away from zero
      {1.005, "1.01"},
      {0.125, "0.13"},
      {9.999, "10.00"},    // the carry reaches the integer part
      {-0.001, "0.00"},    // no sign when nothing but zeros remains
      {0.005, "0.01"},
      {0.004, "0.00"},
      {123456789.123, "123456789.10"},  // ten significant digits, then two decimals
      {999999999.5, "999999999.50"},
      {9999999999.5, "1E+10"},  // ten significant digits round up into an eleventh integer digit
      {12345678901.5, "1.23456789E+10"},  // the integer part alone needs eleven digits
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  // Each case goes through both paths, the direct conversion and the registered builtin, so the
  // two must agree byte for byte.
  for (const auto& c : cases) {
    EXPECT_EQ(RealToString(c.value), c.text) << c.value;
    EXPECT_EQ(CallBuiltin("string", {c.value}).string.view(), c.text);
  }
  // A string argument comes back as the same string, and a real 0 still gives a string result.
  const RValue s = CallBuiltin("string", {"already text"});
  EXPECT_TRUE(s.IsString());
  EXPECT_EQ(s.string.view(), "already text");
  EXPECT_TRUE(CallBuiltin("string", {0}).IsString());
}

// string_format pads on the left up to total characters and writes the given number of decimals.
// For example, 3.14159 with total 8 and decimals 2 gives "3.14" after four spaces, eight
// characters in all. A total smaller than the text only means no padding.
TEST(StringConversion, StringFormatWidthsAndDecimals) {
  const struct {
    double value;
    double total, decimals;
    const char* text;
  } cases[] = {
      {3.14159, 8, 2, "    3.14"},
      {3.14159, 2, 2, "3.14"},   // the total only pads
      {3.14159, 0, 0, "3"},
      {2.5, 0, 0, "3"},
      {-1.5, 6, 1, "  -1.5"},
      {1.0 / 3, 0, 5, "0.33333"},
      {42, 5, 3, "42.000"},
      {42, 4.6, 2.5, "42.00"},      // total and decimals are rounded (2.5 to 2, 4.6 to 5)
      {0.1, 0, 20, "0.100000000000000006"},  // at most 18 decimals of 18 significant digits
      {1.0 / 3, 0, 18, "0.333333333333333315"},
      {7, 3, -2, "  7"},            // negative decimals count as none
      {123456789012345678.0, 0, 1, "123456789012345680.0"},
      {1e19, 0, 2, "1E+19"},        // more than 18 integer digits
  };
  for (const auto& c : cases) {
    // Total and decimals are passed as reals so that the cases can check how fractional and
    // negative values are rounded or treated.
    const RValue r = CallBuiltin("string_format", {c.value, c.total, c.decimals});
    EXPECT_EQ(r.string.view(), c.text) << c.value << " " << c.total << " " << c.decimals;
  }
  // A string value ignores the width and decimals and is returned as it is.
  EXPECT_EQ(CallBuiltin("string_format", {"abc", 10, 2}).string.view(), "abc");
}

// real() accepts an optional sign, a leading or trailing dot, an exponent and whitespace around
// the number. Empty or all-whitespace text gives 0, and so does an exponent that underflows, such
// as 1E-400.
TEST(StringConversion, RealOfText) {
  const struct {
    RValue in;
    double value;
  } cases[] = {
      {7.5, 7.5},   {"12.5", 12.5}, {"  -3e2 ", -300}, {"+4", 4},       {".5", 0.5}, {"5.", 5},
      {"", 0},      {" \t\r\n", 0}, {"1E-400", 0},     {"0001.250", 1.25},
  };
  for (const auto& c : cases) {
    RValue r;
    // An empty error text means the call succeeded. Show prints the input so that a failing case
    // can be identified.
    EXPECT_EQ(ErrorOfCall("real", {c.in}, &r), "") << Show(c.in);
    EXPECT_TRUE(r.IsReal());
    EXPECT_DOUBLE_EQ(r.real, c.value) << Show(c.in);
  }
  // Each text here must report the real() error and set the result to real 0, replacing the 99 it
  // held. "1e999" overflows and is refused, unlike the underflow above, and "inf" is refused as
  // well.
  for (const char* bad : {"abc", "1,000", "1e", "--1", "1 2", ".", "e5", "0x10", "inf", "1e999", "3$"}) {
    RValue r = 99;
    EXPECT_NE(ErrorOfCall("real", {bad}, &r).find("Error in function real()."), std::string::npos) << bad;
    EXPECT_EQ(r.real, 0) << bad;
  }
}

// Positions count bytes from 1, and fractional positions round half to even, so 2.5 becomes 2 and
// 1.5 becomes 2. A position below 1 acts as 1 for string_copy and string_insert. For
// string_char_at it gives an empty result, and string_delete then leaves the text unchanged.
TEST(StringFunctions, PositionsCountBytesFromOne) {
  const struct {
    const char* name;
    std::vector<RValue> args;
    RValue expected;
  } cases[] = {
      {"chr", {65}, "A"},
      {"chr", {321}, "A"},   // modulo 256
      {"chr", {-191}, "A"},
      {"chr", {65.5}, "B"},  // 65.5 rounds to the even 66
      {"ord", {"Abc"}, 65},
      {"ord", {""}, 0},
      {"ord", {"\xE9"}, 233},
      {"string_length", {"h\xC3\xA9llo"}, 6},
      {"string_length", {""}, 0},
      {"string_pos", {"lo", "hello lo"}, 4},
      {"string_pos", {"x", "hello"}, 0},
      {"string_pos", {"", "hello"}, 0},
      {"string_copy", {"abc", 0, 2}, "ab"},
      {"string_copy", {"abcdef", 2.5, 2}, "bc"},
      {"string_copy", {"abc", 3, 5}, "c"},
      {"string_copy", {"abc", 4, 1}, ""},
      {"string_copy", {"abc", 2, 0}, ""},
      {"string_copy", {"abc", 1, -1}, ""},
      {"string_char_at", {"abc", 1}, "a"},
      {"string_char_at", {"abc", 3}, "c"},
      {"string_char_at", {"abc", 4}, ""},
      {"string_char_at", {"abc", 0}, ""},
      {"string_char_at", {"abc", 1.5}, "b"},
      {"string_delete", {"abcdef", 2, 3}, "aef"},
      {"string_delete", {"abc", 3, 10}, "ab"},
      {"string_delete", {"abc", 0, 1}, "abc"},
      {"string_delete", {"abc", 4, 1}, "abc"},
      {"string_delete", {"abc", 1, 0}, "abc"},
      {"string_insert", {"X", "abc", 2}, "aXbc"},
      {"string_insert", {"X", "abc", 0}, "Xabc"},
      {"string_insert", {"X", "abc", 4}, "abcX"},
      {"string_insert", {"X", "abc", 99}, "abcX"},
      {"string_insert", {"X", "", 1}, "X"},
      {"string_lower", {"AbC-\xC9z"}, "abc-\xC9z"},
      {"string_upper", {"aBc-\xE9Z"}, "ABC-\xE9Z"},
      {"string_repeat", {"ab", 3}, "ababab"},
      {"string_repeat", {"abc", 5}, "abcabcabcabcabc"},
      {"string_repeat", {"x", 8}, "xxxxxxxx"},
      {"string_repeat", {"xy", 1}, "xy"},
      {"string_repeat", {"ab", 0}, ""},
      {"string_repeat", {"ab", -2}, ""},
      {"string_letters", {"a1-B2_\xE9z"}, "aBz"},
      {"string_digits", {"a1-B2_\xE9z9"}, "129"},
      {"string_lettersdigits", {"a1-B2_\xE9z"}, "a1B2z"},
      {"string_replace", {"one two one", "one", "1"}, "1 two one"},
      {"string_replace", {"abc", "x", "y"}, "abc"},
      {"string_replace", {"abc", "", "y"}, "abc"},
      {"string_replace", {"Abc", "a", "y"}, "Abc"},  // case-sensitive
      {"string_replace_all", {"one two one", "one", "1"}, "1 two 1"},
      {"string_replace_all", {"aaa", "a", "aa"}, "aaaaaa"},  // replacements are not rescanned
      {"string_replace_all", {"aaaa", "aa", "b"}, "bb"},
      {"string_replace_all", {"abc", "abc", ""}, ""},
      {"string_count", {"aa", "aaaa"}, 2},
      {"string_count", {"aa", "aaa"}, 1},
      {"string_count", {"", "abc"}, 0},
      {"string_count", {"b", "abcb"}, 2},
  };
  for (const auto& c : cases) {
    // The handler reads its arguments from a fixed array of kMaxFunctionArguments slots. Slots
    // past the case's arguments stay default-constructed.
    RValue slots[kMaxFunctionArguments];
    for (size_t i = 0; i < c.args.size(); ++i) slots[i] = c.args[i];
    RValue r;
    // AssembleRunner is called before each lookup so that the registry is filled. The handler then
    // gets null for its first two parameters.
    AssembleRunner();
    const int index = FindBuiltinFunction(c.name);
    ASSERT_GE(index, 0) << c.name;
    RegisteredFunctions()[index].handler(nullptr, nullptr, static_cast<int>(c.args.size()), slots, r);
    // The label shows at most the first two arguments, which is enough to tell the cases apart.
    const std::string where = std::string(c.name) + "(" + Show(c.args[0]) + (c.args.size() > 1 ? ", " + Show(c.args[1]) : "") + ")";
    // The kind is checked first so that a real result is never compared as a string, or the
    // reverse.
    ASSERT_EQ(r.kind, c.expected.kind) << where;
    if (c.expected.IsString()) {
      EXPECT_EQ(r.string.view(), c.expected.string.view()) << where;
    } else {
      EXPECT_EQ(r.real, c.expected.real) << where;
    }
  }
}

// Strings carry their own length, so an embedded zero byte counts: "a\0b" has length 3 and byte 3
// is "b". chr(0) also yields a one-byte string.
TEST(StringFunctions, TextWithZeroBytesKeepsItsLength) {
  const std::string withZero("a\0b", 3);
  EXPECT_EQ(CallBuiltin("string_length", {RValue(withZero)}).real, 3);
  EXPECT_EQ(CallBuiltin("string_char_at", {RValue(withZero), 3}).string.view(), "b");
  EXPECT_EQ(CallBuiltin("chr", {0}).string.size(), 1u);
}

}  // namespace
}  // namespace hearth
