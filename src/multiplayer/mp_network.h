#pragma once
// One player's end of a session over UDP (reliable and unreliable channels). The
// host holds the session: every other player is connected to it alone, and it passes
// messages on between them, so player ids always come from the host and a sender id
// is set by whoever received the packet, never taken from it. Nothing here runs on
// its own: Pump services the network and must be called from the game's thread.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <enet/enet.h>

#include "multiplayer/mp_wire.h"

namespace hearth {

// A session answered by a host during a search.
struct FoundSession {
  SessionDescription description;
  ENetAddress address{};
};

class NetSession {
 public:
  NetSession() = default;
  ~NetSession();
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // Opens a session on the port, the local player being its host.
  // With moveHost, the player with the lowest id takes over when the host goes and the
  // others reconnect to it.
  bool Host(uint16_t port, const GameKey& game, std::string_view sessionName, int32_t maxPlayers,
            std::string_view playerName, bool moveHost = false);
  // Connects to a found session and waits (at most timeoutMs per stage) for the host
  // to take the local player in.
  bool Join(const FoundSession& session, const GameKey& game, std::string_view playerName, int timeoutMs);
  // Tells the others that the local player goes and gives the goodbye time to leave.
  void Leave();

  // Services the network without waiting: connections, discovery questions, packets.
  void Pump();
  // Sends to one player, or to every other player for id 0. False when the player is
  // unknown or the session is gone.
  bool Send(int32_t to, const NetMessage& message, bool guaranteed);

  bool active() const { return host_ != nullptr; }
  bool hosting() const { return hosting_; }
  // A joined player whose host has gone keeps its end open but has nobody to talk to.
  bool lost() const { return lost_; }
  int32_t localId() const { return localId_; }
  // The local player first, then the others in the order they joined.
  const std::vector<RosterEntry>& players() const { return players_; }
  // Received game messages and data writes in arrival order.
  std::deque<NetMessage>& inbox() { return inbox_; }
  // Packets refused as malformed, misaddressed or from strangers.
  uint64_t dropped() const { return dropped_; }
  // True once after the host has moved: what was waiting for the old one will not come.
  bool TakeMigrated() { return std::exchange(migrated_, false); }

  static int Intercept(ENetHost* host, ENetEvent* event);

 private:
  void HandleEvent(const ENetEvent& event);
  void HandlePacket(ENetPeer* peer, uint8_t channel, std::string_view bytes);
  void HostHandlePacket(ENetPeer* peer, uint8_t channel, const Packet& packet);
  void ClientHandlePacket(const Packet& packet);
  void RemovePeer(ENetPeer* peer);
  void MoveHost();
  void BecomeHost();
  void AcceptRejoin(ENetPeer* peer, const Packet& packet);
  void DropMissingPlayers();
  void Deliver(const NetMessage& message);
  bool SendTo(ENetPeer* peer, const std::string& bytes, bool guaranteed);
  bool AnswerQuery(ENetHost* host);
  void Service(int timeoutMs);
  void Reset();

  ENetHost* host_ = nullptr;
  bool hosting_ = false;
  bool lost_ = false;
  GameKey game_{};
  SessionInstance instance_{};
  std::string sessionName_;
  int32_t maxPlayers_ = 0;
  int32_t localId_ = 0;
  int32_t nextId_ = 1;
  std::vector<RosterEntry> players_;
  std::unordered_map<ENetPeer*, int32_t> peerIds_;  // host: peers that have joined
  ENetPeer* hostPeer_ = nullptr;                    // joined player: the host
  bool welcomed_ = false;
  bool moveHost_ = false;
  bool migrated_ = false;
  bool rejoining_ = false;                 // connecting to the player the host moved to
  int32_t hostId_ = 0;
  int64_t rejoinDeadline_ = 0;             // new host: players not back by then are gone
  std::vector<std::pair<ENetPeer*, Packet>> earlyRejoins_;  // arrived before we knew we host
  bool refused_ = false;
  std::deque<NetMessage> inbox_;
  uint64_t dropped_ = 0;
};

// Asks for sessions of the game at hostText (empty: the local network by broadcast)
// on the port and gathers the answers for timeoutMs. A session hosted by `own` is
// answered while waiting.
std::vector<FoundSession> FindSessions(std::string_view hostText, uint16_t port, const GameKey& game, int timeoutMs,
                                       NetSession* own);

// The first IPv4 address of this machine's own host name, dotted; empty when unknown.
std::string LocalIpAddress();

// Starts the network library once for the process.
bool InitializeNetwork();

}  // namespace hearth
