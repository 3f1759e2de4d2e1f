// Extension packages: their records, the code files split into functions, constants,
// library functions bound through the native test library, the initialization and
// finalization functions, and the refusals of secure mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "../code/code_fixture.h"
#include "base/temp_directory.h"
#include "extensions/extension_packages.h"
#include "extensions/external_calls.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// Fills only the stored fields, the raw form that is written to a stream. The normalized name,
// externalName, resultType and argumentTypes are left for reading to derive, as the first records
// test checks.
CExtensionFunction Function(const std::string& name, int32_t id, int32_t argc, int32_t result = kExtensionTypeReal,
                            const std::string& external = "", std::vector<int32_t> types = {}) {
  CExtensionFunction f;
  f.storedName = name;
  f.storedExternalName = external;
  f.id = id;
  f.argumentCount = argc;
  for (size_t i = 0; i < types.size(); ++i) f.storedArgumentTypes[i] = types[i];
  f.storedResultType = result;
  return f;
}

// A code-kind file whose data is the raw text bytes, which SplitCodeFile later cuts into one piece
// per function.
CExtensionFile CodeFile(const std::string& text, std::vector<CExtensionFunction> functions) {
  CExtensionFile file;
  file.fileName = "code.gml";
  file.kind = kExtensionCodeFile;
  file.data.assign(text.begin(), text.end());
  file.functions = std::move(functions);
  return file;
}

// The folder name follows from the package name, so "native" unpacks into "native_files" as the
// library test expects. Each package built here carries the same dataSeed.
CExtensionPackage Package(const std::string& name, std::vector<CExtensionFile> files) {
  CExtensionPackage p;
  p.name = name;
  p.folderName = name + "_files";
  p.files = std::move(files);
  p.dataSeed = 4321;
  return p;
}

// Rewinds after writing so that a loader reads the section from its first byte.
CStream Section(const std::vector<CExtensionPackage>& packages) {
  CStream s;
  WriteExtensionPackages(s, packages);
  s.Seek(0);
  return s;
}

// Secure mode, registered packages and loaded libraries are reset both before and after each test.
// A test that turns secure mode on or stops midway therefore leaves nothing behind for the next
// one.
class ExtensionPackagesTest : public test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    CreateTempDirectory();
    Runner().SecureMode = false;
    ResetExtensionPackages();
    FreeAllExternalLibraries();
  }
  void TearDown() override {
    Runner().SecureMode = false;
    ResetExtensionPackages();
    FreeAllExternalLibraries();
    RemoveTempDirectory();
    CodeTest::TearDown();
  }

  // Loads the packages as the game file's first section and prepares them.
  bool LoadAndPrepare(const std::vector<CExtensionPackage>& packages) {
    // The short-circuit keeps PrepareExtensionPackages from running after a failed load.
    CStream s = Section(packages);
    return LoadExtensionPackages(s) && PrepareExtensionPackages();
  }
};

TEST(ExtensionRecords, WriteThenReadKeepsTheStoredFormAndNormalizesTheRest) {
  // The names carry stray whitespace, f has an empty external name and result type 0, and g has
  // five arguments with six stored types. These exercise each normalization checked below.
  CExtensionFile code = CodeFile("#define  f\r\nreturn 1", {Function(" f\t", 3, 2, 0, ""),
                                                          Function("g", 4, 5, 1, " g_ext ", {1, 1, 1, 1, 1, 1})});
  code.initFunction = "f";
  code.constants = {{"C1", "1 + 1"}};
  CExtensionFile other;
  other.fileName = "notes.txt";
  other.kind = kExtensionOtherFile;
  other.data = {'a', 0, 'b'};
  CExtensionFile none;
  none.fileName = "nothing";
  none.kind = kExtensionNoData;
  none.finalFunction = "g";
  const CExtensionPackage written = Package("pkg", {code, other, none});

  CStream s;
  WriteExtensionPackage(s, written);
  s.Seek(0);
  CExtensionPackage read;
  ASSERT_TRUE(ReadExtensionPackage(s, read));
  // Reading must consume the whole record, leaving nothing unread in the stream.
  EXPECT_EQ(s.Position(), s.Size());
  CStream again;
  WriteExtensionPackage(again, read);
  // Writing the read record again gives the same bytes. This shows that writing uses the stored
  // fields, not the normalized ones.
  EXPECT_EQ(std::vector<uint8_t>(again.Data(), again.Data() + again.Size()),
            std::vector<uint8_t>(s.Data(), s.Data() + s.Size()));

  ASSERT_EQ(read.files.size(), 3u);
  EXPECT_EQ(read.files[1].data, other.data);
  EXPECT_TRUE(read.files[2].data.empty());
  EXPECT_EQ(read.files[0].initFunction, "f");
  EXPECT_EQ(read.files[2].finalFunction, "g");
  const CExtensionFunction& f = read.files[0].functions[0];
  // The name " f\t" is trimmed, and the empty external name falls back to that trimmed name. The
  // code is the text after "#define  f", despite the two spaces.
  EXPECT_EQ(f.name, "f");
  EXPECT_EQ(f.externalName, "f");
  EXPECT_EQ(f.resultType, kExtensionTypeReal);  // 0 is neither string nor real
  EXPECT_EQ(f.code, "return 1");
  const CExtensionFunction& g = read.files[0].functions[1];
  EXPECT_EQ(g.externalName, "g_ext");
  EXPECT_EQ(g.resultType, kExtensionTypeString);
  // With more than four arguments every type reads as real, even though the stored types were 1.
  EXPECT_EQ(g.argumentTypes[0], kExtensionTypeReal);  // more than four arguments: all reals
  EXPECT_EQ(read.files[0].constants.at(0).value, "1 + 1");
}

