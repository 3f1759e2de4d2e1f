// Every number and string function is registered, in order, with its argument count.
#include <gtest/gtest.h>

#include "code/function_registry.h"
#include "runner/assemble.h"

namespace hearth {
namespace {

// One entry the registry must hold: a builtin's name and the argument count it must be registered
// with.
struct Expected {
  const char* name;
  // Taken as it stands from the registry entry, including the -1 that min, max, mean, median and
  // choose are listed with.
  int argumentCount;
};

// The table's order is the required order of registration. Other functions may sit between two of
// these entries, but no two entries may swap places.
const Expected kMathFunctions[] = {
    {"is_real", 1},         {"is_string", 1},      {"random", 1},         {"random_set_seed", 1},
    {"random_get_seed", 0}, {"randomize", 0},      {"abs", 1},            {"round", 1},
    {"floor", 1},           {"ceil", 1},           {"sign", 1},           {"frac", 1},
    {"sqrt", 1},            {"sqr", 1},            {"exp", 1},            {"ln", 1},
    {"log2", 1},            {"log10", 1},          {"sin", 1},            {"cos", 1},
    {"tan", 1},             {"arcsin", 1},         {"arccos", 1},         {"arctan", 1},
    {"arctan2", 2},         {"degtorad", 1},       {"radtodeg", 1},       {"power", 2},
    {"logn", 2},            {"min", -1},           {"max", -1},           {"min3", 3},
    {"max3", 3},            {"mean", -1},          {"median", -1},        {"choose", -1},
    {"real", 1},            {"string", 1},         {"string_format", 3},  {"chr", 1},
    {"ord", 1},             {"string_length", 1},  {"string_pos", 2},     {"string_copy", 3},
    {"string_char_at", 2},  {"string_delete", 3},  {"string_insert", 3},  {"string_lower", 1},
    {"string_upper", 1},    {"string_repeat", 2},  {"string_letters", 1}, {"string_digits", 1},
    {"string_lettersdigits", 1}, {"string_replace", 3}, {"string_replace_all", 3}, {"string_count", 2},
    {"point_distance", 4},  {"point_direction", 4}, {"lengthdir_x", 2},   {"lengthdir_y", 2},
};

TEST(MathRegistry, EveryFunctionInOrderWithItsArgumentCount) {
  AssembleRunner();
  // Starting at -1 lets the first entry pass the order check at any index from 0 up.
  int previous = -1;
  for (const Expected& e : kMathFunctions) {
    const int index = FindBuiltinFunction(e.name);
    // ASSERT rather than EXPECT ends the test at the first missing name, because a negative index
    // must not be used to read RegisteredFunctions.
    ASSERT_GE(index, 0) << e.name << " is not registered";
    EXPECT_EQ(RegisteredFunctions()[index].argumentCount, e.argumentCount) << e.name;
    // Only relative order is checked: indices 10 then 12 pass, while 12 then 11 fail and name the
    // later function.
    EXPECT_GT(index, previous) << e.name << " is registered out of order";
    previous = index;
  }
}

}  // namespace
}  // namespace hearth
