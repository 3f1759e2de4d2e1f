/*
 * Exercises CVariableList, which stores values by numeric variable id with two-dimensional array
 * cells, together with the variable-name registry, the global scope record, and how scripts handle
 * argument variables and appended strings. The CodeTest fixture gives access to Runner() for game
 * settings, and to Run and Get for executing snippets against the instance self. The stream tests
 * write a list with SaveToStream, rewind with Seek(0) and read it back with LoadFromStream, which
 * replaces whatever the target list held. Global variables go through DeclareGlobalVar,
 * SaveGlobalVariables, RenewGameStartParts and LoadGlobalVariables, in that order.
 */
#include "code_fixture.h"
#include "base/game_runtime.h"
#include "base/stream.h"

namespace hearth::test {
namespace {

using Variables = CodeTest;

// Setting index 5 of id 100 makes indices 0 to 4 readable as real 0. Reading index 6, past the
// end, fails, and so does reading the unknown id 101.
TEST_F(Variables, ArrayCellsBetweenExistingOnesExist) {
  CVariableList list;
  list.SetValue(100, 5, RValue(1.0));
  RValue v("untouched");
  for (int i = 0; i <= 4; ++i) {
    ASSERT_TRUE(list.GetValue(100, i, v)) << i;
    EXPECT_TRUE(v.IsReal());
    EXPECT_EQ(v.real, 0);
  }
  v = RValue("untouched");
  EXPECT_FALSE(list.GetValue(100, 6, v));
  EXPECT_EQ(v.string.view(), "untouched");  // out is left alone on failure
  EXPECT_FALSE(list.GetValue(101, 0, v));

  // With UninitializedIsZero on, the same read past the end succeeds and gives real 0.
  Runner().GameSettings.UninitializedIsZero = true;
  ASSERT_TRUE(list.GetValue(100, 6, v));
  EXPECT_TRUE(v.IsReal());
  EXPECT_EQ(v.real, 0);
}

// Declare adds an entry holding real 0 only for an id not yet present, and leaves an existing id's
// value alone. Assign replaces all of the target's entries with a deep copy, which is why id 1
// disappears from copy.
TEST_F(Variables, DeclareAndAssign) {
  CVariableList list;
  list.SetValue(7, 0, RValue("x"));
  list.Declare(7);  // exists: nothing changes
  list.Declare(8);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Entries()[0].value.string.view(), "x");
  EXPECT_TRUE(list.Entries()[1].value.IsReal());

  // A flat index of 32001 lies past one row of 32000 cells, so it exercises the second row of
  // storage.
  list.SetValue(8, 32001, RValue(3.0));
  CVariableList copy;
  copy.SetValue(1, 0, RValue(1.0));
  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 2u);
  RValue v;
  ASSERT_TRUE(copy.GetValue(8, 32001, v));
  EXPECT_EQ(v.real, 3);
  EXPECT_FALSE(copy.GetValue(1, 0, v));
  list.SetValue(8, 32001, RValue(4.0));  // the copy is deep
  ASSERT_TRUE(copy.GetValue(8, 32001, v));
  EXPECT_EQ(v.real, 3);
}

// Flat indices split into rows of 32000 cells. For example, 64001 = 2 * 32000 + 1 is row 2, column
// 1. Row 0 reaches index 3 and so has 4 cells, row 1 is never touched, and the round trip must
// keep that empty row.
TEST_F(Variables, StreamRoundTripKeepsEmptyRows) {
  CVariableList list;
  list.SetValue(100000, 0, RValue("plain"));
  list.SetValue(100000, 2 * 32000 + 1, RValue(5.0));  // row 1 stays empty
  list.SetValue(100000, 3, RValue("row0"));
  // Twelve further ids lengthen the saved stream. Reading id 200012 checks the last entry, and
  // Remaining() == 0 shows the load consumed every byte.
  for (int id = 1; id <= 12; ++id) list.SetValue(200000 + id, 0, RValue(static_cast<double>(id)));
  CStream s;
  list.SaveToStream(s);
  s.Seek(0);
  CVariableList loaded;
  // The preset id 9 is dropped because loading replaces the list, so the count matches the saved
  // list exactly.
  loaded.SetValue(9, 0, RValue(9.0));
  loaded.LoadFromStream(s);
  ASSERT_EQ(loaded.Count(), list.Count());
  const RVariable& e = loaded.Entries()[0];
  ASSERT_EQ(e.array.size(), 3u);
  EXPECT_EQ(e.array[0].size(), 4u);
  EXPECT_TRUE(e.array[1].empty());
  EXPECT_EQ(e.array[2].size(), 2u);
  RValue v;
  ASSERT_TRUE(loaded.GetValue(100000, 0, v));
  EXPECT_EQ(v.string.view(), "plain");
  ASSERT_TRUE(loaded.GetValue(100000, 64001, v));
  EXPECT_EQ(v.real, 5);
  ASSERT_TRUE(loaded.GetValue(200012, 0, v));
  EXPECT_EQ(v.real, 12);
  EXPECT_EQ(s.Remaining(), 0);

  // Another version reads as empty.
  CStream other;
  // A header of 441 instead of the 440 used by the saved format makes the load yield an empty
  // list.
  other.WriteInteger(441);
  other.WriteInteger(3);
  other.Seek(0);
  loaded.LoadFromStream(other);
  EXPECT_EQ(loaded.Count(), 0u);
}

