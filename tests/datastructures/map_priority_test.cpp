// Sorted maps and priority queues through their functions.
#include <gtest/gtest.h>

#include <vector>

#include "datastructures/ds_map.h"
#include "datastructures/ds_priority.h"
#include "ds_call.h"

namespace hearth {
namespace {

using test::Call;
using test::CallId;
using test::IsReal;
using test::IsString;

// Adding an equal key keeps both entries (size 2), and lookups use the first one added. Replace
// with a key within the tolerance, and delete, both act on that first entry, so after the delete
// "y" is found.
TEST(DsMap, EqualKeysKeepTheFirstForLookups) {
  int m = CallId("ds_map_create");
  Call("ds_map_add", {m, 5, "x"});
  Call("ds_map_add", {m, 5, "y"});
  EXPECT_TRUE(IsString(Call("ds_map_find_value", {m, 5}), "x"));
  EXPECT_EQ(Call("ds_map_size", {m}).real, 2);
  Call("ds_map_replace", {m, 5.000000001, "z"});  // equal within the tolerance
  EXPECT_TRUE(IsString(Call("ds_map_find_value", {m, 5}), "z"));
  Call("ds_map_delete", {m, 5});
  EXPECT_TRUE(IsString(Call("ds_map_find_value", {m, 5}), "y"));
  // Replacing or deleting an absent key changes nothing: the size stays 1.
  Call("ds_map_replace", {m, 6, "absent"});
  Call("ds_map_delete", {m, 6});
  EXPECT_EQ(Call("ds_map_size", {m}).real, 1);
  EXPECT_EQ(Call("ds_map_exists", {m, 5}).real, 1);
  // The string "5" is a different key from the real 5.
  EXPECT_EQ(Call("ds_map_exists", {m, "5"}).real, 0);
  EXPECT_TRUE(IsReal(Call("ds_map_find_value", {m, 6}), 0));
  Call("ds_map_destroy", {m});
}

// Items come back in key order: reals ascending, then strings. FindFirst and FindLast return the
// two ends of that order.
TEST(DsMap, KeysStayOrderedRealsBeforeStrings) {
  CDS_Map map;
  for (const RValue& k : {RValue("b"), RValue(3), RValue("a"), RValue(-1), RValue(2)}) map.Add(k, 0);
  std::vector<std::string> keys;
  for (const auto& [k, v] : map.Items()) keys.push_back(k.IsString() ? k.string.str() : std::to_string(int(k.real)));
  EXPECT_EQ(keys, (std::vector<std::string>{"-1", "2", "3", "a", "b"}));
  EXPECT_TRUE(IsReal(map.FindFirst(), -1));
  EXPECT_TRUE(IsString(map.FindLast(), "b"));
}

// Keys passed to find_next and find_previous need not be present. 1.5 falls between 1 and 2. Past
// either end the result is real 0, except that a string above every key gives the greatest key.
// Keys within the tolerance act like the key they are near.
TEST(DsMap, PreviousAndNextKeys) {
  int m = CallId("ds_map_create");
  Call("ds_map_add", {m, 1, "one"});
  Call("ds_map_add", {m, 2, "two"});
  Call("ds_map_add", {m, "k", "kay"});
  struct Case {
    const char* function;
    RValue key;
    RValue expected;
  };
  const std::vector<Case> cases = {
      {"ds_map_find_next", 0, 1},        {"ds_map_find_next", 1, 2},
      {"ds_map_find_next", 1.5, 2},      {"ds_map_find_next", 2, "k"},
      {"ds_map_find_next", "k", 0},      {"ds_map_find_next", 1.000000001, 2},
      {"ds_map_find_previous", 2, 1},    {"ds_map_find_previous", 1, 0},
      {"ds_map_find_previous", "k", 2},  {"ds_map_find_previous", 1.5, 1},
      {"ds_map_find_previous", "z", "k"},  // beyond every key: the greatest key
      {"ds_map_find_previous", 1.999999999, 1},
  };
  for (const Case& c : cases) {
    RValue got = Call(c.function, {m, c.key});
    // Kind, real and string are compared separately, so a miss (real 0) cannot pass as a found
    // real key.
    EXPECT_EQ(got.kind, c.expected.kind) << c.function << " " << c.key.real;
    EXPECT_EQ(got.real, c.expected.real) << c.function << " " << c.key.real;
    EXPECT_EQ(got.string.view(), c.expected.string.view()) << c.function;
  }
  // On an empty map, first, last, previous and next all return real 0.
  int empty = CallId("ds_map_create");
  for (const char* f : {"ds_map_find_first", "ds_map_find_last"}) EXPECT_TRUE(IsReal(Call(f, {empty}), 0));
  EXPECT_TRUE(IsReal(Call("ds_map_find_previous", {empty, 5}), 0));
  EXPECT_TRUE(IsReal(Call("ds_map_find_next", {empty, 5}), 0));
  Call("ds_map_destroy", {m});
  Call("ds_map_destroy", {empty});
}

TEST(DsMap, CopyIsIndependent) {
  int a = CallId("ds_map_create");
  int b = CallId("ds_map_create");
  Call("ds_map_add", {a, "k", 1});
  Call("ds_map_add", {b, "old", 1});
  // The target comes first. The "old" key that b held before is gone afterwards, so the copy
  // replaces the contents rather than merging into them. Clearing a then shows that b does not
  // share a's storage.
  Call("ds_map_copy", {b, a});
  Call("ds_map_clear", {a});
  EXPECT_EQ(Call("ds_map_empty", {a}).real, 1);
  EXPECT_EQ(Call("ds_map_exists", {b, "k"}).real, 1);
  EXPECT_EQ(Call("ds_map_exists", {b, "old"}).real, 0);
  Call("ds_map_destroy", {a});
  Call("ds_map_destroy", {b});
}

// Joins the string component of each stored value in storage order. With single-letter values, the
// result spells out the order of the entries.
std::string PriorityOrder(const CDS_Priority& p) {
  std::string s;
  for (const RValue& v : p.Values()) s += v.string.view();
  return s;
}

// Among equal priorities the entry at the lowest position wins. Deleting an entry moves the last
// entry into its slot. For 1,2,2,1 on a,b,c,d: min a and max b; deleting a leaves d,b,c, and
// deleting b leaves a,d,c.
TEST(DsPriority, ExtremesPreferTheLowestPosition) {
  struct Case {
    std::vector<double> priorities;  // values are "a", "b", "c", ... in that order
    const char* min;
    const char* max;
    const char* afterDeleteMin;
    const char* afterDeleteMax;
  };
  const std::vector<Case> cases = {
      {{3, 1, 1}, "b", "a", "ac", "cb"},
      {{1, 2, 2, 1}, "a", "b", "dbc", "adc"},
      {{5}, "a", "a", "", ""},
      {{1, 1.000000001, 0.999999999}, "a", "a", "cb", "cb"},  // equal within the tolerance
  };
  for (const Case& c : cases) {
    CDS_Priority p;
    char name = 'a';
    for (double pr : c.priorities) p.Add(std::string(1, name++), pr);
    EXPECT_TRUE(IsString(p.FindMin(), c.min)) << c.min;
    EXPECT_TRUE(IsString(p.FindMax(), c.max)) << c.max;
    // q is a copy made before either deletion, so the min and max deletions each start from the
    // same contents.
    CDS_Priority q = p;
    EXPECT_TRUE(IsString(p.DeleteMin(), c.min));
    EXPECT_EQ(PriorityOrder(p), c.afterDeleteMin);
    EXPECT_TRUE(IsString(q.DeleteMax(), c.max));
    EXPECT_EQ(PriorityOrder(q), c.afterDeleteMax);
  }
}

TEST(DsPriority, FunctionsByValue) {
  // An empty priority queue returns real 0 from every find and delete.
  int p = CallId("ds_priority_create");
  for (const char* f : {"ds_priority_find_min", "ds_priority_delete_min", "ds_priority_find_max",
                        "ds_priority_delete_max"})
    EXPECT_TRUE(IsReal(Call(f, {p}), 0)) << f;
  Call("ds_priority_add", {p, "a", 3});
  Call("ds_priority_add", {p, "b", 1});
  Call("ds_priority_add", {p, "c", 1});
  // b and c tie at priority 1, and b was added first, so b is removed.
  EXPECT_TRUE(IsString(Call("ds_priority_delete_min", {p}), "b"));
  EXPECT_EQ(Call("ds_priority_find_priority", {p, "a"}).real, 3);
  // The priority of a value that is no longer present reads as 0.
  EXPECT_TRUE(IsReal(Call("ds_priority_find_priority", {p, "b"}), 0));
  Call("ds_priority_change_priority", {p, "c", 10});
  EXPECT_TRUE(IsString(Call("ds_priority_find_max", {p}), "c"));
  EXPECT_TRUE(IsString(Call("ds_priority_find_min", {p}), "a"));
  Call("ds_priority_add", {p, "d", "str"});  // a string priority is above every real
  EXPECT_TRUE(IsString(Call("ds_priority_find_max", {p}), "d"));
  Call("ds_priority_delete_value", {p, "a"});
  // Deleting an absent value changes nothing. Only c and d remain, so the size is 2.
  Call("ds_priority_delete_value", {p, "zz"});
  EXPECT_EQ(Call("ds_priority_size", {p}).real, 2);
  EXPECT_TRUE(IsString(Call("ds_priority_delete_min", {p}), "c"));
  EXPECT_TRUE(IsString(Call("ds_priority_delete_max", {p}), "d"));
  EXPECT_EQ(Call("ds_priority_empty", {p}).real, 1);
  Call("ds_priority_destroy", {p});
}

// The index that finds the extremes must follow every move of an entry.
TEST(DsPriority, IndexAgreesWithAScanAfterMixedEdits) {
  // Random adds, deletions and priority changes are checked against a brute-force scan after every
  // step. Values 0..49 and priorities 0..19 make ties and repeated values common. The local
  // generator keeps the sequence independent of the library's random state.
  CDS_Priority p;
  uint32_t state = 12345;
  auto next = [&state](int n) {
    state = state * 1103515245u + 12345u;
    // The low 8 bits of the state are dropped before taking the remainder.
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
  };
  for (int step = 0; step < 3000; ++step) {
    int op = next(6);
    // Half the draws add an entry, and an empty queue always gets an add, so there is something to
    // delete or change.
    if (op <= 2 || p.Size() == 0) {
      p.Add(next(50), next(20));
    } else if (op == 3) {
      p.DeleteMin();
    } else if (op == 4) {
      p.ChangePriority(next(50), next(20));
    } else {
      p.DeleteValue(next(50));
    }
    if (p.Size() == 0) continue;
    // The first position holding the smallest (largest) priority.
    size_t lo = 0, hi = 0;
    for (size_t i = 1; i < p.Values().size(); ++i) {
      if (p.PriorityAt(int(i)).real < p.PriorityAt(int(lo)).real) lo = i;
      if (p.PriorityAt(int(i)).real > p.PriorityAt(int(hi)).real) hi = i;
    }
    // ASSERT stops at the first disagreement, and the step number shows when it happened.
    ASSERT_EQ(p.FindMin().real, p.Values()[lo].real) << step;
    ASSERT_EQ(p.FindMax().real, p.Values()[hi].real) << step;
  }
}

}  // namespace
}  // namespace hearth
