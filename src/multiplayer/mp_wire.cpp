/*
 * Turns the session protocol's packets and the discovery datagrams into byte strings and back. The
 * Put helpers append fixed-width integers least significant byte first, and names as a 16-bit
 * length followed by the bytes. Reader consumes the same layout from the front and fails as soon
 * as too few bytes remain. Every parser also demands that no bytes are left over, so trailing
 * bytes refuse the whole packet. Packets begin with a PacketKind byte, while discovery datagrams
 * begin with a fixed prefix instead.
 */
#include "multiplayer/mp_wire.h"

#include <cstring>

namespace hearth {

namespace {

// A discovery question and its answer are told apart by these prefixes, checked with starts_with.
constexpr std::string_view kFindMagic = "HRTHFIND";
constexpr std::string_view kReplyMagic = "HRTHSESS";

void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
// 0x1234 is written as the bytes 0x34, 0x12.
void PutU16(std::string& out, uint16_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The cast keeps the two's-complement bits, so -1 is written as FF FF FF FF.
void PutI32(std::string& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }
// The cut counts bytes, and with limits of 256 the length always fits the 16-bit field.
void PutName(std::string& out, std::string_view name, size_t limit) {
  if (name.size() > limit) name = name.substr(0, limit);
  PutU16(out, static_cast<uint16_t>(name.size()));
  out.append(name);
}

// Reads from the front of the bytes; every read fails once the bytes run out.
class Reader {
 public:
  // Only a view is held, so the caller's bytes must outlive the Reader and every view that Bytes
  // or Rest returns.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool U8(uint8_t& v) {
    if (bytes_.size() < 1) return false;
    v = static_cast<uint8_t>(bytes_[0]);
    bytes_.remove_prefix(1);
    return true;
  }
  bool U16(uint16_t& v) {
    if (bytes_.size() < 2) return false;
    v = static_cast<uint16_t>(Byte(0) | (Byte(1) << 8));
    bytes_.remove_prefix(2);
    return true;
  }
  bool U32(uint32_t& v) {
    if (bytes_.size() < 4) return false;
    v = Byte(0) | (Byte(1) << 8) | (Byte(2) << 16) | (Byte(3) << 24);
    bytes_.remove_prefix(4);
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool Bytes(size_t n, std::string_view& v) {
    if (bytes_.size() < n) return false;
    v = bytes_.substr(0, n);
    bytes_.remove_prefix(n);
    return true;
  }
  bool Name(std::string& v, size_t limit) {
    uint16_t n = 0;
    std::string_view s;
    // The length is checked against the limit before any bytes are taken, so an oversized name
    // fails even when the bytes are present.
    if (!U16(n) || n > limit || !Bytes(n, s)) return false;
    v.assign(s);
    return true;
  }
  // Reads exactly v.size() bytes, which is 16 for both SessionInstance and GameKey, so it also
  // reads game keys.
  bool Instance(SessionInstance& v) {
    std::string_view s;
    if (!Bytes(v.size(), s)) return false;
    std::memcpy(v.data(), s.data(), v.size());
    return true;
  }
  // Same field order as PutEntry: id, name, host, port.
  bool Entry(RosterEntry& e) { return I32(e.id) && Name(e.name, kMaxPlayerName) && U32(e.host) && U16(e.port); }
  std::string_view Rest() const { return bytes_; }
  bool AtEnd() const { return bytes_.empty(); }

 private:
  // Going through uint8_t stops a char with its high bit set from sign-extending into the upper
  // bits.
  uint32_t Byte(size_t i) const { return static_cast<uint8_t>(bytes_[i]); }
  std::string_view bytes_;
};

}  // namespace

// A string record takes 10 bytes plus the text, so "abc" gives 13. A real record always takes 14
// bytes.
void AppendMessageRecord(std::string& out, const NetMessage& message) {
  PutU8(out, message.user);
  PutI32(out, message.id);
  // Any value that is not a string is sent as its real field.
  if (message.value.IsString()) {
    std::string_view text = message.value.string.view();
    // Cutting at kMaxMessageString keeps the record within the limit that ParseMessageRecord
    // enforces.
    if (text.size() > kMaxMessageString) text = text.substr(0, kMaxMessageString);
    PutU8(out, 1);
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.append(text);
  } else {
    PutU8(out, 0);
    uint64_t bits = 0;
    // The double's bit pattern is copied whole, NaN and infinity included, and written low half
    // first.
    std::memcpy(&bits, &message.value.real, sizeof bits);
    PutU32(out, static_cast<uint32_t>(bits));
    PutU32(out, static_cast<uint32_t>(bits >> 32));
  }
}

bool ParseMessageRecord(std::string_view bytes, NetMessage& message) {
  Reader r(bytes);
  uint8_t user = 0, kind = 0;
  int32_t id = 0;
  // Only flags 0 and 1 are accepted. If a later check fails, message.value may already have been
  // replaced, but user and id are set only on success.
  if (!r.U8(user) || user > 1 || !r.I32(id) || !r.U8(kind)) return false;
  if (kind == 1) {
    uint32_t n = 0;
    std::string_view text;
    if (!r.U32(n) || n > kMaxMessageString || !r.Bytes(n, text)) return false;
    message.value = RValue(text);
  } else if (kind == 0) {
    uint32_t lo = 0, hi = 0;
    if (!r.U32(lo) || !r.U32(hi)) return false;
    uint64_t bits = (static_cast<uint64_t>(hi) << 32) | lo;
    double real = 0;
    std::memcpy(&real, &bits, sizeof real);
    message.value = RValue(real);
  } else {
    return false;
  }
  // Trailing bytes refuse the record even though the value has parsed.
  if (!r.AtEnd()) return false;
  message.user = user;
  message.id = id;
  return true;
}

// Layout: kind, 16-byte game key, 16-byte instance, then the name.
std::string EncodeHello(const GameKey& game, const SessionInstance& instance, std::string_view name) {
  std::string out;
  PutU8(out, static_cast<uint8_t>(PacketKind::Hello));
  out.append(reinterpret_cast<const char*>(game.data()), game.size());
  out.append(reinterpret_cast<const char*>(instance.data()), instance.size());
  PutName(out, name, kMaxPlayerName);
  return out;
}

static void PutEntry(std::string& out, const RosterEntry& e) {
  PutI32(out, e.id);
  PutName(out, e.name, kMaxPlayerName);
  PutU32(out, e.host);
  PutU16(out, e.port);
}

std::string EncodeWelcome(int32_t yourId, bool moveHost, const std::vector<RosterEntry>& roster) {
  std::string out;
  PutU8(out, static_cast<uint8_t>(PacketKind::Welcome));
  PutI32(out, yourId);
  PutU8(out, moveHost ? 1 : 0);
  // The count is capped at 1024, so it always matches the entries written and passes the parser's
  // count check.
  size_t count = roster.size() < kMaxRosterSize ? roster.size() : kMaxRosterSize;
  PutU16(out, static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) PutEntry(out, roster[i]);
  return out;
}

std::string EncodeRefused(RefuseReason reason) {
  std::string out;
  PutU8(out, static_cast<uint8_t>(PacketKind::Refused));
  PutU8(out, static_cast<uint8_t>(reason));
  return out;
}

std::string EncodePlayerJoined(const RosterEntry& player) {
  std::string out;
  PutU8(out, static_cast<uint8_t>(PacketKind::PlayerJoined));
  PutEntry(out, player);
  return out;
}

std::string EncodePlayerLeft(int32_t id) {
  std::string out;
  PutU8(out, static_cast<uint8_t>(PacketKind::PlayerLeft));
  PutI32(out, id);
  return out;
}

// Layout: kind, 16-byte instance, then the player id.
std::string EncodeRejoin(const SessionInstance& instance, int32_t id) {
  std::string out;
  PutU8(out, static_cast<uint8_t>(PacketKind::Rejoin));
  out.append(reinterpret_cast<const char*>(instance.data()), instance.size());
  PutI32(out, id);
  return out;
}

// Layout: kind, from, to, then the message record to the end of the packet.
std::string EncodeMessage(int32_t from, int32_t to, const NetMessage& message) {
  std::string out;
  PutU8(out, static_cast<uint8_t>(PacketKind::Message));
  PutI32(out, from);
  PutI32(out, to);
  AppendMessageRecord(out, message);
  return out;
}

std::optional<Packet> ParsePacket(std::string_view bytes) {
  Reader r(bytes);
  uint8_t kind = 0;
  if (!r.U8(kind)) return std::nullopt;
  Packet p;
  // Any byte converts to PacketKind, and values with no case fall through to default and are
  // refused.
  p.kind = static_cast<PacketKind>(kind);
  switch (p.kind) {
    case PacketKind::Hello:
      if (!r.Instance(p.game) || !r.Instance(p.instance) || !r.Name(p.name, kMaxPlayerName)) return std::nullopt;
      break;
    case PacketKind::Welcome: {
      uint16_t count = 0;
      uint8_t flags = 0;
      // A count above 1024 is refused before any entry is read, which bounds the loop.
      if (!r.I32(p.playerId) || !r.U8(flags) || flags > 1 || !r.U16(count) || count > kMaxRosterSize)
        return std::nullopt;
      p.moveHost = flags == 1;
      for (uint16_t i = 0; i < count; ++i) {
        RosterEntry e;
        if (!r.Entry(e)) return std::nullopt;
        p.roster.push_back(std::move(e));
      }
      break;
    }
    case PacketKind::Refused: {
      uint8_t reason = 0;
      // Only 1 to 3 are accepted, the three RefuseReason values.
      if (!r.U8(reason) || reason < 1 || reason > 3) return std::nullopt;
      p.reason = static_cast<RefuseReason>(reason);
      break;
    }
    case PacketKind::PlayerJoined: {
      RosterEntry e;
      if (!r.Entry(e)) return std::nullopt;
      // The single entry fills playerId, name and a one-entry roster.
      p.playerId = e.id;
      p.name = e.name;
      p.roster.push_back(std::move(e));
      break;
    }
    case PacketKind::Rejoin:
      if (!r.Instance(p.instance) || !r.I32(p.playerId)) return std::nullopt;
      break;
    case PacketKind::PlayerLeft:
      if (!r.I32(p.playerId)) return std::nullopt;
      break;
    case PacketKind::Message:
      // The record takes all remaining bytes and checks its own end, which is why this case
      // returns before the shared AtEnd check.
      if (!r.I32(p.from) || !r.I32(p.to) || !ParseMessageRecord(r.Rest(), p.message)) return std::nullopt;
      // The message's player is copied from the packet's from field.
      p.message.player = p.from;
      return p;
    default:
      return std::nullopt;
  }
  if (!r.AtEnd()) return std::nullopt;
  return p;
}

// The query is the prefix followed by the 16-byte game key and nothing else.
std::string EncodeFindQuery(const GameKey& game) {
  std::string out(kFindMagic);
  out.append(reinterpret_cast<const char*>(game.data()), game.size());
  return out;
}

std::optional<GameKey> ParseFindQuery(std::string_view bytes) {
  if (!bytes.starts_with(kFindMagic)) return std::nullopt;
  Reader r(bytes.substr(kFindMagic.size()));
  GameKey game{};
  if (!r.Instance(game) || !r.AtEnd()) return std::nullopt;
  return game;
}

// Layout: prefix, game key, instance, players, maxPlayers, then the name cut to kMaxSessionName.
std::string EncodeSessionReply(const SessionDescription& session) {
  std::string out(kReplyMagic);
  out.append(reinterpret_cast<const char*>(session.game.data()), session.game.size());
  out.append(reinterpret_cast<const char*>(session.instance.data()), session.instance.size());
  PutI32(out, session.players);
  PutI32(out, session.maxPlayers);
  PutName(out, session.name, kMaxSessionName);
  return out;
}

std::optional<SessionDescription> ParseSessionReply(std::string_view bytes) {
  if (!bytes.starts_with(kReplyMagic)) return std::nullopt;
  Reader r(bytes.substr(kReplyMagic.size()));
  SessionDescription s;
  if (!r.Instance(s.game) || !r.Instance(s.instance) || !r.I32(s.players) || !r.I32(s.maxPlayers) ||
      !r.Name(s.name, kMaxSessionName) || !r.AtEnd())
    return std::nullopt;
  // Negative counts are refused, while a maxPlayers of 0 passes because it means no limit.
  if (s.players < 0 || s.maxPlayers < 0) return std::nullopt;
  return s;
}

}  // namespace hearth
