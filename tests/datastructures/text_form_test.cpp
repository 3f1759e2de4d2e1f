// The hexadecimal text forms: exact bytes, round trips and damaged texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "datastructures/ds_tables.h"
#include "ds_call.h"

namespace hearth {
namespace {

using test::Call;
using test::CallId;
using test::ErrorWatch;
using test::IsReal;
using test::IsString;

// Two uppercase hex digits per byte, in memory order. buf holds the two digits and the terminator.
std::string HexBytes(const void* data, size_t n) {
  std::string s;
  char buf[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", static_cast<const uint8_t*>(data)[i]);
    s += buf;
  }
  return s;
}
// Writes a 32-bit integer low byte first, so 101 becomes "65000000".
std::string I(int32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  return HexBytes(b, 4);
}
// Copies the raw bits of the double and writes them low byte first, like I.
std::string R(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(u >> (8 * i));
  return HexBytes(b, 8);
}
// One value's layout: kind, real, string length, then the string bytes. Both components are always
// present.
std::string V(const RValue& v) {
  return I(static_cast<int32_t>(v.kind)) + R(v.real) + I(static_cast<int32_t>(v.string.size())) +
         HexBytes(v.string.data(), v.string.size());
}

// Entries are written bottom first. The kind word is 0 for a real and 1 for a string.
TEST(DsText, StackBytesAreFixed) {
  CDS_Stack s;
  s.Push(1);
  s.Push("a");
  EXPECT_EQ(s.Write(),
            "65000000"                                              // kind 101
            "02000000"                                              // count
            "00000000" "000000000000F03F" "00000000"                // real 1, empty string
            "01000000" "0000000000000000" "01000000" "61");         // string "a", real 0
}

// The queue writes its tail (2), head (1) and storage length (16), then every storage slot. That
// includes the dequeued "a", which dequeue does not clear, and the empty slots past the tail.
TEST(DsText, EachKindWritesItsLayout) {
  CDS_Queue q;
  q.Enqueue("a");
  q.Enqueue(2);
  q.Dequeue();
  std::string queue = I(201) + I(2) + I(1) + I(16) + V("a") + V(2);
  for (int i = 2; i < 16; ++i) queue += V(0);
  EXPECT_EQ(q.Write(), queue);

  CDS_List l;
  l.Add(3);
  l.Add("x");
  EXPECT_EQ(l.Write(), I(301) + I(2) + V(3) + V("x"));

  // Map text lists every key in key order (2 before "k"), then every value in the same order.
  CDS_Map m;
  m.Add("k", 1);
  m.Add(2, "v");
  EXPECT_EQ(m.Write(), I(401) + I(2) + V(2) + V("k") + V("v") + V(1));

  // Priority text lists the priorities in storage order, then the values.
  CDS_Priority p;
  p.Add("a", 5);
  p.Add("b", 2);
  EXPECT_EQ(p.Write(), I(501) + I(2) + V(5) + V(2) + V("a") + V("b"));

  // Grid text gives the width and height, then the cells with the first coordinate outer: (0,0),
  // (0,1), (1,0), (1,1).
  CDS_Grid g(2, 2);
  g.Cell(1, 0) = RValue("s");
  g.Cell(0, 1) = RValue(1.5);
  EXPECT_EQ(g.Write(), I(601) + I(2) + I(2) + V(0) + V(1.5) + V("s") + V(0));

  // Both components are written whatever the kind.
  RValue odd("str");
  odd.real = -2;
  CDS_List both;
  both.Add(odd);
  EXPECT_EQ(both.Write(), I(301) + I(1) + I(1) + R(-2) + I(3) + "737472");
}

TEST(DsText, QueueTextAfterCompaction) {
  int q = CallId("ds_queue_create");
  for (int i = 0; i < 20; ++i) Call("ds_queue_enqueue", {q, i});
  for (int i = 0; i < 17; ++i) Call("ds_queue_dequeue", {q});
  // 20 enqueues and 17 dequeues trigger compaction: tail 3, head 0, storage 32.
  std::string text = Call("ds_queue_write", {q}).string.str();
  EXPECT_EQ(text.substr(0, 32), I(201) + I(3) + I(0) + I(32));
  // The header is 32 hex digits: four integers of 8 digits each. Every one of the 32 slots holds a
  // real with an empty string, so each slot is as long as V(0).
  EXPECT_EQ(text.size(), 32 + 32 * V(0).size());
  Call("ds_queue_destroy", {q});
}

// Storage past the tail is 0 in every text written here, but a text read may carry
// other values there: they stay in place, through enqueues and through compaction.
TEST(DsText, QueueKeepsStoragePastTheTail) {
  // This text holds tail 1, head 0 and storage 18, with "live" in slot 0 and "stale" in slot 17,
  // past the tail.
  std::string text = I(201) + I(1) + I(0) + I(18) + V("live");
  for (int i = 1; i < 18; ++i) text += V(i == 17 ? RValue("stale") : RValue(0));
  CDS_Queue q;
  ASSERT_TRUE(q.Read(text));
  EXPECT_EQ(q.Write(), text);
  // The tail reaches 17, within the 18 slots already read, so the storage does not grow.
  for (int i = 0; i < 16; ++i) q.Enqueue(100 + i);  // overwrites entries 1 ... 16
  for (int i = 0; i < 17; ++i) q.Dequeue();         // compacts: 17 > 16 and > 17 / 2
  EXPECT_EQ(q.Size(), 0);
  // After compaction slots 0 to 16 read 0, while slot 17, past the old tail, still holds "stale".
  std::string after = I(201) + I(0) + I(0) + I(18);
  for (int i = 0; i < 17; ++i) after += V(0);
  after += V("stale");
  EXPECT_EQ(q.Write(), after);
}

// One populated structure of each kind, its text, and a check that a structure read
// back from the text behaves like the original.
struct RoundTrip {
  const char* kind;
  std::function<std::string()> write;                        // builds a structure and writes it
  std::function<std::string(const std::string&)> readWrite;  // reads into a fresh one and writes
  std::function<void(const std::string&)> behaves;
};

// Every call builds new closures, so each test gets structures of its own.
std::vector<RoundTrip> RoundTrips() {
  return {
      {"stack",
       [] {
         CDS_Stack s;
         // An empty string is included so that a string of length 0 is written and read back.
         for (const RValue& v : {RValue(1.25), RValue(""), RValue("top")}) s.Push(v);
         return s.Write();
       },
       [](const std::string& t) {
         CDS_Stack s;
         EXPECT_TRUE(s.Read(t));
         return s.Write();
       },
       [](const std::string& t) {
         CDS_Stack s;
         s.Read(t);
         EXPECT_TRUE(IsString(s.Pop(), "top"));
         EXPECT_TRUE(IsString(s.Pop(), ""));
         EXPECT_TRUE(IsReal(s.Pop(), 1.25));
       }},
      {"queue",
       [] {
         CDS_Queue q;
         // 19 enqueues and 2 dequeues leave 17 entries with the head at 2, below the compaction
         // threshold.
         for (int i = 0; i < 19; ++i) q.Enqueue(i);
         q.Dequeue();
         q.Dequeue();
         return q.Write();
       },
       [](const std::string& t) {
         CDS_Queue q;
         EXPECT_TRUE(q.Read(t));
         return q.Write();
       },
       [](const std::string& t) {
         CDS_Queue q;
         q.Read(t);
         EXPECT_EQ(q.Size(), 17);
         EXPECT_TRUE(IsReal(q.Dequeue(), 2));
         // The tail moves from 19 to 49, past the 32 slots read, so the storage must grow after a
         // read.
         for (int i = 0; i < 30; ++i) q.Enqueue(100 + i);  // grows past what was read
         EXPECT_TRUE(IsReal(q.Tail(), 129));
       }},
      {"list",
       [] {
         CDS_List l;
         // Negative zero, a huge real and a string with an embedded NUL check that the exact bytes
         // survive.
         for (const RValue& v : {RValue("b"), RValue(-0.0), RValue(1e300), RValue(std::string("n\0ul", 4))}) l.Add(v);
         return l.Write();
       },
       [](const std::string& t) {
         CDS_List l;
         EXPECT_TRUE(l.Read(t));
         return l.Write();
       },
       [](const std::string& t) {
         CDS_List l;
         l.Read(t);
         EXPECT_EQ(l.FindIndex(std::string("n\0ul", 4)), 3);
       }},
      {"map",
       [] {
         CDS_Map m;
         // Key 1 is added twice and both entries are kept, so the size is 5. FindNext(1) skips the
         // second 1 and returns 3.
         for (int k : {5, 1, 3, 1}) m.Add(k, k * 10);
         m.Add("s", "t");
         return m.Write();
       },
       [](const std::string& t) {
         CDS_Map m;
         EXPECT_TRUE(m.Read(t));
         return m.Write();
       },
       [](const std::string& t) {
         CDS_Map m;
         m.Read(t);
         EXPECT_TRUE(IsReal(m.FindNext(1), 3));
         EXPECT_TRUE(IsString(m.FindValue("s"), "t"));
         EXPECT_EQ(m.Size(), 5);
       }},
      {"priority",
       [] {
         CDS_Priority p;
         // The priorities (i*7)%4 are 0,3,2,1,0,3 for values 0..5. DeleteMin removes value 0, the
         // first of the two zeros.
         for (int i = 0; i < 6; ++i) p.Add(i, (i * 7) % 4);
         p.DeleteMin();
         return p.Write();
       },
       [](const std::string& t) {
         CDS_Priority p;
         EXPECT_TRUE(p.Read(t));
         return p.Write();
       },
       [](const std::string& t) {
         CDS_Priority p;
         p.Read(t);
         // Priorities 3 3 2 1 0 for values 5 1 2 3 4: 5 went to the front when 0 was
         // deleted, so it is the first of the two largest.
         EXPECT_TRUE(IsReal(p.DeleteMax(), 5));
         EXPECT_TRUE(IsReal(p.FindMin(), 4));
       }},
      {"grid",
       [] {
         CDS_Grid g(3, 2);
         g.Cell(2, 1) = RValue("corner");
         g.Cell(0, 1) = RValue(-7);
         return g.Write();
       },
       [](const std::string& t) {
         // The grids start at other sizes: a read takes its dimensions from the text.
         CDS_Grid g(0, 0);
         EXPECT_TRUE(g.Read(t));
         return g.Write();
       },
       [](const std::string& t) {
         CDS_Grid g(1, 1);
         g.Read(t);
         EXPECT_EQ(g.Width(), 3);
         EXPECT_EQ(g.Height(), 2);
         EXPECT_TRUE(IsString(g.Get(2, 1), "corner"));
         EXPECT_TRUE(IsReal(g.Get(0, 1), -7));
       }},
  };
}

TEST(DsText, EveryKindRoundTrips) {
  for (const RoundTrip& rt : RoundTrips()) {
    SCOPED_TRACE(rt.kind);
    std::string text = rt.write();
    EXPECT_EQ(rt.readWrite(text), text);
    std::string lower;
    // Write produces uppercase hex, so the lowered copy checks that lowercase is also accepted.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(rt.readWrite(lower + "F"), text);  // either case; an odd last digit is ignored
    rt.behaves(text);
  }
}

// A strict prefix of a text always lacks bytes it announces: the read is refused and
// the structure keeps what it had.
TEST(DsText, TruncatedTextsAreRefused) {
  for (const RoundTrip& rt : RoundTrips()) {
    SCOPED_TRACE(rt.kind);
    std::string text = rt.write();
    // Every even-length prefix is tried, from the empty text up to the text minus its last byte.
    for (size_t cut = 0; cut + 2 <= text.size(); cut += 2) {
      std::string prefix = text.substr(0, cut);
      bool ok = true;
      if (std::string(rt.kind) == "stack") ok = CDS_Stack().Read(prefix);
      if (std::string(rt.kind) == "queue") ok = CDS_Queue().Read(prefix);
      if (std::string(rt.kind) == "list") ok = CDS_List().Read(prefix);
      if (std::string(rt.kind) == "map") ok = CDS_Map().Read(prefix);
      if (std::string(rt.kind) == "priority") ok = CDS_Priority().Read(prefix);
      if (std::string(rt.kind) == "grid") ok = CDS_Grid(0, 0).Read(prefix);
      ASSERT_FALSE(ok) << "cut at " << cut;
    }
  }
}

TEST(DsText, InconsistentHeadersAreRefused) {
  struct Case {
    const char* what;
    const char* kind;
    std::string text;
  };
  // In order, the bad fields are: count -1; a count far beyond the single value; value kind 2; a
  // string length of 100 with 2 bytes present; tail 1 below head 2; tail 3 beyond storage 2; head
  // -1; width -1; 65536 by 65536 cells with one value given; a map key without its value; and two
  // priorities with only one value.
  const std::vector<Case> cases = {
      {"negative count", "list", I(301) + I(-1)},
      {"count beyond the text", "list", I(301) + I(0x7FFFFFFF) + V(1)},
      {"unknown value kind", "stack", I(101) + I(1) + I(2) + R(0) + I(0)},
      {"string longer than the text", "stack", I(101) + I(1) + I(1) + R(0) + I(100) + "6162"},
      {"queue head after tail", "queue", I(201) + I(1) + I(2) + I(2) + V(1) + V(2)},
      {"queue tail beyond storage", "queue", I(201) + I(3) + I(0) + I(2) + V(1) + V(2)},
      {"queue negative head", "queue", I(201) + I(1) + I(-1) + I(2) + V(1) + V(2)},
      {"grid negative width", "grid", I(601) + I(-1) + I(-1) + V(1)},
      {"grid larger than the text", "grid", I(601) + I(65536) + I(65536) + V(1)},
      {"map missing its values", "map", I(401) + I(1) + V(1)},
      {"priority missing its values", "priority", I(501) + I(2) + V(1) + V(2) + V(3)},
  };
  for (const Case& c : cases) {
    std::string k = c.kind;
    bool ok = k == "stack"      ? CDS_Stack().Read(c.text)
              : k == "queue"    ? CDS_Queue().Read(c.text)
              : k == "list"     ? CDS_List().Read(c.text)
              : k == "map"      ? CDS_Map().Read(c.text)
              : k == "priority" ? CDS_Priority().Read(c.text)
                                : CDS_Grid(0, 0).Read(c.text);
    EXPECT_FALSE(ok) << c.what;
  }
}

// A text that is only incomplete or of the wrong kind is refused silently, while non-hex
// characters raise an error. In every case the stack keeps its "keep" entry.
TEST(DsText, ReadFunctionsLeaveTheStructureAloneOnBadText) {
  int s = CallId("ds_stack_create");
  Call("ds_stack_push", {s, "keep"});
  std::string kept = Call("ds_stack_write", {s}).string.str();
  struct Case {
    const char* what;
    std::string text;
    bool reported;
  };
  const std::vector<Case> cases = {
      {"another kind's text", I(201) + I(0) + I(0) + I(0), false},
      {"empty text", "", false},
      {"truncated", kept.substr(0, kept.size() - 2), false},
      {"not hexadecimal", "zz", true},
      {"bad pair after good ones", I(101) + I(0) + "0G", true},
  };
  for (const Case& c : cases) {
    ErrorWatch watch;
    Call("ds_stack_read", {s, c.text});
    EXPECT_EQ(watch.Any(), c.reported) << c.what;
    EXPECT_EQ(Call("ds_stack_write", {s}).string.view(), kept) << c.what;
  }
  ErrorWatch watch;
  Call("ds_stack_read", {s, "zz"});
  EXPECT_NE(watch.Last().find("not a valid hexadecimal value"), std::string::npos);
  // A valid empty stack text replaces the contents, leaving size 0.
  Call("ds_stack_read", {s, I(101) + I(0)});
  EXPECT_EQ(Call("ds_stack_size", {s}).real, 0);
  Call("ds_stack_destroy", {s});
}

// A copy replaces the whole target and shares nothing with its source afterwards.
TEST(DsText, CopiesAreWholeAndIndependent) {
  struct Kind {
    const char* prefix;
    std::function<int()> create;
    std::function<void(int, int)> fill;  // (id, seed)
  };
  // Each fill depends on its seed, so the source and target differ before the copy. The queue fill
  // changes how many entries it adds. The grid fill resizes, so the copy must take the source's
  // dimensions too.
  const std::vector<Kind> kinds = {
      {"stack", [] { return CallId("ds_stack_create"); }, [](int id, int k) { Call("ds_stack_push", {id, k}); }},
      {"queue", [] { return CallId("ds_queue_create"); },
       [](int id, int k) {
         for (int i = 0; i < 20 + k; ++i) Call("ds_queue_enqueue", {id, i});
         Call("ds_queue_dequeue", {id});
       }},
      {"list", [] { return CallId("ds_list_create"); }, [](int id, int k) { Call("ds_list_add", {id, k}); }},
      {"map", [] { return CallId("ds_map_create"); }, [](int id, int k) { Call("ds_map_add", {id, k, "v"}); }},
      {"priority", [] { return CallId("ds_priority_create"); },
       [](int id, int k) {
         Call("ds_priority_add", {id, k, -k});
         Call("ds_priority_add", {id, "w", k});
       }},
      {"grid", [] { return static_cast<int>(Call("ds_grid_create", {2, 1}).real); },
       [](int id, int k) {
         Call("ds_grid_resize", {id, 1 + k, 2});
         Call("ds_grid_set", {id, 0, 1, k});
       }},
  };
  for (const Kind& k : kinds) {
    std::string p = std::string("ds_") + k.prefix + "_";
    int source = k.create(), target = k.create();
    k.fill(source, 1);
    k.fill(target, 2);
    k.fill(target, 3);
    // The target comes first. Its text must then equal the source's text.
    Call(p + "copy", {target, source});
    std::string copied = Call(p + "write", {source}).string.str();
    EXPECT_EQ(Call(p + "write", {target}).string.view(), copied) << k.prefix;
    // Changing the source afterwards must leave the target unchanged.
    k.fill(source, 4);
    EXPECT_EQ(Call(p + "write", {target}).string.view(), copied) << k.prefix;
    // Copying a structure onto itself must leave it unchanged.
    Call(p + "copy", {target, target});
    EXPECT_EQ(Call(p + "write", {target}).string.view(), copied) << k.prefix;
    Call(p + "destroy", {source});
    Call(p + "destroy", {target});
  }
}

// One entry of each kind goes through write and then read into a second structure. The second must
// write the same text and report size 1. Grids are tested separately because their create takes
// dimensions and they have no size function.
TEST(DsText, FunctionsRoundTripThroughText) {
  struct Kind {
    const char* prefix;
    std::function<void(int)> fill;
  };
  const std::vector<Kind> kinds = {
      {"stack", [](int id) { Call("ds_stack_push", {id, "v"}); }},
      {"queue", [](int id) { Call("ds_queue_enqueue", {id, 4}); }},
      {"list", [](int id) { Call("ds_list_add", {id, 2.5}); }},
      {"map", [](int id) { Call("ds_map_add", {id, "k", 8}); }},
      {"priority", [](int id) { Call("ds_priority_add", {id, "x", 1}); }},
  };
  for (const Kind& k : kinds) {
    std::string p = std::string("ds_") + k.prefix + "_";
    int a = CallId(p + "create");
    int b = CallId(p + "create");
    k.fill(a);
    // The text must be a string before its string component is passed on.
    RValue text = Call(p + "write", {a});
    ASSERT_TRUE(text.IsString()) << k.prefix;
    Call(p + "read", {b, text});
    EXPECT_EQ(Call(p + "write", {b}).string.view(), text.string.view()) << k.prefix;
    EXPECT_EQ(Call(p + "size", {b}).real, 1) << k.prefix;
    Call(p + "destroy", {a});
    Call(p + "destroy", {b});
  }
  int g = static_cast<int>(Call("ds_grid_create", {2, 3}).real);
  int h = static_cast<int>(Call("ds_grid_create", {0, 0}).real);
  Call("ds_grid_set", {g, 1, 2, "c"});
  // Reading into a 0 by 0 grid takes the 2 by 3 shape from the text.
  Call("ds_grid_read", {h, Call("ds_grid_write", {g})});
  EXPECT_EQ(Call("ds_grid_height", {h}).real, 3);
  EXPECT_TRUE(IsString(Call("ds_grid_get", {h, 1, 2}), "c"));
  Call("ds_grid_destroy", {g});
  Call("ds_grid_destroy", {h});
}

}  // namespace
}  // namespace hearth
