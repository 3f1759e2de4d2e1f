// Native library calls through "external_define" and "external_call": kinds of
// arguments and results, the library lookup, and every refused definition or call.
#include <gtest/gtest.h>

#include <filesystem>

#include "../code/code_fixture.h"
#include "extensions/external_calls.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// The program path points at the test library, so the library lookup searches that library's
// folder. The original path is restored in TearDown.
class ExternalCalls : public test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Runner().SecureMode = false;
    FreeAllExternalLibraries();
    // Libraries are looked for beside the game: here, the test library's folder.
    savedProgram = Runner().options.programPath;
    Runner().options.programPath = HEARTH_TEST_LIBRARY;
  }
  void TearDown() override {
    Runner().SecureMode = false;
    FreeAllExternalLibraries();
    Runner().options.programPath = savedProgram;
    CodeTest::TearDown();
  }

  // The name a game written for another system would use.
  static std::string Library() { return "hearthtest.dll"; }
  // Calls the registered builtin by name directly, without compiling any game code.
  static RValue Call(std::string_view name, const std::vector<RValue>& args) {
    return test::CallRegistered(name, args, nullptr, nullptr, false);
  }
  double Define(const std::vector<RValue>& args) { return Call("external_define", args).real; }
  // Defines calls_made with call type 0, a real result and no arguments, then reads the library's
  // counter. calls_made does not add to the counter itself, so two readings compare equal when no
  // other call reached the library.
  double CallsMade() {
    const double id = Define({Library(), "calls_made", 0, 0, 0});
    return Call("external_call", {id}).real;
  }
  std::string savedProgram;
};

TEST_F(ExternalCalls, RealsAndStringsCrossInBothDirections) {
  const double add = Call("external_define2", {Library(), "add_reals", 0, 0, 0}).real;
  const double greet = Call("external_define1", {Library(), "greet", 1, 1}).real;
  // The full external_define form is library, name, call type, result type, argument count, then
  // one type per argument. Here repeat_text gets call type 1 and returns a string (1), taking a
  // string (1) and then a real (0).
  const double repeat = Define({Library(), "repeat_text", 1, 1, 2, 1, 0});
  // In external_define1 the argument type comes before the result type: text_length takes a string
  // (1) and returns a real (0).
  const double length = Call("external_define1", {Library(), "text_length", 1, 0}).real;
  const double none = Call("external_define0", {Library(), "no_text", 1}).real;
  ASSERT_EQ(reports, std::vector<std::string>{});
  EXPECT_EQ(Call("external_call2", {add, 1.5, 2.25}).real, 3.75);
  // The plain external_call works from the definition's own count, so the sum -1 + 1 gives 0.
  EXPECT_EQ(Call("external_call", {add, -1, 1}).real, 0);

  const RValue hello = Call("external_call1", {greet, "world"});
  ASSERT_TRUE(hello.IsString());
  // The library reuses its buffer: the first result must already be a copy.
  const RValue again = Call("external_call", {repeat, "ab", 3});
  EXPECT_EQ(hello.string.view(), "Hello, world");
  EXPECT_EQ(again.string.view(), "ababab");
  EXPECT_EQ(Call("external_call1", {length, "four"}).real, 4);

  // no_text returns a null pointer, which still comes back as an empty string rather than a real.
  const RValue empty = Call("external_call0", {none});
  EXPECT_TRUE(empty.IsString());
  EXPECT_EQ(empty.string.view(), "");
}

TEST_F(ExternalCalls, ArgumentsGoAsTheDefinitionSaysWhateverTheValueHolds) {
  const double add = Call("external_define2", {Library(), "add_reals", 0, 0, 0}).real;
  RValue text("not a number");
  text.real = 7;  // a string value keeps a real component of its own
  // The definition says real, so the string value's real part of 7 is sent, and 7 + 1 gives 8.
  EXPECT_EQ(Call("external_call2", {add, text, 1}).real, 8);
  const double length = Call("external_define1", {Library(), "text_length", 1, 0}).real;
  EXPECT_EQ(Call("external_call1", {length, 12345}).real, 0);  // a real passes its (empty) string
}

