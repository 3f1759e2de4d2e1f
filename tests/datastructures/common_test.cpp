// What every kind shares: ids, the missing-id error, registration, precision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datastructures/ds_tables.h"
#include "datastructures/ds_values.h"
#include "ds_call.h"
#include "runner/assemble.h"

namespace hearth {
namespace {

using test::Call;
using test::ErrorWatch;

// Create returns the lowest free id. After ids 2 and 0 are freed, the next three creates return 0,
// 2 and 3. Destroying an id twice returns false, and Get outside the used range returns null.
TEST(DsIds, CreationTakesTheLowestFreeSlot) {
  DsTable<CDS_Stack> table;
  EXPECT_EQ(table.Create(), 0);
  EXPECT_EQ(table.Create(), 1);
  EXPECT_EQ(table.Create(), 2);
  EXPECT_TRUE(table.Destroy(2));
  EXPECT_TRUE(table.Destroy(0));
  EXPECT_FALSE(table.Destroy(0));
  EXPECT_EQ(table.Create(), 0);
  EXPECT_EQ(table.Create(), 2);
  EXPECT_EQ(table.Create(), 3);
  EXPECT_EQ(table.Get(-1), nullptr);
  EXPECT_EQ(table.Get(4), nullptr);
}

TEST(DsIds, KindsHaveSeparateTables) {
  // Each kind numbers its ids separately, so the stack and the list may share a number.
  int stack = test::CallId("ds_stack_create");
  int list = test::CallId("ds_list_create");
  ErrorWatch watch;
  // The list id may or may not name a stack; destroying the stack must not touch the list.
  Call("ds_stack_destroy", {stack});
  Call("ds_list_add", {list, 5});
  EXPECT_FALSE(watch.Any());
  // No error was reported and the list still holds its one element, so destroying the stack left
  // the list alone.
  EXPECT_EQ(Call("ds_list_size", {list}).real, 1);
  Call("ds_list_destroy", {list});
}

// Every function that takes an id reports the same error for a bad one and returns 0.
TEST(DsIds, MissingIdsAreReportedAndReturnZero) {
  struct Case {
    const char* name;
    std::vector<RValue> args;
  };
  // No table holds 1e6 structures, so this id names nothing in any kind. ds_grid_width checks a
  // negative id instead.
  const RValue bad = 1e6;
  // The second arguments are valid where one is needed, so only the id can cause the error.
  const std::vector<Case> cases = {
      {"ds_stack_size", {bad}},
      {"ds_stack_pop", {bad}},
      {"ds_stack_destroy", {bad}},
      {"ds_queue_empty", {bad}},
      {"ds_queue_dequeue", {bad}},
      {"ds_list_find_index", {bad, 1}},
      {"ds_list_write", {bad}},
      {"ds_map_find_value", {bad, 1}},
      {"ds_map_read", {bad, "91010000"}},
      {"ds_priority_find_min", {bad}},
      {"ds_grid_get", {bad, 0, 0}},
      {"ds_grid_width", {-1}},
      {"ds_grid_get_disk_sum", {bad, 0, 0, 1}},
      {"ds_stack_copy", {bad, 0}},
  };
  for (const Case& c : cases) {
    ErrorWatch watch;
    // Each handler is called straight from the registry with null for its first two parameters,
    // just as in the string function tests.
    AssembleRunner();
    int index = FindBuiltinFunction(c.name);
    ASSERT_GE(index, 0) << c.name;
    RValue slots[kMaxFunctionArguments];
    for (size_t i = 0; i < c.args.size(); ++i) slots[i] = c.args[i];
    RValue result;
    RegisteredFunctions()[static_cast<size_t>(index)].handler(nullptr, nullptr, static_cast<int>(c.args.size()),
                                                              slots, result);
    // Every case must return real 0 and leave the missing-structure message as the last error.
    EXPECT_TRUE(test::IsReal(result, 0)) << c.name;
    EXPECT_NE(watch.Last().find("Data structure with index does not exist."), std::string::npos) << c.name;
  }
}

// NaN would round to 0; as an id it names no structure rather than the first one.
TEST(DsIds, NaNNamesNoStructure) {
  const double nan = std::nan("");
  const struct {
    const char* create;
    const char* function;
    bool (*exists)();
  } cases[] = {
      {"ds_stack_create", "ds_stack_size", [] { return DsTables().stacks.Get(0) != nullptr; }},
      {"ds_queue_create", "ds_queue_empty", [] { return DsTables().queues.Get(0) != nullptr; }},
      {"ds_list_create", "ds_list_size", [] { return DsTables().lists.Get(0) != nullptr; }},
      {"ds_list_create", "ds_list_destroy", [] { return DsTables().lists.Get(0) != nullptr; }},
      {"ds_map_create", "ds_map_write", [] { return DsTables().maps.Get(0) != nullptr; }},
      {"ds_priority_create", "ds_priority_clear", [] { return DsTables().priorities.Get(0) != nullptr; }},
      {nullptr, "ds_grid_width", [] { return DsTables().grids.Get(0) != nullptr; }},
      {nullptr, "ds_grid_destroy", [] { return DsTables().grids.Get(0) != nullptr; }},
  };
  for (const auto& c : cases) {
    // Creation takes the lowest free slot, so this makes sure structure 0 exists.
    bool made = false;
    // If structure 0 is missing, it is created, grids with a 1 by 1 size. Since creation takes the
    // lowest free slot, the new id must be 0.
    if (!c.exists()) {
      const RValue id = c.create ? Call(c.create) : Call("ds_grid_create", {1, 1});
      ASSERT_EQ(id.real, 0) << c.function;
      made = true;
    }
    ErrorWatch watch;
    // NaN must be reported as a missing id instead of acting on structure 0. For the destroy
    // cases, exists() afterwards proves that structure 0 survived.
    EXPECT_TRUE(test::IsReal(Call(c.function, {nan}), 0)) << c.function;
    EXPECT_NE(watch.Last().find("Data structure with index does not exist."), std::string::npos) << c.function;
    EXPECT_TRUE(c.exists()) << c.function;
    if (made) {
      // The kind's destroy function is found by cutting the name at its last underscore. For
      // example, "ds_priority_clear" becomes "ds_priority", then "ds_priority_destroy".
      const std::string destroy = std::string(c.function).substr(0, std::string(c.function).rfind('_')) + "_destroy";
      Call(destroy, {0});
    }
  }
}

// A copy with a missing second id must report an error and leave list a with its one element.
TEST(DsIds, CopyNeedsBothIdsValid) {
  int a = test::CallId("ds_list_create");
  Call("ds_list_add", {a, 7});
  ErrorWatch watch;
  Call("ds_list_copy", {a, 99999});
  EXPECT_TRUE(watch.Any());
  EXPECT_EQ(Call("ds_list_size", {a}).real, 1);
  Call("ds_list_destroy", {a});
}

TEST(DsIds, IdsAreRoundedHalfToEven) {
  DsTable<CDS_List>& lists = DsTables().lists;
  int id = lists.Create();
  lists.Get(id)->Add(1);
  // id + 0.4 rounds down to id, so the size is the list's single element.
  EXPECT_EQ(Call("ds_list_size", {id + 0.4}).real, 1);
  // id + 0.5 goes to id when id is even and to id + 1 when odd.
  double half = id + 0.5;
  int rounded = (id % 2 == 0) ? id : id + 1;
  ErrorWatch watch;
  Call("ds_list_size", {half});
  // For example, if id is 3, then 3.5 rounds to 4, and if id is 2, then 2.5 rounds to 2. An error
  // appears exactly when the rounded id names no list.
  EXPECT_EQ(watch.Any(), lists.Get(rounded) == nullptr);
  lists.Destroy(id);
}

// Each ds_ function must be registered, and its argumentCount must match the count that compiled
// code passes.
TEST(DsRegistry, EveryFunctionIsRegisteredWithItsArgumentCount) {
  AssembleRunner();
  const std::vector<std::pair<const char*, int>> expected = {
      {"ds_set_precision", 1}, {"ds_stack_create", 0}, {"ds_stack_destroy", 1}, {"ds_stack_clear", 1},
      {"ds_stack_copy", 2}, {"ds_stack_size", 1}, {"ds_stack_empty", 1}, {"ds_stack_push", 2},
      {"ds_stack_pop", 1}, {"ds_stack_top", 1}, {"ds_stack_write", 1}, {"ds_stack_read", 2},
      {"ds_queue_create", 0}, {"ds_queue_destroy", 1}, {"ds_queue_clear", 1}, {"ds_queue_copy", 2},
      {"ds_queue_size", 1}, {"ds_queue_empty", 1}, {"ds_queue_enqueue", 2}, {"ds_queue_dequeue", 1},
      {"ds_queue_head", 1}, {"ds_queue_tail", 1}, {"ds_queue_write", 1}, {"ds_queue_read", 2},
      {"ds_list_create", 0}, {"ds_list_destroy", 1}, {"ds_list_clear", 1}, {"ds_list_copy", 2},
      {"ds_list_size", 1}, {"ds_list_empty", 1}, {"ds_list_add", 2}, {"ds_list_insert", 3},
      {"ds_list_replace", 3}, {"ds_list_delete", 2}, {"ds_list_find_index", 2}, {"ds_list_find_value", 2},
      {"ds_list_sort", 2}, {"ds_list_shuffle", 1}, {"ds_list_write", 1}, {"ds_list_read", 2},
      {"ds_map_create", 0}, {"ds_map_destroy", 1}, {"ds_map_clear", 1}, {"ds_map_copy", 2},
      {"ds_map_size", 1}, {"ds_map_empty", 1}, {"ds_map_add", 3}, {"ds_map_replace", 3},
      {"ds_map_delete", 2}, {"ds_map_exists", 2}, {"ds_map_find_value", 2}, {"ds_map_find_previous", 2},
      {"ds_map_find_next", 2}, {"ds_map_find_first", 1}, {"ds_map_find_last", 1}, {"ds_map_write", 1},
      {"ds_map_read", 2}, {"ds_priority_create", 0}, {"ds_priority_destroy", 1}, {"ds_priority_clear", 1},
      {"ds_priority_copy", 2}, {"ds_priority_size", 1}, {"ds_priority_empty", 1}, {"ds_priority_add", 3},
      {"ds_priority_change_priority", 3}, {"ds_priority_find_priority", 2}, {"ds_priority_delete_value", 2},
      {"ds_priority_delete_min", 1}, {"ds_priority_find_min", 1}, {"ds_priority_delete_max", 1},
      {"ds_priority_find_max", 1}, {"ds_priority_write", 1}, {"ds_priority_read", 2}, {"ds_grid_create", 2},
      {"ds_grid_destroy", 1}, {"ds_grid_copy", 2}, {"ds_grid_resize", 3}, {"ds_grid_width", 1},
      {"ds_grid_height", 1}, {"ds_grid_clear", 2}, {"ds_grid_set", 4}, {"ds_grid_add", 4},
      {"ds_grid_multiply", 4}, {"ds_grid_set_region", 6}, {"ds_grid_add_region", 6},
      {"ds_grid_multiply_region", 6}, {"ds_grid_set_disk", 5}, {"ds_grid_add_disk", 5},
      {"ds_grid_multiply_disk", 5}, {"ds_grid_set_grid_region", 8}, {"ds_grid_add_grid_region", 8},
      {"ds_grid_multiply_grid_region", 8}, {"ds_grid_get", 3}, {"ds_grid_get_sum", 5}, {"ds_grid_get_max", 5},
      {"ds_grid_get_min", 5}, {"ds_grid_get_mean", 5}, {"ds_grid_get_disk_sum", 4},
      {"ds_grid_get_disk_max", 4}, {"ds_grid_get_disk_min", 4}, {"ds_grid_get_disk_mean", 4},
      {"ds_grid_value_exists", 6}, {"ds_grid_value_x", 6}, {"ds_grid_value_y", 6},
      {"ds_grid_value_disk_exists", 5}, {"ds_grid_value_disk_x", 5}, {"ds_grid_value_disk_y", 5},
      {"ds_grid_shuffle", 1}, {"ds_grid_write", 1}, {"ds_grid_read", 2},
  };
  for (const auto& [name, count] : expected) {
    int index = FindBuiltinFunction(name);
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(RegisteredFunctions()[static_cast<size_t>(index)].argumentCount, count) << name;
  }
}

// Saves the global DsPrecision when built and restores it when destroyed, so a test that changes
// the tolerance does not affect later tests.
struct PrecisionGuard {
  double saved = DsPrecision();
  ~PrecisionGuard() { DsPrecision() = saved; }
};

// CompareValues returns -1, 0 or 1. Reals are equal when they differ by no more than the
// tolerance. Every real orders before every string, and strings compare as unsigned bytes, with
// case mattering. With precision 0, 1e6 and 1e6 + 1e-7 count as equal, because 1e-7 is below 1e-12
// × 1e6 = 1e-6.
TEST(DsCompare, ToleranceAndKindOrder) {
  PrecisionGuard guard;
  struct Case {
    double precision;
    RValue a, b;
    int expected;
  };
  const std::vector<Case> cases = {
      {1e-8, 1.0, 1.000000001, 0},
      {1e-8, 1.0, 1.0000001, -1},
      {1e-8, 2.0, 1.0, 1},
      {0.0, 1.0, 1.000000001, -1},     // the relative tolerance is 1e-12 here
      {0.0, 1e6, 1e6 + 1e-7, 0},       // ... but scales with the magnitude
      {0.0, 0.0, 1e-13, 0},            // ... and never drops below 1e-12
      {0.5, 1.0, 1.5, 0},
      {1e-8, 1e9, "", -1},             // every real before every string
      {1e-8, "a", -1e9, 1},
      {1e-8, "ab", "b", -1},
      {1e-8, "ab", "a", 1},
      {1e-8, "B", "a", -1},            // case-sensitive, by byte
      {1e-8, "\xe9", "z", 1},          // bytes compare unsigned
  };
  for (const Case& c : cases) {
    DsPrecision() = c.precision;
    // The message shows both sides' real and string parts so that a failing case can be
    // identified.
    EXPECT_EQ(CompareValues(c.a, c.b), c.expected) << c.a.real << " " << c.a.string.view() << " / " << c.b.real;
  }
}

TEST(DsCompare, SetPrecisionTakesTheMagnitude) {
  PrecisionGuard guard;
  // ds_set_precision stores the magnitude, so -0.25 becomes 0.25.
  Call("ds_set_precision", {-0.25});
  EXPECT_EQ(DsPrecision(), 0.25);
  Call("ds_set_precision", {0});
  int list = test::CallId("ds_list_create");
  Call("ds_list_add", {list, 1.0});
  // With precision 0, the gap of 1e-9 exceeds the 1e-12 floor, so the search misses and gives -1.
  // Once precision is 1e-8, the same value matches at index 0.
  EXPECT_EQ(Call("ds_list_find_index", {list, 1.000000001}).real, -1);
  Call("ds_set_precision", {1e-8});
  EXPECT_EQ(Call("ds_list_find_index", {list, 1.000000001}).real, 0);
  Call("ds_list_destroy", {list});
}

}  // namespace
}  // namespace hearth