TEST(ExtensionRecords, CodeFilesSplitIntoPiecesByExternalName) {
  struct Case {
    const char* text;
    std::vector<std::string> codes;  // of functions a, b, c
  };
  // Text before the first define belongs to no function, and a function whose external name has no
  // define gets empty code. The line break before the next define or at the end of the text is
  // dropped, and leading blank lines are dropped too. Names are trimmed of spaces.
  const Case cases[] = {
      {"return 0\r\n#define a\r\nreturn 1\r\n#define b\r\nreturn 2\r\n", {"return 1", "return 2", ""}},
      {"#define a\r\n\r\n\r\nx = 1\r\n\r\nreturn x", {"x = 1\r\n\r\nreturn x", "", ""}},  // last line kept
      {"#define a\r#define b\rreturn 2", {"", "return 2", ""}},  // carriage returns alone end lines
      {"#define  c \r\nreturn 3\r\n", {"", "", "return 3"}},
      {"no pieces\r\nat all", {"", "", ""}},
      {"#define a\nreturn 1", {"", "", ""}},  // line feeds are dropped: one line naming "areturn 1"
  };
  for (const Case& c : cases) {
    CExtensionFile file = CodeFile(c.text, {Function("fa", 0, 0, 2, "a"), Function("fb", 1, 0, 2, "b"),
                                            Function("fc", 2, 0, 2, "c")});
    // SplitCodeFile matches pieces on externalName, which only reading would derive, so it is
    // copied from the stored field here.
    for (auto& f : file.functions) f.externalName = f.storedExternalName;
    SplitCodeFile(file);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(file.functions[i].code, c.codes[i]) << c.text << " #" << i;
  }
}

TEST_F(ExtensionPackagesTest, CodeFunctionsAndConstantsJoinTheLanguage) {
  const std::string text = "ignored\r\n#define ext_add\r\nreturn argument0 + argument1 + argument2\r\n"
                           "#define ext_greet\r\nreturn \"hi \" + argument0";
  CExtensionFile file = CodeFile(text, {Function("ext_add", 0, 3), Function("ext_greet", 1, 1, kExtensionTypeString),
                                        Function("ext_empty", 2, 0, kExtensionTypeReal, "not_there")});
  // The two invalid constants are reported and skipped. PKG_ELEVEN may refer to PKG_TEN, which is
  // defined before it.
  file.constants = {{"PKG_TEN", "5 * 2"}, {"bad name", "1"}, {"PKG_BAD", "1 +"}, {"PKG_ELEVEN", "PKG_TEN + 1"}};
  test::MessageCapture messages;
  ASSERT_TRUE(LoadAndPrepare({Package("pkg", {file})}));  // bad constants are shown and skipped
  EXPECT_EQ(messages.messages(), (std::vector<std::string>{"Constant name bad name  is not valid.",
                                                           "Value for constant PKG_BAD  is not valid."}));
  // 1 + 2 + PKG_TEN gives 13, so constants are usable inside calls to extension functions.
  EXPECT_EQ(Eval("ext_add(1, 2, PKG_TEN)").real, 13);
  EXPECT_EQ(Eval("PKG_ELEVEN").real, 11);
  EXPECT_EQ(Eval("ext_greet(\"you\")").string.view(), "hi you");
  // Arguments the caller leaves out are real 0 in the function, and the caller's own
  // arguments come back afterwards.
  ScriptArguments()[0] = RValue(42);
  // The call gives 1 + 2 + 3 = 6, and adding the caller's argument0 of 42 makes 48. This shows the
  // call restored the caller's arguments.
  EXPECT_EQ(Eval("ext_add(1, 2, 3) + argument0").real, 48);
  // ext_empty's external name "not_there" matches no define, so it has no code, and calling it
  // yields an ERROR string rather than a value.
  EXPECT_EQ(Eval("ext_empty()").string.view(),
            "ERROR:Extension function ext_empty has no code or library to run.");
  RValue unused;
  // A constant whose value fails to compile is not defined at all.
  EXPECT_FALSE(FindConstant("PKG_BAD", unused));
}

