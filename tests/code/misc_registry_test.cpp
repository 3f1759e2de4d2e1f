// Every miscellaneous function of this family is registered, in order, with its
// argument count. The event calls, external calls, code execution and debug
// messages are registered by their own subsystems.
#include <gtest/gtest.h>

#include "code/function_registry.h"
#include "runner/assemble.h"

namespace hearth {
namespace {

// One entry the registry must hold for this family: a name and its argument count.
struct Expected {
  const char* name;
  int argumentCount;
};

// Listed in the required order of registration: the window handle, priority, variables by name,
// the clipboard, then the date functions. Functions of other families may be registered in
// between. Adding one here means placing it at its registered position, or the order check fails.
const Expected kMiscFunctions[] = {
    {"window_handle", 0},
    {"set_program_priority", 1},
    {"variable_global_exists", 1},
    {"variable_global_get", 1},
    {"variable_global_array_get", 2},
    {"variable_global_array2_get", 3},
    {"variable_global_set", 2},
    {"variable_global_array_set", 3},
    {"variable_global_array2_set", 4},
    {"variable_local_exists", 1},
    {"variable_local_get", 1},
    {"variable_local_array_get", 2},
    {"variable_local_array2_get", 3},
    {"variable_local_set", 2},
    {"variable_local_array_set", 3},
    {"variable_local_array2_set", 4},
    {"clipboard_has_text", 0},
    {"clipboard_set_text", 1},
    {"clipboard_get_text", 0},
    {"date_current_datetime", 0},
    {"date_current_date", 0},
    {"date_current_time", 0},
    {"date_create_datetime", 6},
    {"date_create_date", 3},
    {"date_create_time", 3},
    {"date_valid_datetime", 6},
    {"date_valid_date", 3},
    {"date_valid_time", 3},
    {"date_inc_year", 2},
    {"date_inc_month", 2},
    {"date_inc_week", 2},
    {"date_inc_day", 2},
    {"date_inc_hour", 2},
    {"date_inc_minute", 2},
    {"date_inc_second", 2},
    {"date_get_year", 1},
    {"date_get_month", 1},
    {"date_get_week", 1},
    {"date_get_day", 1},
    {"date_get_hour", 1},
    {"date_get_minute", 1},
    {"date_get_second", 1},
    {"date_get_weekday", 1},
    {"date_get_day_of_year", 1},
    {"date_get_hour_of_year", 1},
    {"date_get_minute_of_year", 1},
    {"date_get_second_of_year", 1},
    {"date_year_span", 2},
    {"date_month_span", 2},
    {"date_week_span", 2},
    {"date_day_span", 2},
    {"date_hour_span", 2},
    {"date_minute_span", 2},
    {"date_second_span", 2},
    {"date_compare_datetime", 2},
    {"date_compare_date", 2},
    {"date_compare_time", 2},
    {"date_date_of", 1},
    {"date_time_of", 1},
    {"date_datetime_string", 1},
    {"date_date_string", 1},
    {"date_time_string", 1},
    {"date_days_in_month", 1},
    {"date_days_in_year", 1},
    {"date_leap_year", 1},
    {"date_is_today", 1},
};

TEST(MiscRegistry, EveryFunctionInOrderWithItsArgumentCount) {
  // Runs before the first lookup below.
  AssembleRunner();
  int previous = -1;
  // Each entry is checked three ways: the name is found, the argument count matches, and the index
  // is greater than the previous entry's.
  for (const Expected& e : kMiscFunctions) {
    const int index = FindBuiltinFunction(e.name);
    // ASSERT stops the test here so that a negative index is never used to read
    // RegisteredFunctions.
    ASSERT_GE(index, 0) << e.name << " is not registered";
    EXPECT_EQ(RegisteredFunctions()[index].argumentCount, e.argumentCount) << e.name;
    // Only increasing order is required, not adjacent indices.
    EXPECT_GT(index, previous) << e.name << " is registered out of order";
    previous = index;
  }
}

}  // namespace
}  // namespace hearth
