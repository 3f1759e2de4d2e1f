// Several copies of the runner play one session on the loopback address: the real
// executable on a small game, each copy printing what it saw, tagged with its name.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <thread>

#include "free_port.h"
#include "test_support.h"

namespace hearth {
namespace {

using test::HearthExecutable;
using test::RunProgramCapture;
using test::RunResult;

const std::string kGame = std::string(HEARTH_SOURCE_DIR) + "/tests/multiplayer/games/session";

struct Player {
  int exitCode = -1;
  std::vector<std::string> lines;  // what the game printed, without the name
  bool Saw(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::string All() const {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }
};

std::future<Player> Start(const std::string& role, uint16_t port, const std::string& name, int players,
                          const std::string& mode = "") {
  return std::async(std::launch::async, [=] {
    RunResult r = RunProgramCapture(HearthExecutable(), {"--headless", kGame, "--", role, std::to_string(port), name,
                                                         std::to_string(players), mode});
    Player p;
    p.exitCode = r.exitCode;
    std::istringstream in(r.out + r.err);
    const std::string tag = name + ": ";
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(tag)) p.lines.push_back(line.substr(tag.size()));
    return p;
  });
}

std::string SlotLine(const Player& p, const std::string& prefix) {
  for (const std::string& l : p.lines)
    if (l.starts_with(prefix)) return l.substr(prefix.size());
  return "(none)";
}

TEST(SessionProcesses, TwoPlayersFindJoinTalkShareAndLeave) {
  const uint16_t port = test::FreeUdpPort();
  auto host = Start("host", port, "hal", 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto guest = Start("guest", port, "bob", 2);
  Player hal = host.get(), bob = guest.get();
  EXPECT_EQ(hal.exitCode, 0);
  EXPECT_EQ(bob.exitCode, 0);
  // Both wrote slot 7 at once; whatever the host's order made of it, they agree.
  const std::string slot = SlotLine(hal, "slot 7 = ");
  EXPECT_TRUE(slot == "1" || slot == "128") << slot;
  EXPECT_EQ(SlotLine(bob, "slot 1 = 100, slot 7 = "), slot);
  EXPECT_EQ(hal.All(),
            "hosting, status 1\n"
            "players hal bob\n"
            "got 5 hello all from bob from bob\n"
            "slot 7 = " + slot + "\n"
            "1 left in the session\n");
  EXPECT_EQ(bob.All(),
            "found arena\n"
            "joined, status 2\n"
            "first player bob, 2 players\n"
            "got 1 welcome from hal from hal\n"
            "slot 1 = 100, slot 7 = " + slot + "\n"
            "left, status 0\n");
}

TEST(SessionProcesses, ThreePlayersBroadcastConvergeAndOutliveTheirHost) {
  const uint16_t port = test::FreeUdpPort();
  auto host = Start("host", port, "hal", 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto first = Start("guest", port, "ann", 3);
  auto second = Start("guest", port, "ben", 3);
  Player hal = host.get(), ann = first.get(), ben = second.get();
  for (const Player* p : {&hal, &ann, &ben}) {
    EXPECT_EQ(p->exitCode, 0);
    for (const std::string& l : p->lines) EXPECT_FALSE(l.starts_with("timed out")) << l;
  }
  EXPECT_TRUE(hal.Saw("got 5 hello all from ann from ann")) << hal.All();
  EXPECT_TRUE(hal.Saw("got 5 hello all from ben from ben")) << hal.All();
  EXPECT_TRUE(ann.Saw("got 5 hello all from ben from ben")) << ann.All();
  EXPECT_TRUE(ben.Saw("got 5 hello all from ann from ann")) << ben.All();
  EXPECT_TRUE(ann.Saw("got 1 welcome from hal from hal")) << ann.All();
  EXPECT_TRUE(ben.Saw("got 1 welcome from hal from hal")) << ben.All();
  // All three wrote slot 7 at once; whatever the host's order made of it, they agree.
  const std::string slot = SlotLine(hal, "slot 7 = ");
  EXPECT_TRUE(slot == "1" || slot == "127" || slot == "128") << slot;
  EXPECT_EQ(SlotLine(ann, "slot 1 = 100, slot 7 = "), slot);
  EXPECT_EQ(SlotLine(ben, "slot 1 = 100, slot 7 = "), slot);
  // Ann leaves; the host sees it and goes; Ben is left alone, unable to send, and the
  // sender of his last message is no longer a player.
  EXPECT_TRUE(ann.Saw("left, status 0")) << ann.All();
  EXPECT_TRUE(hal.Saw("2 left in the session")) << hal.All();
  EXPECT_TRUE(hal.Saw("ended, connection 0, session 0")) << hal.All();
  EXPECT_TRUE(ben.Saw("alone, send 0, last from (unknown)")) << ben.All();
  EXPECT_FALSE(ben.Saw("sent to nobody"));
}

TEST(SessionProcesses, TwoGuestsPlayOnWhenAMovingHostGoes) {
  const uint16_t port = test::FreeUdpPort();
  auto host = Start("host", port, "hal", 3, "move");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto first = Start("guest", port, "ann", 3, "move");
  auto second = Start("guest", port, "ben", 3, "move");
  Player hal = host.get(), ann = first.get(), ben = second.get();
  for (const Player* p : {&hal, &ann, &ben}) {
    EXPECT_EQ(p->exitCode, 0);
    for (const std::string& l : p->lines) EXPECT_FALSE(l.starts_with("timed out")) << l;
  }
  EXPECT_TRUE(hal.Saw("handed over")) << hal.All();
  // After the host has gone the two guests still reach each other through the one it moved to.
  EXPECT_TRUE(ann.Saw("got 4 after ben from ben")) << ann.All();
  EXPECT_TRUE(ben.Saw("got 4 after ann from ann")) << ben.All();
  EXPECT_TRUE(ann.Saw("the other has gone") != ben.Saw("the other has gone")) << ann.All() << ben.All();
}

}  // namespace
}  // namespace hearth

namespace hearth {
namespace {

std::vector<std::string> Lines(const RunResult& r) {
  std::vector<std::string> lines;
  std::istringstream in(r.out + r.err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The example game of the README: two copies find each other and play.
TEST(SessionProcesses, TheDuelExamplePlaysTwoCopies) {
  const std::string game = std::string(HEARTH_SOURCE_DIR) + "/examples/duel";
  const std::string address = "127.0.0.1:" + std::to_string(test::FreeUdpPort());
  // Its font goes through fontconfig, whose process-long caches a leak check would report.
  const std::vector<std::string> env = {"LSAN_OPTIONS=suppressions=" + std::string(HEARTH_SOURCE_DIR) +
                                        "/tests/lsan.supp:print_suppressions=0"};
  auto host = std::async(std::launch::async, [&] {
    return RunProgramCapture(HearthExecutable(), {"--headless", "--frames", "150", game, "--", "host", address}, env);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RunResult guest = RunProgramCapture(HearthExecutable(), {"--headless", "--frames", "45", game, "--", "join", address}, env);
  RunResult hosted = host.get();
  EXPECT_EQ(hosted.exitCode, 0);
  EXPECT_EQ(guest.exitCode, 0);
  std::vector<std::string> h = Lines(hosted), g = Lines(guest);
  EXPECT_TRUE(Has(h, "waiting for a second player")) << hosted.out << hosted.err;
  EXPECT_TRUE(Has(h, "playing with guest")) << hosted.out << hosted.err;
  EXPECT_TRUE(Has(g, "joined duel")) << guest.out << guest.err;
  EXPECT_TRUE(Has(g, "playing with host")) << guest.out << guest.err;
}

}  // namespace
}  // namespace hearth