TEST_F(ExtensionPackagesTest, ErrorsInsideAFunctionNameIt) {
  const CExtensionFile file = CodeFile("#define f\r\nreturn undefined_thing", {Function("f", 0, 0)});
  ASSERT_TRUE(LoadAndPrepare({Package("pkg", {file})}));
  const std::string result(Eval("f()").string.view());
  // The error text starts with the extension function's name and a carriage return, before the
  // underlying error.
  EXPECT_EQ(result.rfind("ERROR:In extension function f:\r", 0), 0u) << result;
}

TEST_F(ExtensionPackagesTest, NamesHideBuiltinsAndAreHiddenByScripts) {
  const CExtensionFile file = CodeFile("#define a\r\nreturn 100\r\n#define s\r\nreturn 200",
                                       {Function("abs", 0, 1, 2, "a"), Function("shared", 1, 0, 2, "s")});
  ASSERT_TRUE(LoadAndPrepare({Package("pkg", {file})}));
  SetScriptsFromSources({ScriptSource{"shared", "return 300"}});
  ASSERT_TRUE(CompileScripts());
  // An extension function named abs replaces the builtin, so abs(-5) gives the extension's 100. A
  // script compiled afterwards under the same name as an extension function wins instead.
  EXPECT_EQ(Eval("abs(-5)").real, 100);
  EXPECT_EQ(Eval("shared()").real, 300);
}

TEST_F(ExtensionPackagesTest, LibraryFunctionsCallTheUnpackedLibrary) {
  CExtensionFile lib;
  lib.fileName = "HearthTest.dll";
  lib.kind = kExtensionLibrary;
  // The bytes of the built test library are written into the package's folder, next to readme.txt,
  // when the package is prepared.
  lib.data = test::ReadFile(HEARTH_TEST_LIBRARY);
  lib.functions = {Function("lib_add", 0, 2, kExtensionTypeReal, "add_reals", {2, 2}),
                   Function("lib_greet", 1, 1, kExtensionTypeString, "greet", {1}),
                   Function("lib_missing", 2, 0, kExtensionTypeReal, "not_exported")};
  lib.functions[1].callType = 11;  // stdcall maps to this platform's one convention
  CExtensionFile readme;
  readme.fileName = "readme.txt";
  readme.kind = kExtensionOtherFile;
  readme.data = {'h', 'i'};
  ASSERT_TRUE(LoadAndPrepare({Package("native", {lib, readme})}));
  const fs::path folder = fs::path(TempDirectory()) / "native_files";
  EXPECT_EQ(test::ReadFile(folder / "readme.txt"), readme.data);
  // Argument types 2 pass both values as reals: 1.5 + 2 gives 3.5.
  EXPECT_EQ(Eval("lib_add(1.5, 2)").real, 3.5);
  EXPECT_EQ(Eval("lib_greet(\"there\")").string.view(), "Hello, there");
  // An unexported symbol does not stop preparation; the function stays unbound and returns 0.
  EXPECT_EQ(Eval("lib_missing()").real, 0);  // left unbound without a message
  EXPECT_EQ(reports, std::vector<std::string>{});
}

TEST_F(ExtensionPackagesTest, InvalidOrUnsafeSectionsDoNotLoad) {
  test::MessageCapture messages;
  CStream wrongVersion;
  wrongVersion.WriteInteger(699);
  wrongVersion.WriteInteger(0);
  wrongVersion.Seek(0);
  EXPECT_FALSE(LoadExtensionPackages(wrongVersion));
  // Folder names that climb out of the temporary directory or contain a separator, of either kind,
  // make the whole section fail.
  for (const char* folder : {"..", "a/b", "a\\b"}) {
    CExtensionPackage p = Package("pkg", {});
    p.folderName = folder;
    CStream s = Section({p});
    EXPECT_FALSE(LoadExtensionPackages(s)) << folder;
  }
  CExtensionFile escaping;
  escaping.fileName = "../escape.txt";
  escaping.kind = kExtensionOtherFile;
  CStream s = Section({Package("pkg", {escaping})});
  EXPECT_FALSE(LoadExtensionPackages(s));
  EXPECT_FALSE(fs::exists(fs::path(TempDirectory()) / "escape.txt"));
  // There are five refusals: the wrong version, three folder names and the escaping file. Each
  // gives the same generic message.
  ASSERT_EQ(messages.messages().size(), 5u);
  for (const auto& m : messages.messages()) EXPECT_EQ(m, "Error in loading extension packages.");
  // Failed loads leave no package registered behind.
  EXPECT_TRUE(ExtensionPackages().empty());
}

