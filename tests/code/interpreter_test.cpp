/*
 * Runs short programs through the fixture's Run helper and checks either the resulting variables
 * or the text of the first run-time error. The cases cover arrays, real-valued conditions and
 * counts, loop control, switch fall-through, local, global and instance scope, with over object
 * ids, all and noone, the result value of an execution, entry checks on ExecuteCode and its
 * wrappers, read-only builtins, and instance lookup by id. The fixture supplies the running
 * instance self and AddInstance for more instances. Its Get helper yields the string <unset> for a
 * variable that an instance lacks.
 */
#include "code_fixture.h"

namespace hearth::test {
namespace {

using Interpreter = CodeTest;

// One row of the Programs table: a program with either the expected value of r or the expected
// message.
struct ProgramCase {
  const char* program;
  RValue r;             // expected value of r afterwards (when error is null)
  const char* error;    // expected run-time message
};

TEST_F(Interpreter, Programs) {
  // A scalar reads as its own element 0 with one or two indices. Writing a[2] keeps a as element
  // 0, and the gap a[1] reads 0. Conditions count as true only above 0.5. Repeat counts are
  // rounded with halves to even, so 2.5 runs twice, 3.5 four times, and a negative count runs no
  // times. Switch compares strings and reals without conversion and case-sensitively, falling
  // through until break. A break or continue outside any loop ends the program.
  const ProgramCase cases[] = {
      {"a = 3; r = a[0] + a[0,0]", 6.0, nullptr},
      {"a[0] = 4; r = a", 4.0, nullptr},
      {"a = 5; a[2] = 1; r = a * 10 + a[1]", 50.0, nullptr},
      {"a[1, 2] = 7; r = a[1, 2]", 7.0, nullptr},
      {"a[1, 2] = 7; r = a[1]", {}, "Unknown variable a or array index out of bounds"},
      {"a[1] = 1; r = a[3]", {}, "Unknown variable a or array index out of bounds"},
      {"r = u", {}, "Unknown variable u"},
      {"u += 1", {}, "Unknown variable u"},
      {"r = 0; if (0.5) r = 1", 0.0, nullptr},
      {"r = 0; if (0.51) r = 1 else r = 2", 1.0, nullptr},
      {"r = 0; i = 0.5; while (i) { r += 1; if r >= 3 i = 0 }", 3.0, nullptr},
      {"r = 0; repeat (2.5) r += 1", 2.0, nullptr},
      {"r = 0; repeat (3.5) r += 1", 4.0, nullptr},
      {"r = 0; repeat (-1) r += 1", 0.0, nullptr},
      {"r = 0; repeat ('3') r += 1", {}, "Repeat count must be a number"},
      {"r = 0; for (i = 0; i < 10; i += 1) { if i == 3 continue; if i == 6 break; r += i }", 12.0, nullptr},
      {"r = 0; do r += 1 until r >= 3", 3.0, nullptr},
      {"r = 0; do { r += 1; if r == 2 break } until r >= 5", 2.0, nullptr},
      {"r = 0; while (r < 10) { r += 1; if r == 4 exit }", 4.0, nullptr},
      {"r = 1; break; r = 2", 1.0, nullptr},
      {"r = 1; continue; r = 2", 1.0, nullptr},
      {"if ('a') r = 1", {}, "Expression expected"},
      {"while ('a') r = 1", {}, "Boolean expression expected"},
      {"do r = 1 until 'a'", {}, "Boolean expression expected"},
      {"for (r = 0; 'a'; r += 1) {}", {}, "Expression expected"},
      {"for (;i<3;i+=1) r=1", {}, "Statement expected."},
      {"switch ('1') { case 1: r = 1; break; default: r = 2 }", 2.0, nullptr},
      {"switch ('ab') { case 'AB': r = 1; break; case 'ab': r = 2 }", 2.0, nullptr},
      {"switch (2) { case 1: r = 1; case 2: r = 2; case 3: r = 3; break; case 4: r = 4 }", 3.0, nullptr},
      {"r = 0; switch (5) { default: r += 9; case 5: r += 5 }", 14.0, nullptr},
      {"r = 7; switch (1) { case 2: r = 2 }", 7.0, nullptr},
      {"r = 0; switch (1) { case u: r = 2 }", {}, "Unknown variable u"},
      {"r = 0; for (i = 0; i < 3; i += 1) switch (i) { case 1: continue; default: r += 1 }", 2.0, nullptr},
      {"case 1: r = 1", {}, "Case statement only allowed inside switch statement."},
      {"default: r = 1", {}, "Default statement only allowed inside switch statement."},
      {"var a; r = a", {}, "Unknown variable a"},
      {"r = local.a", {}, "Unknown variable a"},
      {"var a; a[2] = 3; r = a[2] + a[1]", 3.0, nullptr},
      {"r = 5; noone.x = 1", {}, "Cannot assign to the variable"},
      {"r = noone.x", {}, "Unknown variable x"},
      {"r = 1; global.g = 3; r = global.g", 3.0, nullptr},
      {"r = g", {}, "Unknown variable g"},
      {"r = a[-1]", {}, "Negative array index"},
      {"r = a[32000]", {}, "Array index >= 32000"},
      {"r = a['x']", {}, "Wrong type of array index"},
      {"s = 'x'; r = s.a", {}, "Wrong type of variable index"},
      {"with ('x') r = 1", {}, "Object id expected"},
      {"with (local) r = 1", {}, "Cannot use local in with statement."},
      {"with (global) r = 1", {}, "Cannot use global in with statement."},
      {"r = 1; with (noone) r = 2", 1.0, nullptr},
      {"r = 3; s = 'a'; s += 1", 3.0, "Wrong type of arguments to +."},
  };
  // TearDown then SetUp gives each program a fresh fixture, so no variables carry over from the
  // previous row.
  for (const ProgramCase& c : cases) {
    TearDown();
    SetUp();
    const std::string error = Run(c.program);
    // Only the message part of the returned error is compared, through MessageOf; r is not checked
    // for these rows.
    if (c.error) {
      EXPECT_EQ(MessageOf(error), c.error) << c.program;
      continue;
    }
    ASSERT_EQ(error, "") << c.program;
    const RValue r = Get(self, "r");
    // The kind is compared first so that a string result cannot pass on a matching real field.
    ASSERT_EQ(r.kind, c.r.kind) << c.program;
    EXPECT_EQ(r.real, c.r.real) << c.program;
  }
}

TEST_F(Interpreter, FailedCompoundAssignmentKeepsTheValue) {
  // The failed += leaves s as the string a.
  EXPECT_EQ(MessageOf(Run("s = 'a'; s += 1")), "Wrong type of arguments to +.");
  EXPECT_EQ(Get(self, "s").string.view(), "a");
}

TEST_F(Interpreter, UninitializedIsZero) {
  // With UninitializedIsZero, unknown variables, array elements out of range and unset locals all
  // read as 0 instead of failing, and u += 1 starts from 0.
  Runner().GameSettings.UninitializedIsZero = true;
  EXPECT_EQ(Run("u += 1; a[1] = 1; r = a[3] + v + local.z"), "");
  EXPECT_EQ(Get(self, "u").real, 1);
  EXPECT_EQ(Get(self, "r").real, 0);
}

TEST_F(Interpreter, LocalsAndInstanceVariables) {
  // After var u, the name refers to the local, so the instance's u keeps 1 and the second
  // assignment goes to the local.
  ASSERT_EQ(Run("u = 1; var u; u = 2; r = u"), "");
  EXPECT_EQ(Get(self, "u").real, 1);
  EXPECT_EQ(Get(self, "r").real, 2);
  // Locals belong to one execution.
  EXPECT_EQ(MessageOf(Run("var u; r = u")), "Unknown variable u");
}

TEST_F(Interpreter, GlobalVar) {
  ASSERT_EQ(Run("g = 1"), "");  // before globalvar: the instance's
  // Once globalvar is declared, g refers to the global, which reads as 0 while unset; the
  // instance's g keeps 1, and the global becomes 5.
  ASSERT_EQ(Run("globalvar g; r = g; g = 5"), "");
  EXPECT_EQ(Get(self, "r").real, 0);
  EXPECT_EQ(Get(self, "g").real, 1);
  RValue v;
  // FindVariableId maps the name to the id used by the global table; 0 is the array element read.
  ASSERT_TRUE(GlobalVariables().GetValue(FindVariableId("g"), 0, v));
  EXPECT_EQ(v.real, 5);
  EXPECT_TRUE(IsGlobalVar(FindVariableId("g")));
}

TEST_F(Interpreter, OwnersAndWith) {
  // Three instances of object 3, one marked destroyed below, and one instance of object 4.
  CInstance* a1 = AddInstance(100010, 3);
  CInstance* a2 = AddInstance(100011, 3);
  CInstance* gone = AddInstance(100012, 3);
  gone->destroyed = true;
  CInstance* b = AddInstance(100013, 4);
  // Writing through object 3 reaches every live instance of it but not the destroyed one. Inside
  // with, other is self, so n counts the two live instances, and reading (3).v gives 7.
  ASSERT_EQ(Run("(3).v = 7; n = 0; with (3) other.n += 1; r = (3).v"), "");
  EXPECT_EQ(Get(a1, "v").real, 7);
  EXPECT_EQ(Get(a2, "v").real, 7);
  EXPECT_EQ(Get(gone, "v").string.view(), "<unset>");
  EXPECT_EQ(Get(self, "n").real, 2);  // two live instances of object 3
  EXPECT_EQ(Get(a1, "n").string.view(), "<unset>");
  EXPECT_EQ(Get(self, "r").real, 7);

  // other inside with is the instance that ran the with statement.
  ASSERT_EQ(Run("with (100013) { q = 4; other.w = q }"), "");
  EXPECT_EQ(Get(self, "w").real, 4);
  EXPECT_EQ(Get(b, "q").real, 4);

  // all: every live instance, break stops, continue goes on.
  ASSERT_EQ(Run("c = 0; with (all) { other.c += 1; if (other.c == 3) break }"), "");
  EXPECT_EQ(Get(self, "c").real, 3);
  ASSERT_EQ(Run("c = 0; with (all) { continue; other.c += 1 }"), "");
  EXPECT_EQ(Get(self, "c").real, 0);
  // break in a with over self ends the enclosing loop.
  ASSERT_EQ(Run("k = 0; repeat (5) { k += 1; with (self) break }"), "");
  EXPECT_EQ(Get(self, "k").real, 1);

  // an id that no instance has: writing does nothing, reading fails.
  EXPECT_EQ(Run("(123456).x = 1"), "");
  EXPECT_EQ(MessageOf(Run("r = (123456).x")), "Unknown variable x");
  // A destroyed instance reads like a missing one, and writing to it leaves it unset.
  EXPECT_EQ(MessageOf(Run("r = (100012).v")), "Unknown variable v");
  EXPECT_EQ(Run("(100012).v = 3"), "");
  EXPECT_EQ(Get(gone, "v").string.view(), "<unset>");
  // An exact instance id reaches that one instance for both writing and reading.
  ASSERT_EQ(Run("(100011).z = 9; r = (100011).z"), "");
  EXPECT_EQ(Get(self, "r").real, 9);
}

TEST_F(Interpreter, AllReadsTheFirstLiveInstance) {
  // With self destroyed, the first live instance that all can read is next.
  self->destroyed = true;
  CInstance* next = AddInstance(100020, 1);
  SetInstanceVariable(next, FindVariableId("t"), 0, RValue(8.0));
  RValue r;
  // Passing true compiles the text as a single expression, so its value becomes the execution's
  // result.
  CCode code("all.t", true);
  ASSERT_TRUE(code.Compile());
  ASSERT_TRUE(ExecuteCode(next, next, &code, r));
  EXPECT_EQ(r.real, 8);
}

TEST_F(Interpreter, ResultIsTheLastReturnAssignmentOrCall) {
  RValue r;
  // The result is the value of the last assignment, here b's 2.
  EXPECT_EQ(Run("a = 1; b = 2", &r), "");
  EXPECT_EQ(r.real, 2);
  // return gives 1 + 5 = 6 and stops, so a = 9 never runs.
  EXPECT_EQ(Run("a = 1; return a + 5; a = 9", &r), "");
  EXPECT_EQ(r.real, 6);
  // exit ends the run and keeps the last assignment's value, 3.
  EXPECT_EQ(Run("a = 3; exit", &r), "");
  EXPECT_EQ(r.real, 3);
}

TEST_F(Interpreter, EntryChecks) {
  RValue r;
  CCode notCompiled("x = 1", false);
  // Uncompiled code is refused before running and leaves an internal error message.
  EXPECT_FALSE(ExecuteCode(self, self, &notCompiled, r));
  EXPECT_EQ(MessageOf(ErrorText()), "Internal Error: Executing non-compiled code.");
  CCode program("x = 1", false);
  ASSERT_TRUE(program.Compile());
  // A null self is refused for statement code, yet the constant expression below runs with both
  // instances null.
  EXPECT_FALSE(ExecuteCode(nullptr, self, &program, r));
  EXPECT_EQ(MessageOf(ErrorText()), "Internal Error: Executing code for nil instance.");
  CCode constant("1 + 1", true);
  ASSERT_TRUE(constant.Compile());
  EXPECT_TRUE(ExecuteCode(nullptr, nullptr, &constant, r));
  EXPECT_EQ(r.real, 2);

  // ExecuteCodeValue sets the result to the string ERROR on failure. ExecuteCodeReported shows one
  // report and leaves the code error flag cleared.
  EXPECT_FALSE(ExecuteCodeValue(self, self, &notCompiled, r));
  EXPECT_EQ(r.string.view(), "ERROR");
  EXPECT_FALSE(ExecuteCodeReported(self, self, &notCompiled, r));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(CodeErrorFlag());
}

TEST_F(Interpreter, ReadOnlyBuiltinCannotBeAssigned) {
  static bool called = false;
  // The builtin registry outlives a single test, so the variable is registered only when it is
  // absent. The setter flips called, which shows whether an assignment ever reached it.
  if (FindBuiltinVariable("test_readonly") < 0) {
    RegisterBuiltinVariable(
        "test_readonly", [](CInstance*, int32_t, RValue& out) { out.SetReal(5); return true; },
        [](CInstance*, int32_t, const RValue&) { called = true; return true; }, false);
  }
  RValue r;
  EXPECT_EQ(Run("r = test_readonly", &r), "");
  EXPECT_EQ(r.real, 5);
  EXPECT_EQ(MessageOf(Run("test_readonly = 1")), "Cannot assign to the variable");
  EXPECT_FALSE(called);
  // Declaring a local with a builtin's name is rejected at compile time.
  EXPECT_EQ(MessageOf(CompileError("var test_readonly")), "Cannot redeclare a builtin variable.");
}

TEST_F(Interpreter, ErrorsStopEverythingAfterThem) {
  // The error stops the program: a was set, and d never is.
  EXPECT_EQ(MessageOf(Run("a = 1; b = c; d = 1")), "Unknown variable c");
  EXPECT_EQ(Get(self, "a").real, 1);
  EXPECT_EQ(Get(self, "d").string.view(), "<unset>");
  // Two errors in one execution: only the first is kept.
  EXPECT_EQ(MessageOf(Run("for (i = 0; i < 3; i += 1) { if (i == 1) r = nope1; }")), "Unknown variable nope1");
}

}  // namespace
}  // namespace hearth::test