// The stream is built by hand: a header of 440, a count of 2, and two entries that share id
// 100001. Each entry holds an integer, a real, a string and a final integer. A hint of 0 points at
// the first entry, yet the lookup must still return the later value, 2.
TEST_F(Variables, RepeatedIdInAStreamFindsTheNewestEntry) {
  CStream s;
  s.WriteInteger(440);
  s.WriteInteger(2);
  for (double value : {1.0, 2.0}) {
    s.WriteInteger(100001);
    s.WriteInteger(0);
    s.WriteReal(value);
    s.WriteString("");
    s.WriteInteger(0);
  }
  s.Seek(0);
  CVariableList list;
  list.LoadFromStream(s);
  int32_t hint = 0;  // pointing at the older entry
  RValue v;
  ASSERT_TRUE(list.GetValue(100001, 0, v, &hint));
  EXPECT_EQ(v.real, 2);
}

TEST_F(Variables, Names) {
  // A fresh name gets an id of at least kFirstUserVariableId and keeps it on later lookups.
  // Built-in names resolve to their lower built-in ids, unknown ids report placeholder names, and
  // lookups are case-sensitive.
  const int32_t id = FindVariableId("some_fresh_name");
  EXPECT_GE(id, kFirstUserVariableId);
  EXPECT_EQ(FindVariableId("some_fresh_name"), id);
  EXPECT_EQ(VariableName(id), "some_fresh_name");
  EXPECT_EQ(FindVariableId("argument0"), FindBuiltinVariable("argument0"));
  EXPECT_LT(FindVariableId("argument0"), kFirstUserVariableId);
  EXPECT_EQ(VariableName(kFirstUserVariableId + 5000000), "<unknown variable>");
  EXPECT_EQ(VariableName(600), "<unknown built-in variable>");
  EXPECT_EQ(FindBuiltinVariable("Argument0"), -1);  // case-sensitive
}

TEST_F(Variables, GlobalScopeRecord) {
  // The scope record covers user ids beyond the first 10000 as well. Declaring a built-in id such
  // as 5 has no effect.
  DeclareGlobalVar(kFirstUserVariableId + 12000);  // beyond the first 10000 marks
  DeclareGlobalVar(5);                              // built-in ids are ignored
  EXPECT_TRUE(IsGlobalVar(kFirstUserVariableId + 12000));
  EXPECT_FALSE(IsGlobalVar(5));
  EXPECT_FALSE(IsGlobalVar(kFirstUserVariableId + 50000));
  GlobalVariables().SetValue(kFirstUserVariableId + 1, 0, RValue("g"));
  CStream s;
  // Saving and then calling RenewGameStartParts clears the declarations. Loading restores both the
  // declarations and the stored values, and a global that was declared but never set reads as real
  // 0.
  SaveGlobalVariables(s);
  RenewGameStartParts();  // as a game start does
  EXPECT_FALSE(IsGlobalVar(kFirstUserVariableId + 12000));
  s.Seek(0);
  LoadGlobalVariables(s);
  EXPECT_TRUE(IsGlobalVar(kFirstUserVariableId + 12000));
  RValue v;
  ASSERT_TRUE(GlobalVariables().GetValue(kFirstUserVariableId + 1, 0, v));
  EXPECT_EQ(v.string.view(), "g");
  ASSERT_TRUE(GlobalVariables().GetValue(kFirstUserVariableId + 12000, 0, v));  // declared: real 0

  CStream wrong;
  // A stream starting with 699 is not accepted as a global-variables save, so loading it leaves
  // the current scope record in place.
  wrong.WriteInteger(699);
  wrong.Seek(0);
  LoadGlobalVariables(wrong);  // ignored: the scope stays
  EXPECT_TRUE(IsGlobalVar(kFirstUserVariableId + 12000));
}

TEST_F(Variables, ArgumentVariables) {
  // argument[3] and argument3 name the same storage. argument[99] writes argument0, because an
  // index outside 0 to 15 falls back to 0.
  ASSERT_EQ(Run("argument[3] = 'x'; r = argument3; argument[99] = 5; q = argument0"), "");
  EXPECT_EQ(Get(self, "r").string.view(), "x");
  EXPECT_EQ(Get(self, "q").real, 5);  // an index outside 0..15 is index 0
}

TEST_F(Variables, StringsBuiltInPlaceStayIndependent) {
  // Appending with += must not change strings that were copied from a earlier. RString copies stay
  // independent too, and appending a view of itself doubles the text correctly.
  ASSERT_EQ(Run("a = 'x'; b = a; a += 'y'; c = a; a += 'z'"), "");
  EXPECT_EQ(Get(self, "a").string.view(), "xyz");
  EXPECT_EQ(Get(self, "b").string.view(), "x");
  EXPECT_EQ(Get(self, "c").string.view(), "xy");
  RString s("ab");
  RString t = s;
  s.Append("cd");
  EXPECT_EQ(s.view(), "abcd");
  EXPECT_EQ(t.view(), "ab");
  s.Append(s.view());
  EXPECT_EQ(s.view(), "abcdabcd");
}

}  // namespace
}  // namespace hearth::test
