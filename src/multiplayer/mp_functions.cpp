/*
 * Implements the game-visible mplay_ functions over one shared MultiplayerState and, while in a
 * session, a NetSession. Calls must come in order: a TCP/IP init records host and port and marks
 * the connection, then SessionCreate, or SessionFind followed by SessionJoin, builds the
 * NetSession, and only after that do most player, data and message calls do anything; before it
 * they return 0, false, an empty string or 0.0. Calls that read shared data or the message queue
 * first pull incoming traffic with FetchMultiplayerMessages. SessionEnd and End undo the steps in
 * reverse order.
 */
#include "multiplayer/mp_functions.h"

#include <charconv>

#include "base/runner_state.h"
#include "code/builtin.h"
#include "code/conversions.h"
#include "multiplayer/mp_state.h"

namespace hearth {

namespace {

// Set by any init that succeeded; every session call needs it.
bool Connected() { return Multiplayer().connection != kConnectionNone; }
// Needs both a session mode and a live NetSession.
bool InSession() { return Multiplayer().session != kSessionNone && Multiplayer().net != nullptr; }

// Links that this machine has no service for: they fail as without the hardware.
bool InitUnavailable() { return false; }

// The address is "host" or "host:port", e.g. "host:3000" gives port 3000 while ":0", ":70000" and
// ":12a" are refused; an empty host part makes SessionFind broadcast its search.
bool InitTcpip(std::string_view address) {
  MultiplayerState& s = Multiplayer();
  // Refused while already connected, so a second init cannot change host and port under a running
  // session.
  if (Connected() || !InitializeNetwork()) return false;
  std::string_view hostText = address;
  uint16_t port = kDefaultSessionPort;
  // Only the first colon splits: in "host:3000:1" the digits text is "3000:1", from_chars stops at
  // the second colon, and the address is refused.
  if (size_t colon = address.find(':'); colon != std::string_view::npos) {
    hostText = address.substr(0, colon);
    std::string_view digits = address.substr(colon + 1);
    unsigned value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A port that is not a whole number in range would be a guess: refuse it.
    if (error != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
  }
  s.hostText = std::string(hostText);
  s.port = port;
  s.connection = kConnectionTcpip;
  return true;
}

// Destroying the NetSession makes it leave its peers; the per-index counts of unconfirmed writes
// belong to that session and go with it.
void SessionEnd() {
  MultiplayerState& s = Multiplayer();
  if (!Connected() || s.session == kSessionNone) return;
  s.net.reset();
  s.session = kSessionNone;
  s.pendingWrites.clear();
}

// Ends any session first, so the connection never outlasts it.
void End() {
  if (!Connected()) return;
  SessionEnd();
  Multiplayer().connection = kConnectionNone;
}

// The NetSession is kept only when Host succeeds; on failure nothing in the state changes and the
// call can be retried.
bool SessionCreate(std::string_view name, int32_t maxPlayers, std::string_view playerName) {
  MultiplayerState& s = Multiplayer();
  if (!Connected() || s.session != kSessionNone) return false;
  auto net = std::make_unique<NetSession>();
  // moveHost is whatever mplay_session_mode last set, read only at this moment.
  if (!net->Host(s.port, Runner().GameGuid, name, maxPlayers, playerName, s.moveHost)) return false;
  s.net = std::move(net);
  s.session = kSessionHosted;
  return true;
}

// Replaces the found list on every call; the current NetSession, if there is one, is passed so it
// keeps being pumped during the search wait.
int32_t SessionFind() {
  MultiplayerState& s = Multiplayer();
  if (!Connected()) return 0;
  s.sessions = FindSessions(s.hostText, s.port, Runner().GameGuid, kFindTimeoutMs, s.net.get());
  return static_cast<int32_t>(s.sessions.size());
}

// Indexes the list from the last SessionFind.
std::string SessionName(int32_t index) {
  MultiplayerState& s = Multiplayer();
  if (!Connected() || index < 0 || static_cast<size_t>(index) >= s.sessions.size()) return {};
  return s.sessions[static_cast<size_t>(index)].description.name;
}

// The index refers to the last SessionFind, and the join goes to the address recorded then.
bool SessionJoin(int32_t index, std::string_view playerName) {
  MultiplayerState& s = Multiplayer();
  if (!Connected() || s.session != kSessionNone || index < 0 || static_cast<size_t>(index) >= s.sessions.size())
    return false;
  auto net = std::make_unique<NetSession>();
  if (!net->Join(s.sessions[static_cast<size_t>(index)], Runner().GameGuid, playerName, kJoinTimeoutMs)) return false;
  s.net = std::move(net);
  s.session = kSessionJoined;
  return true;
}

// Pump handles pending network events before the roster is copied, so joins and leaves since the
// last call are included.
int32_t PlayerFind() {
  MultiplayerState& s = Multiplayer();
  if (!InSession()) return 0;
  s.net->Pump();
  s.players = s.net->players();
  return static_cast<int32_t>(s.players.size());
}

// A player argument: 0 everyone, a number an id, a string the first player of that
// exact name after a new search (-1, nobody, when none has it).
int32_t PlayerArgument(const RValue& player) {
  // A number is rounded and passed on as it is, even when no player has that id.
  if (!player.IsString()) return RoundToInt32(player.real);
  PlayerFind();
  for (const RosterEntry& p : Multiplayer().players)
    if (p.name == player.string.view()) return p.id;
  return -1;
}

// Indices from 0 to kMaxDataIndex; the local copy changes only after the send succeeds.
bool DataWrite(int32_t index, const RValue& value) {
  MultiplayerState& s = Multiplayer();
  if (!InSession() || index < 0 || index > kMaxDataIndex) return false;
  // The host's order is everyone's: what it has passed on already comes before its own write.
  if (s.net->hosting()) FetchMultiplayerMessages();
  NetMessage m;
  // User 0 marks a shared data write and user 1 a message; the host's forwarding treats guaranteed
  // data writes differently on this basis.
  m.user = 0;
  m.id = index;
  m.value = value;
  // Strings longer than kMaxMessageString are cut to that length, and the cut value is also what
  // is stored locally.
  if (value.IsString() && value.string.size() > kMaxMessageString)
    m.value = RValue(value.string.view().substr(0, kMaxMessageString));
  // Recipient 0 means every player.
  if (!s.net->Send(0, m, s.guaranteedData)) return false;
  if (s.data.size() <= static_cast<size_t>(index)) s.data.resize(static_cast<size_t>(index) + 1);
  s.data[static_cast<size_t>(index)] = m.value;
  // A joined player keeps a per-index count of its guaranteed writes, which the host echoes back
  // to their writer; the host itself counts none.
  if (s.guaranteedData && !s.net->hosting()) ++s.pendingWrites[index];
  return true;
}

RValue DataRead(int32_t index) {
  MultiplayerState& s = Multiplayer();
  // No session, an index out of range or an index never written all read as 0.0.
  if (!InSession() || index < 0 || index > kMaxDataIndex) return RValue(0.0);
  FetchMultiplayerMessages();
  if (static_cast<size_t>(index) >= s.data.size()) return RValue(0.0);
  return s.data[static_cast<size_t>(index)];
}

bool MessageSend(const RValue& player, int32_t id, const RValue& value, bool guaranteed) {
  MultiplayerState& s = Multiplayer();
  if (!InSession()) return false;
  // A name that matches nobody gives -1 and fails the send; a number goes to Send, which refuses
  // ids absent from the roster.
  int32_t to = PlayerArgument(player);
  if (to < 0) return false;
  NetMessage m;
  m.user = 1;
  m.id = id;
  m.value = value;
  if (value.IsString() && value.string.size() > kMaxMessageString)
    m.value = RValue(value.string.view().substr(0, kMaxMessageString));
  return s.net->Send(to, m, guaranteed);
}

// On success the taken message is stored in last, which mplay_message_id, mplay_message_value and
// mplay_message_player then read.
bool MessageReceive(const RValue& player) {
  MultiplayerState& s = Multiplayer();
  if (!InSession()) return false;
  FetchMultiplayerMessages();
  return s.queue.Take(PlayerArgument(player), s.last);
}

int32_t MessageCount(const RValue& player) {
  MultiplayerState& s = Multiplayer();
  if (!InSession()) return 0;
  FetchMultiplayerMessages();
  return s.queue.CountUnread(PlayerArgument(player));
}

void MessageClear(const RValue& player) {
  MultiplayerState& s = Multiplayer();
  if (!InSession()) return;
  FetchMultiplayerMessages();
  int32_t who = PlayerArgument(player);
  // A name that matches nobody clears nothing.
  if (who >= 0) s.queue.MarkRead(who);
}

// Searches again, then names the sender of the last received message; "(unknown)" outside a
// session or when that player is no longer in the roster.
std::string MessageName() {
  MultiplayerState& s = Multiplayer();
  PlayerFind();
  for (const RosterEntry& p : s.players)
    if (p.id == s.last.player && InSession()) return p.name;
  return "(unknown)";
}

}  // namespace

void RegisterMultiplayerFunctions() {
  // Each entry binds a game function name to its handler; the IPX, modem and serial inits accept
  // their arguments only to return false.
  RegisterFunctions("multiplayer", {
      Builtin<&InitUnavailable>("mplay_init_ipx"),
      Builtin<&InitTcpip>("mplay_init_tcpip"),
      Builtin("mplay_init_modem", [](const RValue&, const RValue&) { return InitUnavailable(); }),
      Builtin("mplay_init_serial", [](const RValue&, const RValue&, const RValue&, const RValue&, const RValue&) {
        return InitUnavailable();
      }),
      Builtin("mplay_connect_status", [] { return Multiplayer().connection; }),
      Builtin<&End>("mplay_end"),
      Builtin("mplay_session_mode", [](int32_t move) { Multiplayer().moveHost = move != 0; }),
      Builtin<&SessionCreate>("mplay_session_create"),
      Builtin<&SessionFind>("mplay_session_find"),
      Builtin<&SessionName>("mplay_session_name"),
      Builtin<&SessionJoin>("mplay_session_join"),
      Builtin("mplay_session_status", [] { return Multiplayer().session; }),
      Builtin<&SessionEnd>("mplay_session_end"),
      Builtin<&PlayerFind>("mplay_player_find"),
      Builtin("mplay_player_name", [](int32_t index) -> std::string {
        // Reads the roster as of the last PlayerFind, with no new search.
        const auto& players = Multiplayer().players;
        if (index < 0 || static_cast<size_t>(index) >= players.size()) return {};
        return players[static_cast<size_t>(index)].name;
      }),
      Builtin("mplay_player_id", [](int32_t index) -> int32_t {
        const auto& players = Multiplayer().players;
        if (index < 0 || static_cast<size_t>(index) >= players.size()) return 0;
        return players[static_cast<size_t>(index)].id;
      }),
      Builtin<&DataWrite>("mplay_data_write"),
      Builtin<&DataRead>("mplay_data_read"),
      Builtin("mplay_data_mode", [](int32_t guaranteed) { Multiplayer().guaranteedData = guaranteed != 0; }),
      Builtin("mplay_message_send", [](const RValue& player, int32_t id, const RValue& value) {
        return MessageSend(player, id, value, false);
      }),
      Builtin("mplay_message_send_guaranteed", [](const RValue& player, int32_t id, const RValue& value) {
        return MessageSend(player, id, value, true);
      }),
      Builtin<&MessageReceive>("mplay_message_receive"),
      Builtin("mplay_message_id", [] { return Multiplayer().last.id; }),
      Builtin("mplay_message_value", []() -> const RValue& { return Multiplayer().last.value; }),
      Builtin("mplay_message_player", [] { return Multiplayer().last.player; }),
      Builtin<&MessageName>("mplay_message_name"),
      Builtin<&MessageCount>("mplay_message_count"),
      Builtin<&MessageClear>("mplay_message_clear"),
      Builtin<&LocalIpAddress>("mplay_ipaddress"),
  });
}

}  // namespace hearth
