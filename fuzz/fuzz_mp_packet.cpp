// Feeds arbitrary bytes to every reader of what arrives from the network: a packet
// either parses or is refused, and whatever parses writes back to bytes that parse to
// the same thing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "multiplayer/mp_wire.h"

namespace {

using namespace hearth;

// Compares two values exactly: strings by their text, reals by their bits, so a NaN matches a NaN
// with the same bits and 0 does not match -0, the opposite of what == would say.
bool SameValue(const RValue& a, const RValue& b) {
  if (a.kind != b.kind) return false;
  if (a.IsString()) return a.string.view() == b.string.view();
  return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Each packet kind is written back with its own encoder from the fields that kind carries, then
  // parsed again; only the kind, player id, name, roster size and message value are compared.
  if (std::optional<Packet> p = ParsePacket(bytes)) {
    std::string again;
    switch (p->kind) {
      case PacketKind::Hello: again = EncodeHello(p->game, p->instance, p->name); break;
      case PacketKind::Welcome: again = EncodeWelcome(p->playerId, p->moveHost, p->roster); break;
      case PacketKind::Refused: again = EncodeRefused(p->reason); break;
      case PacketKind::PlayerJoined: again = EncodePlayerJoined(p->roster.front()); break;
      case PacketKind::Rejoin: again = EncodeRejoin(p->instance, p->playerId); break;
      case PacketKind::PlayerLeft: again = EncodePlayerLeft(p->playerId); break;
      case PacketKind::Message: again = EncodeMessage(p->from, p->to, p->message); break;
    }
    std::optional<Packet> q = ParsePacket(again);
    if (!q || q->kind != p->kind || q->playerId != p->playerId || q->name != p->name ||
        q->roster.size() != p->roster.size() || !SameValue(q->message.value, p->message.value))
      std::abort();
  }
  NetMessage m;
  // The same bytes are also tried as a bare message record, a session reply and a find query,
  // whether or not the earlier readers took them.
  if (ParseMessageRecord(bytes, m)) {
    std::string again;
    AppendMessageRecord(again, m);
    NetMessage n;
    if (!ParseMessageRecord(again, n) || n.id != m.id || n.user != m.user || !SameValue(n.value, m.value)) std::abort();
  }
  if (std::optional<SessionDescription> s = ParseSessionReply(bytes)) {
    std::optional<SessionDescription> t = ParseSessionReply(EncodeSessionReply(*s));
    if (!t || t->name != s->name || t->players != s->players || t->instance != s->instance) std::abort();
  }
  if (std::optional<GameKey> g = ParseFindQuery(bytes)) {
    // Compares the two optionals whole, so a key must both parse again and equal the first.
    if (ParseFindQuery(EncodeFindQuery(*g)) != g) std::abort();
  }
  return 0;
}
