// The "mplay_" functions as a game calls them, in one process: what each does
// without a connection or a session, and a session hosted here alone.
#include <gtest/gtest.h>

#include <string>

#include "base/runner_state.h"
#include "free_port.h"
#include "multiplayer/mp_state.h"
#include "test_support.h"

namespace hearth {
namespace {

using test::CallRegistered;

// Real and Text call a registered function by name and keep only its number or its string.
double Real(std::string_view name, const std::vector<RValue>& args = {}) { return CallRegistered(name, args).real; }
std::string Text(std::string_view name, const std::vector<RValue>& args = {}) {
  return CallRegistered(name, args).string.str();
}

class MultiplayerFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Any connection or session left behind is ended first, and the game's id is filled with 7 in
    // every byte.
    EndMultiplayer();
    Runner().GameGuid.fill(7);
  }
  void TearDown() override { EndMultiplayer(); }
  // A port free on loopback right now keeps tests running side by side out of each other's
  // sessions.
  std::string Address() { return "127.0.0.1:" + std::to_string(test::FreeUdpPort()); }
};

TEST_F(MultiplayerFunctionsTest, NothingHappensWithoutAConnectionOrSession) {
  struct Case {
    const char* name;
    std::vector<RValue> args;
  } zero[] = {
      {"mplay_connect_status", {}},
      {"mplay_session_status", {}},
      {"mplay_session_find", {}},
      {"mplay_session_create", {"s", 2.0, "p"}},
      {"mplay_session_join", {0.0, "p"}},
      {"mplay_player_find", {}},
      {"mplay_player_id", {0.0}},
      {"mplay_data_write", {1.0, 5.0}},
      {"mplay_data_read", {1.0}},
      {"mplay_message_send", {0.0, 1.0, 1.0}},
      {"mplay_message_send_guaranteed", {0.0, 1.0, 1.0}},
      {"mplay_message_receive", {0.0}},
      {"mplay_message_count", {0.0}},
      {"mplay_message_id", {}},
      {"mplay_message_player", {}},
      {"mplay_message_value", {}},
  };
  // Every one of these calls must return 0 when there is neither a connection nor a session.
  for (const Case& c : zero) EXPECT_EQ(Real(c.name, c.args), 0.0) << c.name;
  EXPECT_EQ(Text("mplay_session_name", {0.0}), "");
  EXPECT_EQ(Text("mplay_player_name", {0.0}), "");
  // With no message received, the sender's name reads "(unknown)" rather than empty.
  EXPECT_EQ(Text("mplay_message_name"), "(unknown)");
  // Ending a connection, a session or a queue that was never opened must pass without a crash.
  CallRegistered("mplay_end", {});
  CallRegistered("mplay_session_end", {});
  CallRegistered("mplay_message_clear", {0.0});
}

TEST_F(MultiplayerFunctionsTest, OnlyTcpipConnectsAndOnlyOnce) {
  EXPECT_EQ(Real("mplay_init_ipx"), 0.0);
  EXPECT_EQ(Real("mplay_init_modem", {"", "555"}), 0.0);
  EXPECT_EQ(Real("mplay_init_serial", {1.0, 9600.0, 0.0, 0.0, 0.0}), 0.0);
  EXPECT_EQ(Real("mplay_connect_status"), 0.0);
  // A port that is not a number, empty, above 65535, zero or followed by other characters is
  // refused.
  for (const char* bad : {"127.0.0.1:port", "127.0.0.1:", "127.0.0.1:70000", "127.0.0.1:0", "127.0.0.1:12x"})
    EXPECT_EQ(Real("mplay_init_tcpip", {bad}), 0.0) << bad;
  EXPECT_EQ(Real("mplay_init_tcpip", {"127.0.0.1:4321"}), 1.0);
  EXPECT_EQ(Real("mplay_connect_status"), 2.0);
  // A second connection is refused while one is open, and the first port, 4321, stays.
  EXPECT_EQ(Real("mplay_init_tcpip", {"127.0.0.1:1234"}), 0.0);
  EXPECT_EQ(Real("mplay_init_ipx"), 0.0);
  EXPECT_EQ(Multiplayer().port, 4321) << "the first connection stays";
  CallRegistered("mplay_end", {});
  EXPECT_EQ(Real("mplay_connect_status"), 0.0);
}