TEST_F(ExtensionPackagesTest, ACompileErrorStopsPreparing) {
  // Loading does not compile code; the syntax error only surfaces when preparing.
  CStream s = Section({Package("broken", {CodeFile("#define f\r\nreturn (", {Function("f", 0, 0)})})});
  ASSERT_TRUE(LoadExtensionPackages(s));
  EXPECT_FALSE(PrepareExtensionPackages());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("COMPILATION ERROR in extension package broken\r", 0), 0u) << reports[0];
  EXPECT_TRUE(fatalReports[0]);
}

TEST_F(ExtensionPackagesTest, InitializationAndFinalizationRunInFileOrder) {
  CExtensionFile first = CodeFile("#define i\r\nglobal.order += \"i1 \"\r\n#define f\r\nglobal.order += \"f1 \"",
                                  {Function("init1", 0, 0, 2, "i"), Function("fin1", 1, 0, 2, "f")});
  first.initFunction = "init1";
  first.finalFunction = "fin1";
  CExtensionFile second = CodeFile("#define i\r\nglobal.order += \"i2 \"", {Function("init2", 2, 0, 2, "i")});
  second.initFunction = "init2";
  ASSERT_TRUE(LoadAndPrepare({Package("a", {first}), Package("b", {second})}));
  // global.order must exist before the init and final functions append to it with +=.
  ASSERT_EQ(Run("global.order = \"\""), "");
  EXPECT_TRUE(InitializeExtensionPackages());
  EXPECT_TRUE(FinalizeExtensionPackages());
  // Initialization runs package a then package b. Finalization runs only fin1, since the second
  // file has no final function.
  EXPECT_EQ(Eval("global.order").string.view(), "i1 i2 f1 ");
  EXPECT_EQ(reports, std::vector<std::string>{});
}

TEST_F(ExtensionPackagesTest, MissingOrFailingFileFunctionsAreFatal) {
  struct Case {
    const char* init;
    const char* final;
    bool initializing;
    const char* message;
  };
  const Case cases[] = {
      {"nowhere", "", true, "Could not locate initialization function nowhere"},
      {"", "gone", false, "Could not locate finalization function gone"},
      {"fails", "", true, "In extension function fails:\r"},
  };
  for (const Case& c : cases) {
    ResetExtensionPackages();
    // Each case reuses the fixture, so the previous case's packages, error state and reports are
    // cleared first.
    GetErrorState() = ErrorState{};  // the previous case's fatal error ended that game
    reports.clear();
    fatalReports.clear();
    CExtensionFile file = CodeFile("#define x\r\nreturn undefined_thing", {Function("fails", 0, 0, 2, "x")});
    file.initFunction = c.init;
    file.finalFunction = c.final;
    ASSERT_TRUE(LoadAndPrepare({Package("pkg", {file})}));
    // Initialization is tested for the two init cases and finalization for the final case. The
    // case name also serves as the failure message.
    EXPECT_FALSE(c.initializing ? InitializeExtensionPackages() : FinalizeExtensionPackages()) << c.message;
    ASSERT_EQ(reports.size(), 1u) << c.message;
    EXPECT_NE(reports[0].find(c.message), std::string::npos) << reports[0];
    EXPECT_TRUE(fatalReports[0]);
  }
}

TEST_F(ExtensionPackagesTest, SecureModeRefusesPackages) {
  CExtensionFile file = CodeFile("#define f\r\nreturn 1", {Function("f", 0, 0)});
  file.initFunction = "f";
  ASSERT_TRUE(LoadAndPrepare({Package("pkg", {file})}));
  // Secure mode is switched on after preparing. This shows the refusal happens at call and
  // initialization time, not at load.
  Runner().SecureMode = true;
  EXPECT_EQ(Eval("f()").string.view(), "ERROR:In secure mode you cannot use extension packages.");
  EXPECT_FALSE(InitializeExtensionPackages());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("In secure mode you cannot use extension packages."), std::string::npos);
  EXPECT_TRUE(fatalReports[0]);
}

}  // namespace
}  // namespace hearth
