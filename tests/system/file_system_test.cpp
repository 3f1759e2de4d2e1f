/*
 * File, folder, search and attribute built-ins over a case-sensitive file system, run in the
 * fixture's working folder. GamePath resolves each existing component whatever its case and
 * whichever separator is used, and keeps the given spelling where nothing matches. The FileNames
 * tests call the name-splitting and pattern functions directly, and the last test sets runner
 * options and an environment variable, then restores the options.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include "system/file_names.h"
#include "system/game_path.h"
#include "system_fixture.h"

namespace hearth::test {
namespace {

using FileSystemTest = GameFilesTest;

TEST_F(FileSystemTest, GamePathsAcceptBothSeparatorsAndAnyCase) {
  std::filesystem::create_directories(Work("Data/Levels"));
  WriteFile(Work("Data/Levels/Level1.txt"), {1});
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"Data\\Levels\\Level1.txt", "Data/Levels/Level1.txt"},
      {"data\\LEVELS/level1.TXT", "Data/Levels/Level1.txt"},
      {"DATA\\levels\\new.txt", "Data/Levels/new.txt"},  // a file about to be created
      {"data\\missing\\LEVEL1.txt", "Data/missing/LEVEL1.txt"},
      {".\\data\\..\\Data\\levels", "./Data/../Data/Levels"},
  };
  // Matching stops at the first missing component, so Data/missing keeps LEVEL1.txt as written; .
  // and .. pass through, and Levels after them still gets its real case.
  for (const auto& c : cases) EXPECT_EQ(GamePath(c.name), c.path) << c.name;
  EXPECT_EQ(GamePath(Work("DATA").string()), Work("Data").string());  // absolute names too
  EXPECT_EQ(Real("file_exists", {"DATA\\LEVELS\\LEVEL1.TXT"}), 1);
  EXPECT_EQ(Real("file_exists", {"Data\\Levels"}), 0);  // a folder is no file
  EXPECT_EQ(Real("directory_exists", {"data\\levels"}), 1);
  EXPECT_EQ(Real("directory_exists", {"Data\\Levels\\Level1.txt"}), 0);
}

TEST_F(FileSystemTest, DeleteRenameCopyAndCreate) {
  WriteFile(Work("a.txt"), {'a'});
  WriteFile(Work("b.txt"), {'b'});
  // A.TXT resolves to a.txt, but b.txt already exists, so nothing changes.
  Call("file_rename", {"A.TXT", "b.txt"});  // never replaces a file
  EXPECT_EQ(ReadFile(Work("b.txt")), std::vector<uint8_t>{'b'});
  Call("file_rename", {"a.txt", "c.txt"});
  EXPECT_FALSE(std::filesystem::exists(Work("a.txt")));
  Call("file_copy", {"c.txt", "b.txt"});  // copying does
  EXPECT_EQ(ReadFile(Work("b.txt")), std::vector<uint8_t>{'a'});
  Call("directory_create", {"x\\y\\z"});
  EXPECT_TRUE(std::filesystem::is_directory(Work("x/y/z")));
  Call("file_copy", {"c.txt", "X\\Y\\z\\d.txt"});
  EXPECT_TRUE(std::filesystem::exists(Work("x/y/z/d.txt")));
  // Both names resolve to the same file, yet the new spelling is kept, as file_find_first then
  // shows.
  Call("file_rename", {"c.txt", "C.TXT"});  // a change of case only
  EXPECT_EQ(Text("file_find_first", {"c.txt", 0}), "C.TXT");
  Call("file_delete", {"c.txt"});
  EXPECT_FALSE(std::filesystem::exists(Work("C.TXT")));
  Call("file_delete", {"x"});  // folders are not deleted as files
  EXPECT_TRUE(std::filesystem::exists(Work("x")));
  EXPECT_NO_ERROR();
}

TEST_F(FileSystemTest, SecureModeRefusesChangesInFolders) {
  std::filesystem::create_directories(Work("sub"));
  WriteFile(Work("sub/f.txt"), {1});
  WriteFile(Work("g.txt"), {2});
  // Every change that names a folder is refused, and the checks after the loop show that nothing
  // moved.
  Runner().SecureMode = true;
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"file_delete", {"sub\\f.txt"}, "In Secure mode you cannot delete file sub\\f.txt"},
      {"file_rename", {"g.txt", "sub/g.txt"}, "In Secure mode you cannot rename file g.txt into sub/g.txt"},
      {"file_copy", {"sub\\f.txt", "h.txt"}, "In Secure mode you cannot copy file sub\\f.txt to h.txt"},
      {"directory_create", {"sub\\deeper"}, "In Secure mode you cannot create directory sub\\deeper"},
  };
  for (const auto& c : cases) {
    Call(c.function, c.args);
    EXPECT_ERROR(c.message) << c.function;
  }
  EXPECT_TRUE(std::filesystem::exists(Work("sub/f.txt")));
  EXPECT_TRUE(std::filesystem::exists(Work("g.txt")));
  EXPECT_FALSE(std::filesystem::exists(Work("h.txt")));
  EXPECT_FALSE(std::filesystem::exists(Work("sub/deeper")));
  Call("file_copy", {"g.txt", "h.txt"});  // plain names are allowed
  EXPECT_NO_ERROR();
  EXPECT_TRUE(std::filesystem::exists(Work("h.txt")));
}

TEST_F(FileSystemTest, DirectorySearchFollowsAttributes) {
  std::filesystem::create_directories(Work("Saves/Old"));
  for (const char* name : {"b.SAV", "a.sav", "c.txt", ".hidden.sav"}) WriteFile(Work(std::string("Saves/") + name), {});
  auto all = [&](const char* pattern, int attributes) {
    std::vector<std::string> names;
    for (std::string n = Text("file_find_first", {pattern, attributes}); !n.empty(); n = Text("file_find_next")) {
      names.push_back(n);
    }
    return names;
  };
  // Attribute 0 leaves out dot files, 2 adds them and 16 adds folders, . and .. among them; names
  // keep their case and come in case-insensitive order, so Old follows c.txt.
  EXPECT_EQ(all("saves\\*.sav", 0), (std::vector<std::string>{"a.sav", "b.SAV"}));
  EXPECT_EQ(all("saves\\*.sav", 2), (std::vector<std::string>{".hidden.sav", "a.sav", "b.SAV"}));
  EXPECT_EQ(all("saves/*.*", 16), (std::vector<std::string>{".", "..", "a.sav", "b.SAV", "c.txt", "Old"}));
  EXPECT_EQ(all("saves/?.txt", 0), (std::vector<std::string>{"c.txt"}));
  EXPECT_EQ(all("nowhere\\*", 0), std::vector<std::string>{});
  Text("file_find_first", {"saves\\*", 0});
  // Closing ends the search, so file_find_next returns an empty string.
  Call("file_find_close");
  EXPECT_EQ(Text("file_find_next"), "");
}

TEST_F(FileSystemTest, FileAttributes) {
  std::filesystem::create_directories(Work("dir"));
  WriteFile(Work("ro.txt"), {});
  chmod(Work("ro.txt").c_str(), 0444);
  // The result is 1 when the file has any of the asked bits (16 folder, 1 read-only) and -1 when
  // it is missing.
  EXPECT_EQ(Real("file_attributes", {"missing", 63}), -1);
  EXPECT_EQ(Real("file_attributes", {"dir", 16}), 1);
  EXPECT_EQ(Real("file_attributes", {"dir", 1 | 2}), 0);
  EXPECT_EQ(Real("file_attributes", {"RO.TXT", 1}), 1);
  EXPECT_EQ(Real("file_attributes", {"ro.txt", 16}), 0);
  // The attribute set is an integer: NaN is none, huge values saturate to every bit,
  // and values short of that keep their own (zero) low bits.
  EXPECT_EQ(Real("file_attributes", {"dir", std::nan("")}), 0);
  // 1e300 saturates to every bit, 16 included; 9.21e18 rounds to a multiple of 1024, so bit 4 is
  // clear; 16.4 rounds to 16.
  EXPECT_EQ(Real("file_attributes", {"dir", 1e300}), 1);
  EXPECT_EQ(Real("file_attributes", {"dir", 9.21e18}), 0);
  EXPECT_EQ(Real("file_attributes", {"dir", 16.4}), 1);
}

// A root folder keeps its separator (C:\\), and a UNC share counts as the drive.
TEST(FileNames, PartsOfNames) {
  const struct {
    const char* name;
    const char *file, *path, *dir, *drive, *ext;
  } cases[] = {
      {"C:\\Games\\run.exe", "run.exe", "C:\\Games\\", "C:\\Games", "C:", ".exe"},
      {"C:\\run.exe", "run.exe", "C:\\", "C:\\", "C:", ".exe"},
      {"/home/me/save.dat", "save.dat", "/home/me/", "/home/me", "", ".dat"},
      {"\\\\server\\share\\x.y.z", "x.y.z", "\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share", ".z"},
      {"dir.d\\noext", "noext", "dir.d\\", "dir.d", "", ""},
      {"plain", "plain", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameName(c.name), c.file) << c.name;
    EXPECT_EQ(FileNamePath(c.name), c.path) << c.name;
    EXPECT_EQ(FileNameDir(c.name), c.dir) << c.name;
    EXPECT_EQ(FileNameDrive(c.name), c.drive) << c.name;
    EXPECT_EQ(FileNameExt(c.name), c.ext) << c.name;
  }
  // Only the last component's extension changes, so the dot in the folder a.d is not taken as one.
  EXPECT_EQ(FileNameChangeExt("a\\b.txt", ".ini"), "a\\b.ini");
  EXPECT_EQ(FileNameChangeExt("a.d\\b", ".ini"), "a.d\\b.ini");
  EXPECT_EQ(FileNameChangeExt("b.txt", ""), "b");
}

TEST(FileNames, Patterns) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "noext", true},  {"*.txt", "A.TXT", true}, {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},
      {"a?c", "ac", false},    {"*a*b", "xxaxxb", true}, {"*.", "noext", true},         {"*.", "a.b", false},
      {"level*", "Level10", true},
  };
  // Patterns match whole names regardless of case; *. matches only names without a dot, and *.*
  // matches those as well.
  for (const auto& c : cases) EXPECT_EQ(MatchFilePattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(FileSystemTest, CommandLineAndEnvironment) {
  Runner().options.gameArguments = {"-level", "3 4"};
  Runner().options.programPath = "/games/mygame";
  // The count covers game arguments only, while index 0 is the program path; 1.5 rounds to 2, and
  // out-of-range or saturated indices give an empty string.
  EXPECT_EQ(Real("parameter_count"), 2);
  EXPECT_EQ(Text("parameter_string", {0}), "/games/mygame");
  EXPECT_EQ(Text("parameter_string", {1}), "-level");
  EXPECT_EQ(Text("parameter_string", {2}), "3 4");
  EXPECT_EQ(Text("parameter_string", {3}), "");
  EXPECT_EQ(Text("parameter_string", {std::nan("")}), "/games/mygame");  // NaN is 0
  EXPECT_EQ(Text("parameter_string", {1.5}), "3 4");
  EXPECT_EQ(Text("parameter_string", {1e300}), "");
  EXPECT_EQ(Text("parameter_string", {-1e300}), "");
  setenv("HEARTH_TEST_VALUE", "on", 1);
  EXPECT_EQ(Text("environment_get_variable", {"HEARTH_TEST_VALUE"}), "on");
  EXPECT_EQ(Text("environment_get_variable", {"HEARTH_TEST_UNSET_VALUE"}), "");
  // The options go back to their defaults, but the environment variable stays set.
  Runner().options = RunOptions{};
}

}  // namespace
}  // namespace hearth::test