TEST_F(MultiplayerFunctionsTest, AHostAloneKeepsDataAndItsOwnMessages) {
  ASSERT_EQ(Real("mplay_init_tcpip", {Address()}), 1.0);
  ASSERT_EQ(Real("mplay_session_create", {"arena", 4.0, "hal"}), 1.0);
  EXPECT_EQ(Real("mplay_session_status"), 1.0);
  EXPECT_EQ(Real("mplay_session_create", {"again", 4.0, "hal"}), 0.0) << "already in a session";
  // The session can be found from here, and a host cannot join a second one.
  ASSERT_EQ(Real("mplay_session_find"), 1.0);
  EXPECT_EQ(Text("mplay_session_name", {0.0}), "arena");
  EXPECT_EQ(Text("mplay_session_name", {1.0}), "");
  EXPECT_EQ(Real("mplay_session_join", {0.0, "x"}), 0.0);
  ASSERT_EQ(Real("mplay_player_find"), 1.0);
  EXPECT_EQ(Text("mplay_player_name", {0.0}), "hal");
  const double self = Real("mplay_player_id", {0.0});
  EXPECT_NE(self, 0.0);

  // Shared data: the index range, unwritten slots, either kind of value.
  EXPECT_EQ(Real("mplay_data_write", {-1.0, 1.0}), 0.0);
  EXPECT_EQ(Real("mplay_data_write", {1000001.0, 1.0}), 0.0);
  EXPECT_EQ(Real("mplay_data_write", {1000000.0, 3.0}), 1.0);
  EXPECT_EQ(Real("mplay_data_read", {1000000.0}), 3.0);
  EXPECT_EQ(Real("mplay_data_write", {2.0, "two"}), 1.0);
  EXPECT_EQ(Text("mplay_data_read", {2.0}), "two");
  EXPECT_EQ(Real("mplay_data_read", {3.0}), 0.0);
  EXPECT_EQ(Real("mplay_data_read", {1000001.0}), 0.0);

  // Messages to itself by id and by name; a name nobody has is refused.
  EXPECT_EQ(Real("mplay_message_send", {"nobody", 1.0, 1.0}), 0.0);
  // No player has the id self + 1, so the send is refused.
  EXPECT_EQ(Real("mplay_message_send", {self + 1, 1.0, 1.0}), 0.0);
  // A 32010 character string is accepted for sending, but it arrives cut to 32000 characters.
  ASSERT_EQ(Real("mplay_message_send", {self, 5.0, std::string(32010, 'y')}), 1.0);
  ASSERT_EQ(Real("mplay_message_send_guaranteed", {"hal", 6.0, 2.5}), 1.0);
  EXPECT_EQ(Real("mplay_message_count", {0.0}), 2.0);
  EXPECT_EQ(Real("mplay_message_count", {"nobody"}), 0.0);
  EXPECT_EQ(Real("mplay_message_receive", {"nobody"}), 0.0);
  ASSERT_EQ(Real("mplay_message_receive", {"hal"}), 1.0);
  EXPECT_EQ(Real("mplay_message_id"), 5.0);
  EXPECT_EQ(Text("mplay_message_value").size(), 32000u) << "long strings arrive cut";
  EXPECT_EQ(Real("mplay_message_player"), self);
  EXPECT_EQ(Text("mplay_message_name"), "hal");
  CallRegistered("mplay_message_clear", {0.0});
  EXPECT_EQ(Real("mplay_message_count", {0.0}), 0.0);
  EXPECT_EQ(Real("mplay_message_receive", {0.0}), 0.0);

  // A full queue drops what comes next until something is read.
  for (int i = 0; i < 4001; ++i) Real("mplay_message_send", {self, static_cast<double>(i), 0.0});
  EXPECT_EQ(Real("mplay_message_count", {0.0}), 4000.0);
  ASSERT_EQ(Real("mplay_message_receive", {0.0}), 1.0);
  EXPECT_EQ(Real("mplay_message_id"), 0.0);
  Real("mplay_message_send", {self, 7000.0, 0.0});
  EXPECT_EQ(Real("mplay_message_count", {0.0}), 4000.0);

  // Ending the session keeps the connection (status 2) and forgets the last message's sender.
  CallRegistered("mplay_session_end", {});
  EXPECT_EQ(Real("mplay_session_status"), 0.0);
  EXPECT_EQ(Real("mplay_connect_status"), 2.0);
  EXPECT_EQ(Text("mplay_message_name"), "(unknown)");
}

TEST_F(MultiplayerFunctionsTest, IpAddressIsDottedOrEmpty) {
  std::string address = Text("mplay_ipaddress");
  // The address may be empty when none is found; otherwise it must hold exactly three dots.
  if (!address.empty()) {
    EXPECT_EQ(std::count(address.begin(), address.end(), '.'), 3) << address;
  }
}

}  // namespace
}  // namespace hearth
