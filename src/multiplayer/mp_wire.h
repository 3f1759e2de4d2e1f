#pragma once
// What travels between the copies of a game: the game's message record, the packets
// of the session protocol that carry it, and the two datagrams of session discovery.
// Every reader checks each length against the bytes received; a packet that does not
// parse is refused whole.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

inline constexpr size_t kMaxMessageString = 32000;   // longer strings are cut
inline constexpr size_t kMaxPlayerName = 256;        // names on the wire; longer are cut
inline constexpr size_t kMaxSessionName = 256;
inline constexpr size_t kMaxRosterSize = 1024;
// Nothing legitimate is larger (a full roster is about 270 KB): bigger packets are refused
// before they are put together.
inline constexpr size_t kMaxPacketSize = 512 * 1024;

// One message as the game sees it: player is the sender of a received message and the
// receiver of one being sent; user 1 is a game message, 0 a shared data write (id is
// then the data index).
struct NetMessage {
  int32_t player = 0;
  uint8_t user = 0;
  int32_t id = 0;
  RValue value;
};

// The message record: flag, id, value kind, then the string (length and bytes) or the
// 8-byte real, little-endian.
void AppendMessageRecord(std::string& out, const NetMessage& message);
bool ParseMessageRecord(std::string_view bytes, NetMessage& message);

using SessionInstance = std::array<uint8_t, 16>;
using GameKey = std::array<uint8_t, 16>;  // which game a session plays

struct RosterEntry {
  int32_t id = 0;
  std::string name;
  // Where the host reaches this player (IPv4 in network order, port): where the others
  // go when the host moves to it.
  uint32_t host = 0;
  uint16_t port = 0;
};

enum class PacketKind : uint8_t {
  Hello = 1,         // joiner to host: game id, session instance, player name
  Welcome = 2,       // host to joiner: the joiner's id, then every player
  Refused = 3,       // host to joiner: reason
  PlayerJoined = 4,  // host to the others
  PlayerLeft = 5,
  Message = 6,       // sender id, receiver id (0: all), message record
  Rejoin = 7,        // a player to the new host after the old one has gone: instance, id
};

enum class RefuseReason : uint8_t { WrongGame = 1, Full = 2, Closed = 3 };

struct Packet {
  PacketKind kind = PacketKind::Hello;
  GameKey game{};              // Hello
  SessionInstance instance{};  // Hello
  std::string name;            // Hello, PlayerJoined
  int32_t playerId = 0;        // Welcome (yours), PlayerJoined, PlayerLeft, Rejoin
  bool moveHost = false;       // Welcome: the host moves to another player when it goes
  std::vector<RosterEntry> roster;  // Welcome
  RefuseReason reason = RefuseReason::Closed;  // Refused
  int32_t from = 0, to = 0;    // Message
  NetMessage message;          // Message (player = from)
};

std::string EncodeHello(const GameKey& game, const SessionInstance& instance, std::string_view name);
std::string EncodeWelcome(int32_t yourId, bool moveHost, const std::vector<RosterEntry>& roster);
std::string EncodeRejoin(const SessionInstance& instance, int32_t id);
std::string EncodeRefused(RefuseReason reason);
std::string EncodePlayerJoined(const RosterEntry& player);
std::string EncodePlayerLeft(int32_t id);
std::string EncodeMessage(int32_t from, int32_t to, const NetMessage& message);
std::optional<Packet> ParsePacket(std::string_view bytes);

// Discovery: a finder asks every host on a port for sessions of its game; each host
// answers with one description.
struct SessionDescription {
  GameKey game{};
  SessionInstance instance{};
  int32_t players = 0;
  int32_t maxPlayers = 0;  // 0: no limit
  std::string name;
};

std::string EncodeFindQuery(const GameKey& game);
std::optional<GameKey> ParseFindQuery(std::string_view bytes);
std::string EncodeSessionReply(const SessionDescription& session);
std::optional<SessionDescription> ParseSessionReply(std::string_view bytes);

}  // namespace hearth
