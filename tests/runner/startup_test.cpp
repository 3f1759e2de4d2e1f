// The runner as a process: command line, standalone games, the temporary directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "game_writer.h"
#include "base/secure_mode.h"
#include "world/room.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;
using test::HearthExecutable;
using test::RunProgramCapture;
using test::TempDir;

// Counts the directory entries whose names start with the temporary-directory prefix "vl_ttt_".
int CountTempDirs(const fs::path& base) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(base)) {
    if (entry.path().filename().string().rfind("vl_ttt_", 0) == 0) ++n;
  }
  return n;
}

TEST(Startup, LoadsAGameAndRemovesItsTemporaryDirectory) {
  TempDir dir;
  const fs::path game = dir / "demo.game";
  ASSERT_TRUE(WriteGameFile(GameFileContents{}).SaveToFile(game));
  // Passed as the child's environment so its temporary directory is created inside the test
  // directory, where it can be counted.
  const std::string tmp = "TMPDIR=" + dir.path().string();

  auto ok = RunProgramCapture(HearthExecutable(), {"--headless", "--frames", "1", game.string()}, {tmp});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  // No leftover directory after a normal run of one frame.
  EXPECT_EQ(CountTempDirs(dir.path()), 0);

  // Eight bytes that fail as an invalid game file; the temporary directory must still be removed.
  std::vector<uint8_t> bad = {1, 2, 3, 4, 5, 6, 7, 8};
  test::WriteFile(dir / "bad.game", bad);
  auto failed = RunProgramCapture(HearthExecutable(), {"--headless", (dir / "bad.game").string()}, {tmp});
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_NE(failed.err.find("Error: Not a valid game file."), std::string::npos) << failed.err;
  EXPECT_EQ(CountTempDirs(dir.path()), 0);
}

TEST(Startup, CommandLineErrorsAndUsage) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* text;
  } cases[] = {
      {{"--help"}, 0, "usage: hearth"},
      {{"--version"}, 0, "hearth "},
      {{"--frames"}, 2, "needs a value"},
      {{"--frames", "ten", "x.game"}, 2, "whole number"},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"--headless"}, 2, "usage: hearth"},  // no game file and no display to ask with
  };
  for (const auto& c : cases) {
    // DISPLAY and WAYLAND_DISPLAY are emptied so no case can reach a display; exit code 2 marks
    // command-line errors.
    auto r = RunProgramCapture(HearthExecutable(), c.args, {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
    // The text may appear on either standard output or standard error.
    EXPECT_NE((r.out + r.err).find(c.text), std::string::npos) << c.args[0] << ": " << r.out << r.err;
  }
}

TEST(Startup, ListsEveryFunctionWithItsCountAndFamily) {
  const auto r = RunProgramCapture(HearthExecutable(), {"--list-functions"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  std::map<std::string, std::string> byName;
  int index = 0;
  // index counts lines from 0 and must equal the first field of each.
  for (std::string line; std::getline(lines, line); ++index) {
    std::istringstream fields(line);
    std::string position, name, count, family;
    std::getline(fields, position, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, count, '\t');
    // The family is the rest of the line, so it may contain spaces, as in "data structures".
    std::getline(fields, family);
    EXPECT_EQ(position, std::to_string(index)) << line;
    EXPECT_FALSE(family.empty()) << line;
    byName.emplace(name, count + " " + family);
  }
  EXPECT_GE(index, 560);
  for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
           {"is_real", "1 math"}, {"max", "-1 math"}, {"ds_list_add", "2 data structures"}}) {
    // operator[] gives an empty string for a name that is not listed, so a missing function fails
    // the comparison.
    EXPECT_EQ(byName[name], expected) << name;
  }
}

TEST(Startup, StandaloneGameReadsItself) {
  TempDir dir;
  GameFileContents contents;
  contents.gameId = 31337;
  // The game ends itself as its first room starts and says which arguments it got.
  RoomTable rooms;
  auto room = std::make_unique<CRoom>();
  // The output "--bogus level2" expected below is what parameter_string(1) and (2) must give,
  // joined by a space.
  room->creationCode = "show_debug_message(parameter_string(1) + ' ' + parameter_string(2)); game_end();";
  rooms.rooms.Add("start", std::move(room));
  CStream roomsSection;
  WriteRoomsSection(roomsSection, rooms);
  contents.SetSection(Section::Rooms, std::move(roomsSection));
  const auto exe = test::ReadFile(HearthExecutable());
  ASSERT_FALSE(exe.empty());
  const fs::path standalone = dir / "mygame";
  // The runner's own binary with the container attached; owner_all below makes it executable.
  test::WriteFile(standalone, MakeStandaloneGame(exe, WriteGameFile(contents)));
  fs::permissions(standalone, fs::perms::owner_all);
  // Every argument belongs to the game, even ones that look like options.
  auto r = RunProgramCapture(standalone.string(), {"--bogus", "level2"},
                             {"TMPDIR=" + dir.path().string(), "DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("--bogus level2"), std::string::npos) << r.out;
  EXPECT_EQ(CountTempDirs(dir.path()), 0);

  // A copy of the runner without a game is not a valid game file.
  const fs::path bare = dir / "Hearth";  // another letter case is another name
  test::WriteFile(bare, exe);
  fs::permissions(bare, fs::perms::owner_all);
  // Unlike --headless with no file, which prints usage, this copy run with no arguments fails as
  // an invalid game file.
  auto b = RunProgramCapture(bare.string(), {}, {"TMPDIR=" + dir.path().string(), "DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_NE(b.exitCode, 0);
  EXPECT_NE(b.err.find("Error: Not a valid game file."), std::string::npos) << b.err;
}

TEST(Startup, TemporaryDirectoryIsRemovedAfterASignal) {
  TempDir dir;
  const fs::path fifo = dir / "slow.game";
  // Opening a FIFO for reading blocks until a writer opens it, and none ever does, so the runner
  // stalls after making its directory.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string exe = HearthExecutable();
  const std::string tmp = "TMPDIR=" + dir.path().string();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TMPDIR", dir.path().c_str(), 1);
    // _exit(127) runs only if exec fails, and skips the atexit handlers the forked child
    // inherited.
    execl(exe.c_str(), exe.c_str(), "--headless", fifo.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The runner creates its directory, then blocks reading the pipe.
  for (int i = 0; i < 500 && CountTempDirs(dir.path()) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(CountTempDirs(dir.path()), 1);
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  // The process must end by the signal itself, and by then the directory must be gone.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(CountTempDirs(dir.path()), 0);
}

TEST(SecureMode, WarningAndRunningValues) {
  TempDir dir;
  // Secure only when Warning is 1 and KeltoRunning, if present, is not 0; CRLF line ends are
  // accepted, and a missing file means not secure.
  const struct {
    const char* text;
    bool secure;
  } cases[] = {
      {"", false},
      {"Warning=1\n", true},
      {"Warning=1\nKeltoRunning=0\n", false},
      {"Warning=1\r\nKeltoRunning=1\r\n", true},
      {"Warning=0\nKeltoRunning=1\n", false},
      {"KeltoRunning=1\n", false},
  };
  for (const auto& c : cases) {
    const fs::path file = dir / "preferences";
    std::string text = c.text;
    test::WriteFile(file, std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(ReadSecureMode(file), c.secure) << c.text;
  }
  EXPECT_FALSE(ReadSecureMode(dir / "missing"));
}

}  // namespace
}  // namespace hearth