TEST_F(ExternalCalls, ManyRealArguments) {
  const double weigh = Call("external_define5", {Library(), "weigh5", 0}).real;
  // Each argument gets its own decimal place: 1 + 20 + 300 + 4000 + 50000 gives 54321, which
  // proves the argument order.
  EXPECT_EQ(Call("external_call5", {weigh, 1, 2, 3, 4, 5}).real, 54321);
  // Eleven types fill the sixteen argument slots of a call.
  std::vector<RValue> define = {Library(), "sum11", 0, 0, 11};
  for (int i = 0; i < 11; ++i) define.emplace_back(0);
  const double sum11 = Define(define);
  std::vector<RValue> call = {sum11};
  for (int i = 1; i <= 11; ++i) call.emplace_back(i);
  // The call passes 1 through 11, whose sum is 66.
  EXPECT_EQ(Call("external_call", call).real, 66);
  // Sixteen arguments can be defined from a package.
  const int32_t sum16 = DefineExternal(Library(), "sum16", kCallerCleans, false, {}, 16);
  ASSERT_GE(sum16, 0);
  std::vector<RValue> values;
  for (int i = 1; i <= 16; ++i) values.emplace_back(i);
  RValue result;
  CallExternal(sum16, 16, values.data(), result);
  // The call passes 1 through 16, whose sum is 136.
  EXPECT_EQ(result.real, 136);
  EXPECT_EQ(DefineExternal(Library(), "sum16", kCallerCleans, false, {}, 17), -1);
}

TEST_F(ExternalCalls, AWrongArgumentCountCallsNothing) {
  const double add = Call("external_define2", {Library(), "add_reals", 0, 0, 0}).real;
  const double before = CallsMade();
  EXPECT_EQ(Call("external_call", {add, 1, 2, 3}).real, 0);
  EXPECT_EQ(Call("external_call1", {add, 1}).real, 0);
  EXPECT_EQ(Call("external_call", {}).real, 0);
  EXPECT_EQ(Call("external_call2", {99, 1, 2}).real, 0);  // no such id
  // None of the mismatched calls reached the library, since its counter is unchanged and no report
  // was made.
  EXPECT_EQ(CallsMade(), before);
  EXPECT_EQ(reports, std::vector<std::string>{});
}

