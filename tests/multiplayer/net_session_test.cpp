// One process plays host and guests on the loopback address: joining, passing
// messages on, and what the host does with packets it should not trust.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "free_port.h"
#include "multiplayer/mp_network.h"

namespace hearth {
namespace {

GameKey Game(uint8_t tag) {
  GameKey g{};
  g[0] = tag;
  return g;
}

// Services every end until the condition holds (or a second has passed).
bool PumpUntil(std::initializer_list<NetSession*> ends, const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    for (NetSession* s : ends) s->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// Joining blocks, so the host is serviced from another thread meanwhile; nothing
// else touches it until the join returns.
bool JoinWhileHostRuns(NetSession& host, NetSession& guest, const FoundSession& found, const GameKey& game,
                       const char* name) {
  bool stop = false;
  std::thread pump([&] {
    while (!__atomic_load_n(&stop, __ATOMIC_ACQUIRE)) {
      host.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  bool ok = guest.Join(found, game, name, 2000);
  __atomic_store_n(&stop, true, __ATOMIC_RELEASE);
  pump.join();
  return ok;
}

class NetSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitializeNetwork());
    port_ = test::FreeUdpPort();
    ASSERT_NE(port_, 0);
  }
  FoundSession FindOne(const GameKey& game) {
    std::vector<FoundSession> found = FindSessions("127.0.0.1", port_, game, 300, &host_);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? FoundSession{} : found.front();
  }
  uint16_t port_ = 0;
  NetSession host_;
};

TEST_F(NetSessionTest, FindsOnlyJoinableSessionsOfTheSameGame) {
  ASSERT_TRUE(host_.Host(port_, Game(1), "arena", 2, "hal"));
  EXPECT_TRUE(FindSessions("127.0.0.1", port_, Game(2), 200, &host_).empty());
  FoundSession found = FindOne(Game(1));
  EXPECT_EQ(found.description.name, "arena");
  EXPECT_EQ(found.description.players, 1);

  NetSession ann;
  ASSERT_TRUE(JoinWhileHostRuns(host_, ann, found, Game(1), "ann"));
  EXPECT_TRUE(FindSessions("127.0.0.1", port_, Game(1), 200, &host_).empty()) << "a full session is not offered";
  // A joiner of another game is turned away even with the right address.
  NetSession stranger;
  EXPECT_FALSE(JoinWhileHostRuns(host_, stranger, found, Game(2), "eve"));
  EXPECT_EQ(host_.players().size(), 2u);
}

TEST_F(NetSessionTest, MessagesGoThroughTheHostWithTheRealSender) {
  ASSERT_TRUE(host_.Host(port_, Game(1), "arena", 0, "hal"));
  FoundSession found = FindOne(Game(1));
  NetSession ann, ben;
  ASSERT_TRUE(JoinWhileHostRuns(host_, ann, found, Game(1), "ann"));
  ASSERT_TRUE(JoinWhileHostRuns(host_, ben, found, Game(1), "ben"));
  ASSERT_TRUE(PumpUntil({&host_, &ann, &ben}, [&] { return ann.players().size() == 3; }));
  EXPECT_EQ(ann.players()[0].name, "ann");
  EXPECT_EQ(ann.players()[2].name, "ben");

  NetMessage m;
  m.user = 1;
  m.id = 4;
  m.value = RValue("to ben");
  ASSERT_TRUE(ann.Send(ben.localId(), m, true));
  m.value = RValue("to all");
  ASSERT_TRUE(ann.Send(0, m, true));
  EXPECT_FALSE(ann.Send(999, m, true)) << "nobody has that id";
  ASSERT_TRUE(PumpUntil({&host_, &ann, &ben}, [&] { return ben.inbox().size() == 2 && host_.inbox().size() == 1; }));
  EXPECT_EQ(ben.inbox()[0].value.string.view(), "to ben");
  EXPECT_EQ(ben.inbox()[0].player, ann.localId());
  EXPECT_EQ(ben.inbox()[1].value.string.view(), "to all");
  EXPECT_EQ(host_.inbox()[0].value.string.view(), "to all");
  EXPECT_TRUE(ann.inbox().empty()) << "a game message to all does not come back";

  // A guest that leaves is gone from everyone's list; a host that leaves leaves its guests alone.
  ben.Leave();
  ASSERT_TRUE(PumpUntil({&host_, &ann}, [&] { return ann.players().size() == 2 && host_.players().size() == 2; }));
  host_.Leave();
  ASSERT_TRUE(PumpUntil({&ann}, [&] { return ann.lost(); }));
  EXPECT_EQ(ann.players().size(), 1u);
  EXPECT_FALSE(ann.Send(0, m, true));
}

TEST_F(NetSessionTest, AMovingHostPassesTheSessionToTheOldestGuest) {
  ASSERT_TRUE(host_.Host(port_, Game(1), "arena", 0, "hal", /*moveHost=*/true));
  FoundSession found = FindOne(Game(1));
  NetSession ann, ben;
  ASSERT_TRUE(JoinWhileHostRuns(host_, ann, found, Game(1), "ann"));
  ASSERT_TRUE(JoinWhileHostRuns(host_, ben, found, Game(1), "ben"));
  ASSERT_TRUE(PumpUntil({&host_, &ann, &ben}, [&] { return ann.players().size() == 3; }));
  const int32_t annId = ann.localId(), benId = ben.localId();

  host_.Leave();
  ASSERT_TRUE(PumpUntil({&ann, &ben}, [&] { return ann.hosting() && ben.players().size() == 2; }));
  NetMessage m;
  m.user = 1;
  m.id = 3;
  m.value = RValue("still here");
  // Ben's first sends may fail while he reconnects; once one goes, it arrives from him.
  bool sent = false;
  ASSERT_TRUE(PumpUntil({&ann, &ben}, [&] { return sent || (sent = ben.Send(annId, m, true)); }));
  ASSERT_TRUE(PumpUntil({&ann, &ben}, [&] { return ann.inbox().size() == 1; }));
  EXPECT_EQ(ann.inbox()[0].player, benId);
  EXPECT_TRUE(ann.Send(benId, m, true));
  ASSERT_TRUE(PumpUntil({&ann, &ben}, [&] { return ben.inbox().size() == 1; }));
  EXPECT_EQ(ben.inbox()[0].player, annId);
  ASSERT_EQ(ben.players().size(), 2u);
  EXPECT_FALSE(ben.lost());
}

TEST_F(NetSessionTest, HostilePacketsAreDroppedAndCounted) {
  ASSERT_TRUE(host_.Host(port_, Game(1), "arena", 0, "hal"));
  FoundSession found = FindOne(Game(1));
  NetSession ann;
  ASSERT_TRUE(JoinWhileHostRuns(host_, ann, found, Game(1), "ann"));

  // A raw client speaks the transport but not the session.
  ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(raw, nullptr);
  ENetPeer* peer = enet_host_connect(raw, &found.address, 2, 0);
  ASSERT_TRUE(PumpUntil({&host_}, [&] {
    ENetEvent e;
    while (enet_host_service(raw, &e, 0) > 0) {}
    return peer->state == ENET_PEER_STATE_CONNECTED;
  }));
  auto sendRaw = [&](const std::string& bytes) {
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(raw);
  };
  NetMessage m;
  m.user = 1;
  m.value = RValue(1.0);
  uint64_t before = host_.dropped();
  sendRaw(EncodeMessage(ann.localId(), 0, m));  // not joined: a stranger, whatever id it claims
  sendRaw(std::string("\x06\x01", 2));          // cut short
  sendRaw(EncodeWelcome(1, false, {}));                // only a host sends that
  ASSERT_TRUE(PumpUntil({&host_}, [&] {
    ENetEvent e;
    while (enet_host_service(raw, &e, 0) > 0) {}
    return host_.dropped() == before + 3;
  }));
  EXPECT_TRUE(host_.inbox().empty());

  // Once joined, a claimed sender id is replaced by the real one.
  sendRaw(EncodeHello(Game(1), found.description.instance, "eve"));
  ASSERT_TRUE(PumpUntil({&host_, &ann}, [&] {
    ENetEvent e;
    while (enet_host_service(raw, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
    return ann.players().size() == 3;
  }));
  sendRaw(EncodeMessage(ann.localId(), 0, m));
  ASSERT_TRUE(PumpUntil({&host_, &ann}, [&] { return host_.inbox().size() == 1 && ann.inbox().size() == 1; }));
  EXPECT_EQ(host_.inbox()[0].player, ann.players()[2].id);
  EXPECT_NE(ann.inbox()[0].player, ann.localId());
  enet_host_destroy(raw);
}

}  // namespace
}  // namespace hearth
