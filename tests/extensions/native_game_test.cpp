// A game that calls the native test library, run through the hearth executable: once
// through an extension package that carries the library, once through
// "external_define" with the library beside the game, and once in secure mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "project_json.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

constexpr const char* kManifest = R"({
  "format": "hearth-project 1",
  "game_id": 7029,
  "extension_packages": [
    { "name": "Native", "folder": "native",
      "files": [
        { "name": "HearthTest.dll", "kind": "library", "data": "extensions/library.bin",
          "functions": [
            { "name": "native_add", "external_name": "add_reals", "id": 0, "arguments": 2,
              "argument_types": [2, 2], "result": 2, "call_type": 12 },
            { "name": "native_greet", "external_name": "greet", "id": 1, "arguments": 1,
              "argument_types": [1], "result": 1, "call_type": 11 } ] },
        { "name": "start.gml", "kind": "code", "data": "extensions/start.gml", "init": "native_start",
          "functions": [ { "name": "native_start", "id": 2, "arguments": 0 } ] } ] } ],
  "objects": ["main"],
  "rooms": ["only"],
  "last_instance_id": 100001
})";

constexpr const char* kCreate = R"(show_debug_message(string(native_add(1.25, 2)));
show_debug_message(native_greet("package"));
var length;
length = external_define("C:\\Game\\HEARTHTEST.DLL", "text_length", dll_stdcall, ty_real, 1, ty_string);
show_debug_message(string(external_call(length, "eleven char")));
show_debug_message(external_call1(external_define1("hearthtest.dll", "greet", ty_string, ty_string), "define"));
show_debug_message(string(external_define0("missing.dll", "nothing", ty_real)));
game_end();
)";

void WriteProject(const fs::path& dir) {
  const auto library = test::ReadFile(HEARTH_TEST_LIBRARY);
  pack::WriteTextFile(dir / "game.json", kManifest);
  fs::create_directories(dir / "extensions");
  test::WriteFile(dir / "extensions" / "library.bin", library);
  pack::WriteTextFile(dir / "extensions" / "start.gml", "#define native_start\nshow_debug_message(\"started\");\n");
  pack::WriteTextFile(dir / "objects" / "main.json", R"({"events": [{"type": "create", "code": "create.hsc"}]})");
  pack::WriteTextFile(dir / "objects" / "main" / "create.hsc", kCreate);
  pack::WriteTextFile(dir / "rooms" / "only.json",
                      R"({"instances": [{"object": "main", "x": 0, "y": 0, "id": 100001}]})");
  // Beside the game, under the name a game for another system would give.
  test::WriteFile(dir / "libhearthtest.so", library);
}

test::RunResult RunGame(const fs::path& project, const fs::path& tmp, const fs::path& config) {
  return test::RunProgramCapture(test::HearthExecutable(), {"--headless", "--no-pace", project.string()},
                                 {"TMPDIR=" + tmp.string(), "XDG_CONFIG_HOME=" + config.string()});
}

TEST(NativeGame, CallsTheLibraryThroughAPackageAndThroughExternalDefine) {
  test::TempDir project, tmp, config;
  WriteProject(project.path());
  const auto run = RunGame(project.path(), tmp.path(), config.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "started\n3.25\nHello, package\n11\nHello, define\n-1\n");
  EXPECT_NE(run.err.find("Error defining an external function."), std::string::npos) << run.err;
}

TEST(NativeGame, SecureModeStopsAGameWhosePackageHasAnInitializationFunction) {
  test::TempDir project, tmp, config;
  WriteProject(project.path());
  pack::WriteTextFile(config / "hearth" / "preferences", "Warning=1\n");
  const auto run = RunGame(project.path(), tmp.path(), config.path());
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("In secure mode you cannot use extension packages."), std::string::npos) << run.err;
}

// SDL is opened on first use, but a library a game opens still finds its functions, as it
// did when SDL was linked: even a program that never opened a window has them.
TEST(NativeGame, ALibraryCallingSdlOpensInAProgramWithoutAWindow) {
  test::TempDir dir;
  const fs::path program = dir / "program.hsc";
  pack::WriteTextFile(program, std::string("show_debug_message(string(external_call(external_define(\"") +
                                   HEARTH_TEST_SDL_LIBRARY + "\", \"sdl_major_version\", dll_cdecl, ty_real, 0))))\n");
  const auto run = test::RunProgramCapture(test::HearthExecutable(), {"--eval", program.string()}, {});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "2\n") << run.err;
}

}  // namespace
}  // namespace hearth
