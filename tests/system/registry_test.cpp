/*
 * Tests the registry functions and RegistryStore, which keeps values in a text file under the
 * configuration folder. The plain functions read and write the game's own key, which ends in its
 * game id. The _ext functions reach any key under the root chosen by registry_set_root, and secure
 * mode refuses their writes. The direct RegistryStore tests cover escaping of awkward names and
 * values, writes interrupted midway or unable to finish, and several stores on one file.
 */
#include <gtest/gtest.h>

#include "system/registry_store.h"
#include "system_fixture.h"

namespace hearth::test {
namespace {

using RegistryTest = GameFilesTest;

std::string Contents(const std::filesystem::path& path) {
  const auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(RegistryTest, GameKeyValuesPersistReadably) {
  Call("registry_write_string", {"player", "Ann"});
  Call("registry_write_real", {"best", 1500.25});
  EXPECT_EQ(Text("registry_read_string", {"PLAYER"}), "Ann");  // names ignore case
  EXPECT_EQ(Real("registry_read_real", {"best"}), 1500.25);
  EXPECT_EQ(Real("registry_exists", {"best"}), 1);
  EXPECT_EQ(Real("registry_exists", {"worst"}), 0);
  // A value of the other kind reads as missing; missing values are no error.
  EXPECT_EQ(Text("registry_read_string", {"best"}), "");
  // The real read of a string value gives 0 just as a missing name does, and neither is an error.
  EXPECT_EQ(Real("registry_read_real", {"player"}), 0);
  EXPECT_EQ(Real("registry_read_real", {"nothing"}), 0);
  EXPECT_NO_ERROR();

  const std::string text = Contents(Config() / "hearth" / "registry");
  // The file is plain text. Each key has a bracketed header made of the hive and the key path,
  // followed by one name=kind:value line per value, and best comes before player in the expected
  // text.
  EXPECT_NE(text.find("[CurrentUser\\Software\\Vorlane\\42]\nbest=real:1500.25\nplayer=string:Ann\n"), std::string::npos)
      << text;

  // Another game has its own key.
  Runner().GameId = 43;
  // A new game id changes the key that the plain functions use, so player is no longer found
  // there.
  EXPECT_EQ(Real("registry_exists", {"player"}), 0);
}

TEST_F(RegistryTest, ExtKeysUnderTheChosenRoot) {
  // Root 1 is a different hive from the current user's, as the lookup after choosing root 7 shows.
  Call("registry_set_root", {1});
  Call("registry_write_string_ext", {"\\Software\\Tools\\", "path", "/opt/x"});
  Call("registry_write_real_ext", {"Software\\Tools", "n", 7});
  EXPECT_EQ(Text("registry_read_string_ext", {"software\\tools", "Path"}), "/opt/x");
  // Key paths ignore case and leading, trailing and doubled backslashes, so every spelling here
  // names Software\Tools.
  EXPECT_EQ(Real("registry_read_real_ext", {"\\SOFTWARE\\\\Tools", "n"}), 7);
  Call("registry_set_root", {7});  // anything unknown selects the current user's root
  EXPECT_EQ(Real("registry_exists_ext", {"Software\\Tools", "path"}), 0);
  Call("registry_set_root", {1});
  EXPECT_EQ(Real("registry_exists_ext", {"Software\\Tools", "path"}), 1);
  Call("registry_set_root", {0});
  // Root 0 holds the game's own key under the game id 42, so an _ext write there can be read with
  // registry_read_string.
  Call("registry_write_string_ext", {"Software\\Vorlane\\42", "shared", "yes"});
  EXPECT_EQ(Text("registry_read_string", {"shared"}), "yes");  // the game's own key is a key like any other
  EXPECT_NO_ERROR();
}

TEST_F(RegistryTest, SecureModeRefusesExtWrites) {
  Runner().SecureMode = true;
  Call("registry_write_string_ext", {"Software\\Other", "a", "b"});
  // The message names the key path as the game gave it.
  EXPECT_ERROR("In Secure mode you cannot write registry entries in Software\\Other");
  Call("registry_write_real_ext", {"Software\\Other", "a", 1});
  EXPECT_ERROR("In Secure mode you cannot write registry entries in Software\\Other");
  // The refused write stored nothing.
  EXPECT_EQ(Real("registry_exists_ext", {"Software\\Other", "a"}), 0);
  Call("registry_write_string", {"own", "fine"});  // the game's own key stays writable
  EXPECT_EQ(Text("registry_read_string", {"own"}), "fine");
  EXPECT_NO_ERROR();
}

TEST_F(RegistryTest, AwkwardTextRoundTrips) {
  const std::string file = (Config() / "store").string();
  // The name and value mix characters the file format uses, such as brackets, '=' and ';', with
  // percent signs, line breaks, tabs and a control byte.
  const std::string name = "[a=b;c]%", value = std::string("line1\nline2\r\t%41 \x01 ]=", 22);
  {
    RegistryStore store(file);
    ASSERT_TRUE(store.Write(RegistryHive::Users, "K]ey\\Sub", name, {RegistryValue::Kind::String, value, 0}));
    ASSERT_TRUE(store.Write(RegistryHive::Users, "K]ey\\Sub", "r", {RegistryValue::Kind::Real, "", 0.1}));
  }
  // The first store goes out of scope before this one opens the file, so the values must come back
  // from what was saved.
  RegistryStore fresh(file);
  // The key path matches without regard to case here too.
  const auto text = fresh.Read(RegistryHive::Users, "k]ey\\sub", name);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, value);
  EXPECT_EQ(fresh.Read(RegistryHive::Users, "K]ey\\Sub", "r")->real, 0.1);
  // Hives are separate: the same key and name under CurrentUser is missing.
  EXPECT_FALSE(fresh.Read(RegistryHive::CurrentUser, "K]ey\\Sub", "r"));
}

TEST_F(RegistryTest, CrashWhileWritingNeverCorruptsTheStore) {
  const std::filesystem::path file = Config() / "store";
  RegistryStore store(file.string());
  ASSERT_TRUE(store.Write(RegistryHive::CurrentUser, "K", "a", {RegistryValue::Kind::String, "kept", 0}));
  const std::string before = Contents(file);

  // What a crash in the middle of a write leaves: a temporary file cut short.
  const std::string cut = before.substr(0, before.size() / 2);
  // A leftover temporary file cut short beside the store must change neither the store file nor
  // what a new store reads.
  WriteFile(file.string() + ".tmp-crash1", std::vector<uint8_t>(cut.begin(), cut.end()));
  EXPECT_EQ(Contents(file), before);
  RegistryStore afterCrash(file.string());
  EXPECT_EQ(afterCrash.Read(RegistryHive::CurrentUser, "K", "a")->text, "kept");
  // A later write still succeeds and keeps the earlier value a.
  ASSERT_TRUE(afterCrash.Write(RegistryHive::CurrentUser, "K", "b", {RegistryValue::Kind::Real, "", 2}));
  EXPECT_EQ(afterCrash.Read(RegistryHive::CurrentUser, "K", "a")->text, "kept");

  // A write that cannot finish (here: no room for the temporary file's longer name)
  // leaves the store as it was, and the value that was not stored reads as missing.
  const std::filesystem::path limited = Config() / std::string(250, 'r');
  const std::string stored = "[CurrentUser\\K]\nb=real:2\n";
  WriteFile(limited, std::vector<uint8_t>(stored.begin(), stored.end()));
  RegistryStore full(limited.string());
  // The failed write returns false, leaves the file byte for byte as it was, keeps b readable and
  // does not keep c in memory.
  EXPECT_FALSE(full.Write(RegistryHive::CurrentUser, "K", "c", {RegistryValue::Kind::Real, "", 3}));
  EXPECT_EQ(Contents(limited), stored);
  EXPECT_EQ(full.Read(RegistryHive::CurrentUser, "K", "b")->real, 2);
  EXPECT_FALSE(full.Read(RegistryHive::CurrentUser, "K", "c"));
}

TEST_F(RegistryTest, TwoRunningGamesKeepEachOthersValues) {
  const std::string file = (Config() / "store").string();
  // Two stores on one file stand in for two running games.
  RegistryStore first(file), second(file);
  EXPECT_FALSE(first.Read(RegistryHive::CurrentUser, "K", "x"));
  EXPECT_FALSE(second.Read(RegistryHive::CurrentUser, "K", "x"));
  first.Write(RegistryHive::CurrentUser, "K", "x", {RegistryValue::Kind::Real, "", 1});
  second.Write(RegistryHive::CurrentUser, "K", "y", {RegistryValue::Kind::Real, "", 2});
  // first sees y, written through second, and the third store still finds x, so the second write
  // did not drop the first.
  EXPECT_EQ(first.Read(RegistryHive::CurrentUser, "K", "y")->real, 2);
  RegistryStore third(file);
  EXPECT_EQ(third.Read(RegistryHive::CurrentUser, "K", "x")->real, 1);
}

}  // namespace
}  // namespace hearth::test
