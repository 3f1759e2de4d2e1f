// Extension packages in project folders: packed into the game's first section,
// unpacked again to a folder that packs to the same bytes, and refused when a file
// name would leave the package's folder.
#include <gtest/gtest.h>

#include "extensions/extension_packages.h"
#include "project.h"
#include "project_json.h"
#include "runner/game_loader.h"
#include "base/runner_state.h"
#include "packed_game.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// Tests that alter this package folder copy it into a TempDir first, so it stays as checked in.
const fs::path kGame = fs::path(HEARTH_SOURCE_DIR) / "tests/games/extension_package";

// Seed 3 is fixed so repeated packs of the same folder give the same bytes, which the byte
// comparison below needs.
CStream Pack(const fs::path& dir) { return test::PackFolder(dir, 3); }
bool Load(const CStream& game) { return test::LoadPacked(game); }

TEST(ExtensionProject, PackUnpackPackGivesTheSameGame) {
  const CStream first = Pack(kGame);
  ASSERT_TRUE(Load(first));
  ASSERT_EQ(ExtensionPackages().size(), 1u);
  const CExtensionPackage& package = ExtensionPackages()[0];
  EXPECT_EQ(package.folderName, "greeter");
  ASSERT_EQ(package.files.size(), 2u);
  EXPECT_EQ(package.files[0].kind, kExtensionCodeFile);
  EXPECT_EQ(package.files[0].functions.at(2).code, "return \"Hello, \" + argument0 + \"!\";");
  const std::string code(package.files[0].data.begin(), package.files[0].data.end());
  EXPECT_EQ(code.find('\n'), code.find("\r\n") + 1);  // plain line feeds were packed as CR LF

  test::TempDir dir;
  // The folder is written from the loaded game, not copied from kGame, so equal bytes show
  // unpacking keeps everything the packer stores.
  pack::WriteProjectFromLoadedGame(dir.path());
  EXPECT_EQ(Pack(dir.path()).Bytes(), first.Bytes());
  // The loaded packages are global, so they are reset before another test loads its own game.
  ResetExtensionPackages();
}

// Each patch gives a file or folder name the packer must not accept; every one has to throw a
// ProjectError naming game.json.
TEST(ExtensionProject, FileNamesMustStayInsideThePackageFolder) {
  const char* patches[] = {
      R"({"extension_packages": [{"name": "p",
          "files": [{"name": "../x.so", "kind": "library", "data": "game.json"}]}]})",
      R"({"extension_packages": [{"name": "p", "folder": "a/b"}]})",
      R"({"extension_packages": [{"name": "p", "files": [{"name": "x", "kind": "code"}]}]})",
      R"({"extension_packages": [{"name": "p", "files": [{"name": "x", "kind": "sometimes"}]}]})",
  };
  for (const char* patch : patches) {
    test::TempDir dir;
    fs::copy(kGame, dir.path(), fs::copy_options::recursive);
    pack::Json json = pack::ReadJsonFile(dir / "game.json");
    // merge_patch replaces the whole extension_packages array, so each patch leaves one package
    // with only the fields it gives.
    json.merge_patch(pack::Json::parse(patch));
    pack::WriteJsonFile(dir / "game.json", json);
    try {
      Pack(dir.path());
      ADD_FAILURE() << "packed: " << patch;
    } catch (const pack::ProjectError& e) {
      EXPECT_EQ(e.file().filename(), "game.json") << e.what();
    }
  }
}

TEST(ExtensionProject, CodeOfPackageFunctionsIsCompiledWhilePacking) {
  test::TempDir dir;
  fs::copy(kGame, dir.path(), fs::copy_options::recursive);
  // A define followed by a broken return makes the package code fail to compile, and the error
  // must name that file.
  pack::WriteTextFile(dir / "extensions" / "greeter.gml", "#define greet\nreturn (;\n");
  try {
    Pack(dir.path());
    ADD_FAILURE() << "packed";
  } catch (const pack::ProjectError& e) {
    EXPECT_EQ(e.file().filename(), "greeter.gml") << e.what();
  }
}

}  // namespace
}  // namespace hearth
