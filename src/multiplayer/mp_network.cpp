/*
 * Runs a multiplayer session over ENet with one reliable and one unreliable channel, and answers
 * session searches through the host's own socket. The host is the hub: a joiner sends a hello and
 * gets a welcome with its id and the roster, and every message passes through the host, which
 * stamps the real sender and forwards it. Service or Pump must be called regularly, because only
 * they handle connects, packets and disconnects. When the host disappears and host moving is on,
 * each joined player drops it from the roster, takes the lowest remaining id as the new host, and
 * either becomes host or reconnects there with a rejoin; the new host waits kRejoinMs, then drops
 * whoever did not come back.
 */
#include "multiplayer/mp_network.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace hearth {

namespace {

// The channel doubles as the guarantee flag: the host forwards with the same guarantee a packet
// arrived with.
constexpr uint8_t kReliableChannel = 0;
constexpr uint8_t kUnreliableChannel = 1;
constexpr size_t kChannels = 2;
// Peer capacity used when no player limit is given, and by every joined player so it can take over
// as host.
constexpr size_t kUnlimitedPeers = 256;
constexpr size_t kMaxInbox = 65536;  // a flood beyond this is dropped, not stored
// Longest time Leave waits for acknowledgements.
constexpr int kGoodbyeMs = 300;
// How long a new host waits for the others to rejoin.
constexpr int kRejoinMs = 4000;

// The session whose host is being serviced: discovery questions arrive on its socket.
thread_local NetSession* servicing = nullptr;

// Steady clock, so timeouts are unaffected by changes to the wall clock.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Random bytes naming one hosted session; hellos and rejoins must carry them, and a search lists
// each instance once.
SessionInstance NewInstance() {
  std::random_device device;
  SessionInstance id{};
  for (uint8_t& b : id) b = static_cast<uint8_t>(device());
  return id;
}

}  // namespace

bool InitializeNetwork() {
  // ENet is initialised on the first call only; a failure is remembered and every later call fails
  // too.
  static bool ok = enet_initialize() == 0;
  return ok;
}

// Leaving here is what makes dropping a NetSession say goodbye to its peers.
NetSession::~NetSession() { Leave(); }

// Destroying the ENet host drops all its peers; the roster, peer map and inbox are cleared, and
// the session's identity is set anew by the next Host or Join.
void NetSession::Reset() {
  if (host_) enet_host_destroy(host_);
  host_ = nullptr;
  hosting_ = lost_ = welcomed_ = refused_ = moveHost_ = migrated_ = rejoining_ = false;
  hostId_ = 0;
  rejoinDeadline_ = 0;
  earlyRejoins_.clear();
  localId_ = 0;
  nextId_ = 1;
  players_.clear();
  peerIds_.clear();
  hostPeer_ = nullptr;
  inbox_.clear();
}

bool NetSession::Host(uint16_t port, const GameKey& game, std::string_view sessionName, int32_t maxPlayers,
                      std::string_view playerName, bool moveHost) {
  if (host_ || !InitializeNetwork()) return false;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  // E.g. maxPlayers 4 gives four peer slots: three joiners fill the roster with the host, and the
  // fourth slot lets a fifth connect long enough to be told the session is full.
  size_t peers = maxPlayers > 0 ? static_cast<size_t>(maxPlayers) : kUnlimitedPeers;  // one spare to refuse
  host_ = enet_host_create(&address, peers, kChannels, 0, 0);
  if (!host_) return false;
  host_->maximumPacketSize = kMaxPacketSize;
  // The intercept sees each raw datagram before ENet parses it, which lets AnswerQuery answer
  // searches on this port.
  host_->intercept = &NetSession::Intercept;
  hosting_ = true;
  game_ = game;
  instance_ = NewInstance();
  sessionName_ = std::string(sessionName.substr(0, kMaxSessionName));
  maxPlayers_ = maxPlayers > 0 ? maxPlayers : 0;
  moveHost_ = moveHost;
  // The host takes the next id (1 after a Reset) and leads the roster, which is how joiners learn
  // hostId_ from the roster's first entry.
  localId_ = nextId_++;
  hostId_ = localId_;
  players_.push_back({localId_, std::string(playerName.substr(0, kMaxPlayerName))});
  return true;
}