TEST_F(ExternalCalls, RefusedDefinitionsReportWhy) {
  struct Case {
    std::vector<RValue> args;
    const char* message;
  };
  const std::string lib = Library();
  // Five arguments where the third is a string (1), which is refused.
  std::vector<RValue> fiveWithString = {lib, "weigh5", 0, 0, 5, 0, 0, 1, 0, 0};
  const Case cases[] = {
      {{lib, "add_reals", 0, 0}, "Wrong number of arguments to external_define()"},
      {{lib, "add_reals", 0, 0, 2, 0}, "Wrong number of arguments to external_define()"},
      {{lib, "sum16", 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Wrong number of arguments to external_define()"},
      {fiveWithString, "DLL functions with more than 4 arguments cannot have string arguments"},
      {{"no_such_library.dll", "add_reals", 0, 0, 0}, "Error defining an external function."},
      {{lib, "no_such_function", 0, 0, 0}, "Error defining an external function."},
      {{"../../etc/passwd", "x", 0, 0, 0}, "Error defining an external function."},
  };
  for (const Case& c : cases) {
    reports.clear();
    const double id = Define(c.args);
    // A refused definition yields 0 or -1, never a usable id, and reports exactly one message.
    EXPECT_LE(id, 0) << c.message;
    ASSERT_EQ(reports.size(), 1u) << c.message;
    EXPECT_NE(reports[0].find(c.message), std::string::npos) << reports[0];
  }
  reports.clear();
  EXPECT_EQ(Call("external_define0", {lib, "missing", 0}).real, -1);
  EXPECT_NE(reports.at(0).find("Error defining an external function."), std::string::npos);
}

TEST_F(ExternalCalls, FreeingALibraryStopsItsFunctionsUntilDefinedAgain) {
  const double add = Call("external_define2", {Library(), "add_reals", 0, 0, 0}).real;
  const double length = Call("external_define1", {Library(), "text_length", 1, 0}).real;
  EXPECT_EQ(Call("external_call2", {add, 2, 2}).real, 4);
  // Freeing invalidates every id defined from that library. Defining again gives a new, larger id,
  // while the old id stays dead.
  Call("external_free", {"HEARTHTEST.DLL"});  // names compare without regard to case
  EXPECT_EQ(Call("external_call2", {add, 2, 2}).real, 0);
  EXPECT_EQ(Call("external_call1", {length, "abc"}).real, 0);
  const double again = Call("external_define2", {Library(), "add_reals", 0, 0, 0}).real;
  EXPECT_GT(again, add);
  EXPECT_EQ(Call("external_call2", {again, 2, 2}).real, 4);
  EXPECT_EQ(Call("external_call2", {add, 2, 2}).real, 0);
}

TEST_F(ExternalCalls, SecureModeRefusesEveryExternalFunction) {
  const double add = Call("external_define2", {Library(), "add_reals", 0, 0, 0}).real;
  Runner().SecureMode = true;
  EXPECT_EQ(Define({Library(), "add_reals", 0, 0, 2, 0, 0}), 0);
  EXPECT_EQ(Call("external_define2", {Library(), "add_reals", 0, 0, 0}).real, 0);
  EXPECT_EQ(Call("external_call2", {add, 1, 1}).real, 0);
  EXPECT_EQ(Call("external_call", {add, 1, 1}).real, 0);
  Call("external_free", {Library()});
  // The five refusals come from one full define, one define2, two calls and the free.
  ASSERT_EQ(reports.size(), 5u);
  for (const auto& r : reports) EXPECT_NE(r.find("In secure mode you cannot use DLLs"), std::string::npos) << r;
  Runner().SecureMode = false;
  // The refused external_free left the library loaded, so the earlier id still works: 1 + 1 gives
  // 2.
  EXPECT_EQ(Call("external_call2", {add, 1, 1}).real, 2);  // nothing was freed
}

// A Windows-style name "x.dll" is looked up as libx.so or x.so in each folder, and an existing
// file with the exact name also counts. A path in the name is ignored.
TEST(LibraryLookup, AWindowsNameFindsTheSharedObjectInTheGivenFolders) {
  test::TempDir first, second;
  test::WriteFile(second / "libsound.so", {1});
  test::WriteFile(second / "tool.so", {1});
  test::WriteFile(first / "Plain.DLL", {1});
  test::WriteFile(first / "libtool.so", {1});
  fs::create_directory(first / "dir.dll");
  const std::vector<fs::path> folders = {first.path(), second.path()};
  struct Case {
    const char* name;
    fs::path expected;
  };
  const Case cases[] = {
      {"sound.dll", second / "libsound.so"},
      {"SOUND.DLL", second / "libsound.so"},  // the lower-case spelling when the exact one is missing
      {"C:\\games\\tool.Dll", first / "libtool.so"},  // "tool.so" comes before "libtool.so", but folder order first
      {"Plain.DLL", first / "Plain.DLL"},
      {"dir.dll", fs::path()},  // a directory is not a library
      {"..", fs::path()},
      {"", fs::path()},
      {"sub/../../sound.dll", second / "libsound.so"},  // only the last component counts
  };
  // An empty result means nothing suitable was found.
  for (const Case& c : cases) EXPECT_EQ(FindLibraryFile(c.name, folders), c.expected) << c.name;
}

}  // namespace
}  // namespace hearth
