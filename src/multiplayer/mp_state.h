#pragma once
// Process-wide state of multiplayer play: the connection, the session, the players
// and sessions of the last searches, the shared data and the received messages. A
// session outlives a game restart (like the connection) and ends with the game.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "code/rvalue.h"
#include "multiplayer/mp_network.h"
#include "multiplayer/mp_queue.h"
#include "multiplayer/mp_wire.h"

namespace hearth {

enum MultiplayerConnection : int32_t { kConnectionNone = 0, kConnectionIpx = 1, kConnectionTcpip = 2,
                                       kConnectionModem = 3, kConnectionSerial = 4 };
enum MultiplayerSession : int32_t { kSessionNone = 0, kSessionHosted = 1, kSessionJoined = 2 };

inline constexpr uint16_t kDefaultSessionPort = 6510;
inline constexpr int32_t kMaxDataIndex = 1000000;
inline constexpr int kFindTimeoutMs = 600;
inline constexpr int kJoinTimeoutMs = 2000;

struct MultiplayerState {
  int32_t connection = kConnectionNone;
  int32_t session = kSessionNone;
  std::string hostText;  // where sessions are looked for; empty: the local network
  uint16_t port = kDefaultSessionPort;
  bool moveHost = false;
  bool guaranteedData = false;
  std::vector<FoundSession> sessions;
  std::vector<RosterEntry> players;
  std::vector<RValue> data;
  // Guaranteed data writes of this player that the host has not yet sent back: until
  // it has, other players' older writes to that index are not taken.
  std::unordered_map<int32_t, int32_t> pendingWrites;
  MessageQueue queue;
  NetMessage last;
  std::unique_ptr<NetSession> net;
};

MultiplayerState& Multiplayer();

// Services the network once without handing anything to the game (called every step).
void PumpMultiplayer();
// Moves what has arrived into the message queue and the shared data.
void FetchMultiplayerMessages();
// Leaves the session and drops the connection (the game ends; tests start clean).
void EndMultiplayer();

}  // namespace hearth