// Two waits of up to timeoutMs each, one for the ENet connect and one for the welcome or refusal,
// so Join can block for about twice the timeout.
bool NetSession::Join(const FoundSession& session, const GameKey& game, std::string_view playerName, int timeoutMs) {
  if (host_ || !InitializeNetwork()) return false;
  // Room for the others, should the host move here.
  host_ = enet_host_create(nullptr, kUnlimitedPeers, kChannels, 0, 0);
  if (!host_) return false;
  host_->maximumPacketSize = kMaxPacketSize;
  game_ = game;
  instance_ = session.description.instance;
  sessionName_ = session.description.name;
  hostPeer_ = enet_host_connect(host_, &session.address, kChannels, 0);
  if (!hostPeer_) {
    Reset();
    return false;
  }
  ENetEvent event;
  bool connected = false;
  // Packets arriving before the connect is confirmed are freed unread; a disconnect ends the wait
  // early.
  for (int64_t end = NowMs() + timeoutMs; !connected && NowMs() < end;) {
    if (enet_host_service(host_, &event, 10) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      else if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
      else if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }
  if (!connected) {
    // Drops the half-open peer at once, with no handshake, before the ENet host is destroyed.
    enet_peer_reset(hostPeer_);
    Reset();
    return false;
  }
  // The same timeout settings every peer here gets, so a silent link is declared lost within a few
  // seconds.
  enet_peer_timeout(hostPeer_, 32, 3000, 6000);
  // Local entry with id 0 until the welcome assigns one; Send refuses while localId_ is 0.
  players_.push_back({0, std::string(playerName.substr(0, kMaxPlayerName))});
  // The hello names game and instance, so a host running another session refuses it.
  SendTo(hostPeer_, EncodeHello(game_, instance_, playerName), true);
  // Service runs ClientHandlePacket, which sets welcomed_ or refused_; lost_ covers the host
  // disconnecting during the wait.
  for (int64_t end = NowMs() + timeoutMs; !welcomed_ && !refused_ && !lost_ && NowMs() < end;) Service(10);
  if (!welcomed_) {
    enet_peer_reset(hostPeer_);
    Reset();
    return false;
  }
  return true;
}

void NetSession::Leave() {
  if (!host_) return;
  // Only once everything sent has been acknowledged: a goodbye that arrives together
  // with the last messages would make the other end drop them.
  if (hosting_) {
    for (auto& [peer, id] : peerIds_) enet_peer_disconnect_later(peer, 0);
    for (auto& [peer, packet] : earlyRejoins_) enet_peer_disconnect_later(peer, 0);
  } else if (hostPeer_ && !lost_) {
    enet_peer_disconnect_later(hostPeer_, 0);
  }
  // Pushes the queued disconnect requests out now.
  enet_host_flush(host_);
  // Wait for the others to acknowledge, so that they learn of it at once rather than by time-out.
  ENetEvent event;
  // Polls every 10 ms until no peer is left connected or kGoodbyeMs passes; packets that still
  // arrive are freed unread.
  for (int64_t end = NowMs() + kGoodbyeMs; NowMs() < end;) {
    bool anyone = false;
    for (size_t i = 0; i < host_->peerCount; ++i)
      if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) anyone = true;
    if (!anyone) break;
    int got = enet_host_service(host_, &event, 10);
    if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
  // Whoever has not finished by now is cut off as the ENet host is destroyed.
  Reset();
}

// ENet's intercept hook: 1 tells ENet the datagram was consumed, 0 lets ENet parse it. Only the
// session this thread is servicing, and only for its own ENet host, answers.
int NetSession::Intercept(ENetHost* host, ENetEvent*) {
  if (!servicing || servicing->host_ != host) return 0;
  return servicing->AnswerQuery(host) ? 1 : 0;
}

bool NetSession::AnswerQuery(ENetHost* host) {
  std::string_view bytes(reinterpret_cast<const char*>(host->receivedData), host->receivedDataLength);
  std::optional<GameKey> game = ParseFindQuery(bytes);
  if (!game) return false;  // not a question: the protocol's own packet
  // A question for another game, or one reaching a session that is not hosting, gets no reply;
  // returning true still keeps ENet from parsing it.
  if (*game == game_ && hosting_) {
    SessionDescription d;
    d.game = game_;
    d.instance = instance_;
    d.players = static_cast<int32_t>(players_.size());
    d.maxPlayers = maxPlayers_;
    d.name = sessionName_;
    std::string reply = EncodeSessionReply(d);
    ENetBuffer buffer;
    buffer.data = reply.data();
    buffer.dataLength = reply.size();
    // The reply goes straight to the asker's address over the host's socket, outside any ENet
    // connection.
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  }
  return true;
}

void NetSession::Service(int timeoutMs) {
  if (!host_) return;
  // servicing is saved and restored so that nested calls leave it as they found it.
  NetSession* outer = servicing;
  servicing = this;
  ENetEvent event;
  int got = enet_host_service(host_, &event, static_cast<enet_uint32>(timeoutMs));
  while (got > 0 && host_) {
    HandleEvent(event);
    // Events already queued are drained without waiting; host_ is checked again after each event
    // before ENet is called.
    got = host_ ? enet_host_check_events(host_, &event) : 0;
  }
  servicing = outer;
}

// Non-blocking step for the game loop: events first, then the rejoin deadline on a new host, then
// a flush of what the handlers queued.
void NetSession::Pump() {
  if (!host_) return;
  Service(0);
  if (host_ && hosting_ && rejoinDeadline_ != 0 && NowMs() >= rejoinDeadline_) DropMissingPlayers();
  if (host_) enet_host_flush(host_);
}

void NetSession::HandleEvent(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      // A newcomer counts as a player only once its hello (or rejoin) is taken.
      if (!hosting_ && event.peer == hostPeer_ && rejoining_) {
        rejoining_ = false;
        SendTo(hostPeer_, EncodeRejoin(instance_, localId_), true);
        enet_host_flush(host_);
      } else if (!hosting_ && !moveHost_) {
        enet_peer_reset(event.peer);  // nobody but the host talks to a joined player
        break;
      }
      enet_peer_timeout(event.peer, 32, 3000, 6000);
      break;
    case ENET_EVENT_TYPE_RECEIVE: {
      std::string_view bytes(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
      HandlePacket(event.peer, event.channelID, bytes);
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
      RemovePeer(event.peer);
      break;
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

void NetSession::HandlePacket(ENetPeer* peer, uint8_t channel, std::string_view bytes) {
  // A packet that does not parse only counts toward dropped_.
  std::optional<Packet> packet = ParsePacket(bytes);
  if (!packet) {
    ++dropped_;
    return;
  }
  if (hosting_) HostHandlePacket(peer, channel, *packet);
  else if (peer == hostPeer_) ClientHandlePacket(*packet);
  else if (packet->kind == PacketKind::Rejoin && moveHost_ && earlyRejoins_.size() < kUnlimitedPeers)
    earlyRejoins_.emplace_back(peer, *packet);  // another player saw the old host go first
  else ++dropped_;
}

void NetSession::HostHandlePacket(ENetPeer* peer, uint8_t channel, const Packet& packet) {
  auto known = peerIds_.find(peer);
  // Rejoins and hellos are taken only from peers not yet mapped, so each peer is admitted once.
  if (packet.kind == PacketKind::Rejoin) {
    if (known != peerIds_.end()) ++dropped_;
    else AcceptRejoin(peer, packet);
    return;
  }
  if (packet.kind == PacketKind::Hello) {
    if (known != peerIds_.end()) {
      ++dropped_;
      return;
    }
    RefuseReason reason = RefuseReason::Closed;
    bool ok = true;
    // The instance check stops a player who found another run of the same game from landing here.
    if (packet.game != game_ || packet.instance != instance_) {
      ok = false;
      reason = RefuseReason::WrongGame;
    } else if (maxPlayers_ > 0 && static_cast<int32_t>(players_.size()) >= maxPlayers_) {
      ok = false;
      reason = RefuseReason::Full;
    }
    if (!ok) {
      SendTo(peer, EncodeRefused(reason), true);
      // A delayed disconnect lets the refusal arrive before the link closes.
      enet_peer_disconnect_later(peer, 0);
      return;
    }
    // The peer's address is kept so others can reconnect to this player if it becomes host.
    RosterEntry joined{nextId_++, packet.name, peer->address.host, peer->address.port};
    // Existing peers hear of the newcomer before it is mapped, so it gets no notice of itself; the
    // full roster comes in its welcome instead.
    for (auto& [other, id] : peerIds_) SendTo(other, EncodePlayerJoined(joined), true);
    peerIds_[peer] = joined.id;
    players_.push_back(joined);
    SendTo(peer, EncodeWelcome(joined.id, moveHost_, players_), true);
    return;
  }
  if (known == peerIds_.end() || packet.kind != PacketKind::Message) {
    ++dropped_;  // a stranger, or a packet only a host sends
    return;
  }
  NetMessage message = packet.message;
  message.player = known->second;  // the sender is who the packet came from, whatever it claims
  bool guaranteed = channel == kReliableChannel;
  // Encoded once, with the stamped sender, and reused for every recipient.
  std::string forward = EncodeMessage(message.player, packet.to, message);
  if (packet.to == 0) {
    for (auto& [other, id] : peerIds_) {
      // A guaranteed data write comes back to its writer too: the host's order decides.
      if (other != peer || (message.user == 0 && guaranteed)) SendTo(other, forward, guaranteed);
    }
    Deliver(message);
  } else if (packet.to == localId_) {
    Deliver(message);
  } else {
    // Any other id is relayed to that player's peer; an unknown id is dropped.
    auto target = std::find_if(peerIds_.begin(), peerIds_.end(), [&](const auto& e) { return e.second == packet.to; });
    if (target == peerIds_.end()) ++dropped_;
    else SendTo(target->first, forward, guaranteed);
  }
}

void NetSession::ClientHandlePacket(const Packet& packet) {
  switch (packet.kind) {
    case PacketKind::Welcome:
      if (welcomed_) {
        ++dropped_;
        return;
      }
      welcomed_ = true;
      moveHost_ = packet.moveHost;
      // The host leads the roster it sends, so the first entry's id becomes hostId_.
      hostId_ = packet.roster.empty() ? 0 : packet.roster.front().id;
      localId_ = packet.playerId;
      // At this point players_ holds only the local entry that Join made with id 0.
      players_.front().id = localId_;
      for (const RosterEntry& e : packet.roster)
        if (e.id != localId_) players_.push_back(e);
      break;
    case PacketKind::Refused:
      refused_ = true;
      break;
    case PacketKind::PlayerJoined:
      // kMaxRosterSize caps how far a host can grow this roster; the newcomer travels as the first
      // roster entry of the packet.
      if (!welcomed_ || packet.playerId == localId_ || players_.size() >= kMaxRosterSize) ++dropped_;
      else players_.push_back(packet.roster.front());
      break;
    case PacketKind::PlayerLeft:
      // The local entry is never removed, so players_ keeps at least one entry, which MoveHost
      // relies on.
      std::erase_if(players_, [&](const RosterEntry& e) { return e.id == packet.playerId && e.id != localId_; });
      break;
    case PacketKind::Message:
      if (!welcomed_) ++dropped_;
      else Deliver(packet.message);
      break;
    case PacketKind::Hello:
    case PacketKind::Rejoin:
      ++dropped_;
      break;
  }
}

// Runs when the host's link drops. E.g. roster ids 1 (the old host), 2 and 3 with local id 3: 1 is
// removed, 2 is lowest, and this player connects to 2's stored address; with local id 2 it would
// become host itself.
void NetSession::MoveHost() {
  std::erase_if(players_, [&](const RosterEntry& e) { return e.id == hostId_ && e.id != localId_; });
  const RosterEntry* next = &players_.front();
  for (const RosterEntry& e : players_)
    if (e.id < next->id) next = &e;
  migrated_ = true;
  hostPeer_ = nullptr;
  if (next->id == localId_) {
    BecomeHost();
    return;
  }
  ENetAddress address{};
  address.host = next->host;
  address.port = next->port;
  hostId_ = next->id;
  hostPeer_ = enet_host_connect(host_, &address, kChannels, 0);
  // rejoining_ makes the connect handler send the rejoin, and makes a loss of this new host end
  // the session instead of moving again.
  rejoining_ = hostPeer_ != nullptr;
  if (!hostPeer_) {
    // No new host could be reached: the session is lost and only the local entry remains.
    lost_ = true;
    players_.resize(1);
  }
}

// Takes over with the roster it already had; new ids continue above the highest one known, and
// players that connected here before this side saw the old host go are accepted now.
void NetSession::BecomeHost() {
  hosting_ = true;
  hostId_ = localId_;
  host_->intercept = &NetSession::Intercept;
  for (const RosterEntry& e : players_) nextId_ = std::max(nextId_, e.id + 1);
  rejoinDeadline_ = NowMs() + kRejoinMs;
  for (auto& [peer, packet] : std::exchange(earlyRejoins_, {})) AcceptRejoin(peer, packet);
}

// A rejoin must name this instance and a roster id other than the local one that no connected peer
// holds yet; otherwise the peer is disconnected.
void NetSession::AcceptRejoin(ENetPeer* peer, const Packet& packet) {
  bool member = packet.instance == instance_ && packet.playerId != localId_ &&
                std::any_of(players_.begin(), players_.end(), [&](const RosterEntry& e) { return e.id == packet.playerId; });
  bool taken = std::any_of(peerIds_.begin(), peerIds_.end(), [&](const auto& e) { return e.second == packet.playerId; });
  if (!member || taken) {
    ++dropped_;
    enet_peer_disconnect_later(peer, 0);
    return;
  }
  peerIds_[peer] = packet.playerId;
}

// Runs once at the rejoin deadline: every roster entry except the local one that has no peer is
// removed, and each connected peer is told.
void NetSession::DropMissingPlayers() {
  rejoinDeadline_ = 0;
  std::vector<int32_t> gone;
  for (const RosterEntry& e : players_) {
    bool back = std::any_of(peerIds_.begin(), peerIds_.end(), [&](const auto& p) { return p.second == e.id; });
    if (e.id != localId_ && !back) gone.push_back(e.id);
  }
  for (int32_t id : gone) {
    std::erase_if(players_, [&](const RosterEntry& e) { return e.id == id; });
    for (auto& [peer, otherId] : peerIds_) SendTo(peer, EncodePlayerLeft(id), true);
  }
}

void NetSession::RemovePeer(ENetPeer* peer) {
  // On the host, a mapped peer leaving is removed and announced; unmapped peers, such as refused
  // ones, are ignored.
  if (hosting_) {
    auto known = peerIds_.find(peer);
    if (known == peerIds_.end()) return;
    int32_t id = known->second;
    peerIds_.erase(known);
    std::erase_if(players_, [&](const RosterEntry& e) { return e.id == id; });
    for (auto& [other, otherId] : peerIds_) SendTo(other, EncodePlayerLeft(id), true);
  } else if (peer != hostPeer_) {
    // On a joined player, any other peer that drops can only be a pending early rejoin.
    std::erase_if(earlyRejoins_, [&](const auto& e) { return e.first == peer; });
  } else if (moveHost_ && welcomed_ && !rejoining_) {
    MoveHost();
  } else {
    // The host has gone (or the one it moved to cannot be reached): nobody is left to pass anything on.
    rejoining_ = false;
    lost_ = true;
    hostPeer_ = nullptr;
    if (!players_.empty()) players_.resize(1);
  }
}

void NetSession::Deliver(const NetMessage& message) {
  // Messages waiting beyond kMaxInbox are counted as dropped and not stored.
  if (inbox_.size() >= kMaxInbox) {
    ++dropped_;
    return;
  }
  inbox_.push_back(message);
}

bool NetSession::SendTo(ENetPeer* peer, const std::string& bytes, bool guaranteed) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), guaranteed ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return false;
  // ENet takes the packet once enet_peer_send succeeds; on failure it is destroyed here.
  if (enet_peer_send(peer, guaranteed ? kReliableChannel : kUnreliableChannel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

// Recipient 0 reaches everyone, and other ids must be in the roster; a message to oneself skips
// the network. A joined player sends everything to the host to forward, while a host sends to its
// peers directly.
bool NetSession::Send(int32_t to, const NetMessage& message, bool guaranteed) {
  if (!host_ || lost_ || localId_ == 0) return false;
  bool known = to == 0 || std::any_of(players_.begin(), players_.end(), [&](const RosterEntry& e) { return e.id == to; });
  if (!known) return false;
  NetMessage sent = message;
  sent.player = localId_;
  if (to == localId_) {
    Deliver(sent);
    return true;
  }
  std::string bytes = EncodeMessage(localId_, to, sent);
  bool ok = true;
  if (hosting_) {
    for (auto& [peer, id] : peerIds_)
      if (to == 0 || to == id) ok = SendTo(peer, bytes, guaranteed) && ok;
  } else {
    ok = SendTo(hostPeer_, bytes, guaranteed);
  }
  // Flushed at once rather than waiting for the next Pump.
  enet_host_flush(host_);
  return ok;
}

// Sends one search datagram from a fresh UDP socket, to one host or, for an empty host text, as a
// broadcast, then collects replies until timeoutMs passes.
std::vector<FoundSession> FindSessions(std::string_view hostText, uint16_t port, const GameKey& game, int timeoutMs,
                                       NetSession* own) {
  std::vector<FoundSession> found;
  if (!InitializeNetwork()) return found;
  ENetAddress target{};
  target.port = port;
  bool broadcast = hostText.empty();
  if (broadcast) {
    target.host = ENET_HOST_BROADCAST;
  } else if (enet_address_set_host(&target, std::string(hostText).c_str()) != 0) {
    return found;
  }
  ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket == ENET_SOCKET_NULL) return found;
  enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
  if (broadcast) enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
  ENetAddress any{};
  any.host = ENET_HOST_ANY;
  any.port = 0;
  std::string query = EncodeFindQuery(game);
  ENetBuffer buffer;
  buffer.data = query.data();
  buffer.dataLength = query.size();
  // Bound to any free local port so replies have somewhere to return.
  if (enet_socket_bind(socket, &any) != 0 || enet_socket_send(socket, &target, &buffer, 1) < 0) {
    enet_socket_destroy(socket);
    return found;
  }
  char reply[2048];
  for (int64_t end = NowMs() + timeoutMs; NowMs() < end;) {
    // Keeps the caller's own session serviced, so its host can still answer searches and its peers
    // do not time out during the wait.
    if (own) own->Pump();
    enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
    // Waits up to 10 ms for a reply, then checks the deadline again.
    if (enet_socket_wait(socket, &wait, 10) != 0 || !(wait & ENET_SOCKET_WAIT_RECEIVE)) continue;
    ENetAddress from{};
    ENetBuffer in;
    in.data = reply;
    in.dataLength = sizeof reply;
    int got = enet_socket_receive(socket, &from, &in, 1);
    if (got <= 0) continue;
    std::optional<SessionDescription> s = ParseSessionReply(std::string_view(reply, static_cast<size_t>(got)));
    if (!s || s->game != game) continue;
    if (s->maxPlayers > 0 && s->players >= s->maxPlayers) continue;  // only sessions that can be joined
    // A session answering more than once is listed once.
    bool seen = std::any_of(found.begin(), found.end(),
                            [&](const FoundSession& f) { return f.description.instance == s->instance; });
    if (!seen) found.push_back({*s, from});
  }
  enet_socket_destroy(socket);
  return found;
}

// The first IPv4 address the system resolves for its own host name, or an empty string when the
// name or the lookup fails.
std::string LocalIpAddress() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* list = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &list) != 0 || !list) return {};
  char text[INET_ADDRSTRLEN] = {};
  const auto* in = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
  std::string result = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) ? text : "";
  freeaddrinfo(list);
  return result;
}

}  // namespace hearth