namespace hearth::test {
namespace {

// Lookups are repeated so that each instance is found once, and then found again through a
// position remembered from an earlier search.
TEST_F(Interpreter, FindInstanceByIdChecksItsRememberedPositions) {
  CInstance* a = AddInstance(100100, 1);
  CInstance* b = AddInstance(100200, 1);
  EXPECT_EQ(FindInstanceById(100100), a);
  EXPECT_EQ(FindInstanceById(100200), b);
  EXPECT_EQ(FindInstanceById(100100), a);  // from the second remembered position
  a->destroyed = true;
  // A destroyed instance is no longer found for reading.
  EXPECT_EQ(FindInstanceById(100100), nullptr);
  EXPECT_EQ(RoomInstances().FindById(100100, true), a);  // writing accepts it; the caller skips it
  EXPECT_EQ(FindInstanceById(424242), nullptr);
  EXPECT_EQ(FindInstanceById(100200), b);
  // The positions are only hints: after the room changes they are checked again.
  RoomInstances().Clear();
  EXPECT_EQ(FindInstanceById(100200), nullptr);
  // A new instance given the same id after Clear is the one returned, so a hint left from before
  // the clear is not trusted.
  CInstance* c = AddInstance(100200, 2);
  EXPECT_EQ(FindInstanceById(100200), c);
}

}  // namespace
}  // namespace hearth::test
