// Stacks, queues and lists through their functions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "datastructures/ds_queue.h"
#include "code/random_generator.h"
#include "ds_call.h"

namespace hearth {
namespace {

using test::Call;
using test::CallId;
using test::IsReal;
using test::IsString;

// Pop and top on an empty stack return real 0 instead of failing. Pushes come back last in, first
// out, and a string entry keeps its kind. ds_stack_copy takes the target first and the source
// second.
TEST(DsStack, PushPopTopAndEmptyResults) {
  int s = CallId("ds_stack_create");
  EXPECT_EQ(Call("ds_stack_empty", {s}).real, 1);
  EXPECT_TRUE(IsReal(Call("ds_stack_pop", {s}), 0));
  EXPECT_TRUE(IsReal(Call("ds_stack_top", {s}), 0));
  Call("ds_stack_push", {s, 1});
  Call("ds_stack_push", {s, "two"});
  EXPECT_EQ(Call("ds_stack_size", {s}).real, 2);
  EXPECT_EQ(Call("ds_stack_empty", {s}).real, 0);
  EXPECT_TRUE(IsString(Call("ds_stack_top", {s}), "two"));
  EXPECT_TRUE(IsString(Call("ds_stack_pop", {s}), "two"));
  EXPECT_TRUE(IsReal(Call("ds_stack_pop", {s}), 1));
  Call("ds_stack_push", {s, 3});
  int copy = CallId("ds_stack_create");
  Call("ds_stack_push", {copy, 9});
  Call("ds_stack_push", {copy, 9});
  // Copying into a stack that already holds two 9s replaces them: afterwards the copy has size 1
  // and top 3, so nothing is appended to the old contents.
  Call("ds_stack_copy", {copy, s});
  // Clearing the source after the copy shows that the copy keeps its own entries.
  Call("ds_stack_clear", {s});
  EXPECT_EQ(Call("ds_stack_size", {s}).real, 0);
  EXPECT_EQ(Call("ds_stack_size", {copy}).real, 1);
  EXPECT_TRUE(IsReal(Call("ds_stack_top", {copy}), 3));
  Call("ds_stack_destroy", {s});
  Call("ds_stack_destroy", {copy});
}

// Entries of both kinds leave in the order they arrived. Head and tail read the two ends without
// removing anything.
TEST(DsQueue, FirstInFirstOut) {
  int q = CallId("ds_queue_create");
  for (const RValue& v : {RValue(1), RValue("b"), RValue(3)}) Call("ds_queue_enqueue", {q, v});
  EXPECT_TRUE(IsReal(Call("ds_queue_head", {q}), 1));
  EXPECT_TRUE(IsReal(Call("ds_queue_tail", {q}), 3));
  EXPECT_TRUE(IsReal(Call("ds_queue_dequeue", {q}), 1));
  EXPECT_TRUE(IsString(Call("ds_queue_dequeue", {q}), "b"));
  EXPECT_EQ(Call("ds_queue_size", {q}).real, 1);
  EXPECT_TRUE(IsReal(Call("ds_queue_dequeue", {q}), 3));
  // Once the queue is drained, dequeue, head and tail each return real 0. The function name is
  // streamed so that a failure names the call.
  for (const char* f : {"ds_queue_dequeue", "ds_queue_head", "ds_queue_tail"})
    EXPECT_TRUE(IsReal(Call(f, {q}), 0)) << f;
  EXPECT_EQ(Call("ds_queue_empty", {q}).real, 1);
  Call("ds_queue_destroy", {q});
}

// The storage grows 16 at a time and moves back to the start only once the dequeued
// part is over 16 entries and over half of what is in use.
TEST(DsQueue, StorageGrowsAndCompactsByItsRules) {
  // Each case gives the enqueues and dequeues done on a fresh queue, then the tail index, head
  // index and storage length expected afterwards.
  struct Case {
    int enqueues, dequeues;
    int tail, head, length;
  };
  // Traces: with 17 entries the storage passes 16 and grows to 32. At 20/16 the head of 16 is not
  // over 16, so nothing moves. At 20/17, 17 is over 16 and over half of 20, so the 3 live entries
  // move to the start (tail 3, head 0). At 40/17, 17 is not over half of 40, so the head stays. At
  // 40/21 the queue compacts to tail 19. Storage for 40 entries is 48.
  const std::vector<Case> cases = {
      {1, 0, 1, 0, 16},   {16, 0, 16, 0, 16}, {17, 0, 17, 0, 32}, {20, 16, 20, 16, 32},
      {20, 17, 3, 0, 32}, {40, 17, 40, 17, 48}, {40, 21, 19, 0, 48},
  };
  for (const Case& c : cases) {
    // The queue is built directly rather than through the functions, so that its index accessors
    // can be read.
    CDS_Queue q;
    for (int i = 0; i < c.enqueues; ++i) q.Enqueue(i);
    for (int i = 0; i < c.dequeues; ++i) EXPECT_EQ(q.Dequeue().real, i);
    EXPECT_EQ(q.TailIndex(), c.tail) << c.enqueues << "/" << c.dequeues;
    EXPECT_EQ(q.HeadIndex(), c.head) << c.enqueues << "/" << c.dequeues;
    EXPECT_EQ(q.StorageLength(), c.length) << c.enqueues << "/" << c.dequeues;
    // The values enqueued are 0, 1, 2, ..., so the head must hold the dequeue count and the tail
    // must hold enqueues - 1. This shows that entries keep their values when compaction moves
    // them.
    EXPECT_EQ(q.Head().real, c.dequeues);
    EXPECT_EQ(q.Tail().real, c.enqueues - 1);
  }
}

// Reads a list through the functions only: it asks for the size once, then calls find_value for
// each position from 0.
std::vector<RValue> ListContents(int list) {
  std::vector<RValue> out;
  int n = static_cast<int>(Call("ds_list_size", {list}).real);
  for (int i = 0; i < n; ++i) out.push_back(Call("ds_list_find_value", {list, i}));
  return out;
}

// Quotes strings and cuts reals to four characters of std::to_string. For example 5 becomes "5.00"
// and 30 becomes "30.0", so the number of decimals shrinks as the integer part grows.
std::string Describe(const std::vector<RValue>& values) {
  std::string s;
  for (const RValue& v : values) {
    if (!s.empty()) s += ",";
    s += v.IsString() ? "'" + v.string.str() + "'" : std::to_string(v.real).substr(0, 4);
  }
  return s;
}

// Trace: 10,20,30. Inserting at 3, which equals the count, appends 40. Inserting at 0 gives
// 5,10,20,30,40. Inserting at 6 or -1 and replacing at 5 all fall outside and are ignored.
// Replacing at 2 gives 5,10,'x',30,40. Deleting at 5 is ignored, and deleting at 1 leaves
// 5,'x',30,40.
TEST(DsList, PositionalEditsIgnoreOutOfRangePositions) {
  int l = CallId("ds_list_create");
  for (int v : {10, 20, 30}) Call("ds_list_add", {l, v});
  Call("ds_list_insert", {l, 3, 40});   // at count: appends
  Call("ds_list_insert", {l, 0, 5});
  Call("ds_list_insert", {l, 6, 99});   // beyond count: nothing
  Call("ds_list_insert", {l, -1, 99});
  Call("ds_list_replace", {l, 5, 99});  // at count: nothing
  Call("ds_list_replace", {l, 2, "x"});
  Call("ds_list_delete", {l, 5});
  Call("ds_list_delete", {l, 1});
  EXPECT_EQ(Describe(ListContents(l)), "5.00,'x',30.0,40.0");
  EXPECT_TRUE(IsReal(Call("ds_list_find_value", {l, 4}), 0));
  EXPECT_TRUE(IsReal(Call("ds_list_find_value", {l, -1}), 0));
  Call("ds_list_add", {l, 30});
  // After appending another 30 the list is 5,'x',30,40,30. find_index returns the first match, 2.
  EXPECT_EQ(Call("ds_list_find_index", {l, 30}).real, 2);
  EXPECT_EQ(Call("ds_list_find_index", {l, "x"}).real, 1);
  // The string "30" does not match the real 30, so the result is -1.
  EXPECT_EQ(Call("ds_list_find_index", {l, "30"}).real, -1);
  Call("ds_list_destroy", {l});
}

// Positions are read like every integer argument: halves to even, saturated at the
// ends of the range, and NaN is position 0.
TEST(DsList, PositionsRoundLikeEveryIntegerArgument) {
  // Trace: 1.5 and 2.5 both round to 2, since halves go to the even neighbour. A position of 0.5
  // rounds to 0. 1e10 and -1e10 saturate far outside the list and change nothing. 2^32 also
  // changes nothing, so it saturates rather than wrapping to position 0.
  const double nan = std::nan("");
  struct Case {
    const char* function;
    std::vector<RValue> args;  // after the id
    const char* contents;
  };
  const std::vector<Case> cases = {
      {"ds_list_insert", {nan, "x"}, "'x',10.0,20.0,30.0"},
      {"ds_list_replace", {nan, "x"}, "'x',20.0,30.0"},
      {"ds_list_delete", {nan}, "20.0,30.0"},
      {"ds_list_insert", {1.5, "x"}, "10.0,20.0,'x',30.0"},
      {"ds_list_insert", {2.5, "x"}, "10.0,20.0,'x',30.0"},
      {"ds_list_delete", {0.5}, "20.0,30.0"},
      {"ds_list_insert", {1e10, "x"}, "10.0,20.0,30.0"},
      {"ds_list_insert", {-1e10, "x"}, "10.0,20.0,30.0"},
      {"ds_list_replace", {4294967296.0, "x"}, "10.0,20.0,30.0"},
  };
  for (const Case& c : cases) {
    int l = CallId("ds_list_create");
    for (int v : {10, 20, 30}) Call("ds_list_add", {l, v});
    // The list id is the first argument, followed by the case's own arguments.
    std::vector<RValue> args = {l};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Call(c.function, args);
    EXPECT_EQ(Describe(ListContents(l)), c.contents) << c.function << " " << c.args[0].real;
    // A NaN position reads the same entry as position 0.
    EXPECT_EQ(Describe({Call("ds_list_find_value", {l, nan})}), Describe({Call("ds_list_find_value", {l, 0})}));
    // A huge position saturates past the end, so the read returns real 0.
    EXPECT_TRUE(IsReal(Call("ds_list_find_value", {l, 1e10}), 0));
    Call("ds_list_destroy", {l});
  }
}

// Reals sort before strings in ascending order, and descending order reverses the whole sequence.
// Strings compare byte by byte, so 'B' comes before 'a' and the prefix 'a' comes before 'ab'. An
// empty list sorts without error.
TEST(DsList, SortOrdersRealsBeforeStringsAndTreatsEqualsByDirection) {
  struct Case {
    std::vector<RValue> input;
    bool ascending;
    std::string expected;
  };
  // Equal entries are told apart by their string component, which the order ignores.
  RValue firstTwo = 2, secondTwo = 2;
  firstTwo.string = "first";
  secondTwo.string = "second";
  const std::vector<Case> cases = {
      {{3, "a", 1}, true, "1.00,3.00,'a'"},
      {{3, "a", 1}, false, "'a',3.00,1.00"},
      {{"b", "B", "a", "ab"}, true, "'B','a','ab','b'"},
      {{}, true, ""},
  };
  for (const Case& c : cases) {
    int l = CallId("ds_list_create");
    for (const RValue& v : c.input) Call("ds_list_add", {l, v});
    Call("ds_list_sort", {l, c.ascending ? 1 : 0});
    EXPECT_EQ(Describe(ListContents(l)), c.expected);
    Call("ds_list_destroy", {l});
  }
  // The direction argument is read as true from 0.5 up: 0.5 sorts ascending and 0.49 sorts
  // descending. This differs from positions, where 0.5 rounds to 0. The two equal 2s stay in
  // insertion order when ascending and are swapped when descending, so the descending result is
  // exactly the ascending one reversed.
  for (bool ascending : {true, false}) {
    int l = CallId("ds_list_create");
    for (const RValue& v : {firstTwo, RValue(1), secondTwo}) Call("ds_list_add", {l, v});
    Call("ds_list_sort", {l, ascending ? 0.5 : 0.49});
    std::vector<RValue> sorted = ListContents(l);
    if (ascending) {
      EXPECT_EQ(sorted[0].real, 1);
      EXPECT_EQ(sorted[1].string.view(), "first");
      EXPECT_EQ(sorted[2].string.view(), "second");
    } else {
      EXPECT_EQ(sorted[0].string.view(), "second");
      EXPECT_EQ(sorted[1].string.view(), "first");
      EXPECT_EQ(sorted[2].real, 1);
    }
    Call("ds_list_destroy", {l});
  }
}

TEST(DsList, ShuffleFollowsTheRandomSeed) {
  // Builds 0..9, seeds the generator, shuffles, and returns the printed order. The list is
  // destroyed before returning, so each call starts fresh.
  auto shuffled = [](uint32_t seed) {
    int l = CallId("ds_list_create");
    for (int i = 0; i < 10; ++i) Call("ds_list_add", {l, i});
    SetRandomSeed(seed);
    Call("ds_list_shuffle", {l});
    std::vector<RValue> out = ListContents(l);
    Call("ds_list_destroy", {l});
    return Describe(out);
  };
  std::string a = shuffled(5);
  // The same seed must give the same order, and a different seed must give a different one.
  EXPECT_EQ(a, shuffled(5));
  EXPECT_NE(a, shuffled(6));
  // Still a permutation.
  EXPECT_EQ(a.size(), std::string("0.00,1.00,2.00,3.00,4.00,5.00,6.00,7.00,8.00,9.00").size());
  // Together with the length check, finding each of 0.00 ... 9.00 shows that no entry was lost or
  // duplicated.
  for (int i = 0; i < 10; ++i) EXPECT_NE(a.find(std::to_string(i) + ".00"), std::string::npos);
  // Same draws as the generator gives directly: i then j, 8 x count swaps.
  SetRandomSeed(5);
  std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int k = 0; k < 80; ++k) {
    int i = static_cast<int>(RandomInteger(10));
    int j = static_cast<int>(RandomInteger(10));
    std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
  }
  std::string want;
  for (int v : expected) want += (want.empty() ? "" : ",") + std::to_string(v) + ".00";
  EXPECT_EQ(a, want);
}

}  // namespace
}  // namespace hearth
