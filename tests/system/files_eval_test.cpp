// The file functions end to end: game code run by the hearth executable.
#include <gtest/gtest.h>

#include <fstream>

#include "system_fixture.h"

namespace hearth::test {
namespace {

using FilesEndToEnd = GameFilesTest;

// The script covers folder and file names in mixed case (created as Saves, written as
// SAVES\game.txt, read as saves/GAME.TXT), an INI round trip, the registry, the command-line
// parameters and a program run that the game waits for.
TEST_F(FilesEndToEnd, GameCodeUsesFilesIniRegistryAndPrograms) {
  std::ofstream(Work("demo.hsc")) << R"(
directory_create('Saves');
f = file_text_open_write('SAVES\game.txt');
file_text_write_string(f, 'hello');
file_text_write_real(f, 2.5);
file_text_close(f);
f = file_text_open_read('saves/GAME.TXT');
show_debug_message(file_text_read_string(f));
file_text_close(f);
ini_open('cfg.ini');
ini_write_real('video', 'scale', 1.5);
show_debug_message(string(ini_read_real('VIDEO', 'Scale', 0) * 2));
ini_close();
registry_write_string('player', 'Ann');
show_debug_message(registry_read_string('PLAYER'));
show_debug_message(string(parameter_count()) + ' ' + parameter_string(2));
execute_program('sh', '-c "echo ran > ran.txt"', 1);
show_debug_message(string(file_exists('RAN.TXT')));
)";
  // Words after "--" become the game's parameters, so parameter_count() gives 2 and
  // parameter_string(2) gives "two words". XDG_CONFIG_HOME sends the registry file into the
  // fixture's configuration folder.
  const auto run = RunProgramCapture(HearthExecutable(), {"--eval", Work("demo.hsc").string(), "--", "-x", "two words"},
                                     {"XDG_CONFIG_HOME=" + Config().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Worked values: the read string is the whole line "hello 2.5000", because the real follows the
  // string after a space with four decimals. The INI value 1.5, read back through different case
  // and doubled, prints 3. file_exists gives 1 because the waited-for shell has already made
  // ran.txt.
  EXPECT_EQ(run.out, "hello 2.5000\n3\nAnn\n2 two words\n1\n");
  // The registry write must have reached a file under the configuration folder.
  EXPECT_TRUE(std::filesystem::exists(Config() / "hearth" / "registry"));
}

TEST_F(FilesEndToEnd, SecureModeFromThePreferencesRefusesWithItsMessage) {
  std::filesystem::create_directories(Config() / "hearth");
  // With "Warning=1" in the preferences file, the run is in secure mode and both refusals below
  // are expected.
  std::ofstream(Config() / "hearth" / "preferences") << "Warning=1\n";
  std::filesystem::create_directories(Work("sub"));
  std::ofstream(Work("secure.hsc")) << R"(
f = file_text_open_write('sub\out.txt');
show_debug_message(string(f));
execute_program('sh', '-c "echo ran > ran.txt"', 1);
)";
  const auto run = RunProgramCapture(HearthExecutable(), {"--eval", Work("secure.hsc").string()},
                                     {"XDG_CONFIG_HOME=" + Config().string()});
  EXPECT_NE(run.exitCode, 0);
  // Only -1 is printed: the refused open yields -1, and the refused program run makes the exit
  // code nonzero and puts its message on stderr.
  EXPECT_EQ(run.out, "-1\n");
  EXPECT_NE(run.err.find("In secure mode you cannot write file sub\\out.txt"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("In Secure mode you cannot execute program sh"), std::string::npos) << run.err;
  // Neither refused action may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(Work("sub/out.txt")));
  EXPECT_FALSE(std::filesystem::exists(Work("ran.txt")));
}

}  // namespace
}  // namespace hearth::test
