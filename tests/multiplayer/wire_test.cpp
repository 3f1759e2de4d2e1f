// The packet readers: what the encoders write reads back, and every damaged or
// hostile packet is refused whole.
#include <gtest/gtest.h>

#include <string>

#include "multiplayer/mp_wire.h"

namespace hearth {
namespace {

// Only the user flag, id and value are set; a record carries no sender, so player stays at its
// default.
NetMessage Message(uint8_t user, int32_t id, RValue value) {
  NetMessage m;
  m.user = user;
  m.id = id;
  m.value = std::move(value);
  return m;
}

TEST(MultiplayerWire, MessageRecordLayoutAndRoundTrip) {
  std::string bytes;
  AppendMessageRecord(bytes, Message(1, 258, RValue(1.5)));
  // Flag, id little-endian, kind 0, then the double.
  ASSERT_EQ(bytes.size(), 14u);
  // Flag 1, then 258 (0x102) as 02 01 00 00, then kind 0; with the eight-byte double that is 1 + 4
  // + 1 + 8 = 14 bytes.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x01\x02\x01\x00\x00\x00", 6));
  NetMessage back;
  ASSERT_TRUE(ParseMessageRecord(bytes, back));
  EXPECT_EQ(back.user, 1);
  EXPECT_EQ(back.id, 258);
  EXPECT_TRUE(back.value.IsReal());
  EXPECT_EQ(back.value.real, 1.5);

  bytes.clear();
  AppendMessageRecord(bytes, Message(0, -3, RValue("abc")));
  // -3 is fd ff ff ff, kind 1 is a string, and a four-byte length 3 comes before the text: 1 + 4 +
  // 1 + 4 + 3 = 13 bytes.
  EXPECT_EQ(bytes, std::string("\x00\xfd\xff\xff\xff\x01\x03\x00\x00\x00" "abc", 13));
  ASSERT_TRUE(ParseMessageRecord(bytes, back));
  EXPECT_EQ(back.value.string.view(), "abc");
  EXPECT_EQ(back.id, -3);
}

// A string past kMaxMessageString is shortened by the encoder, not refused, and the reader accepts
// the result.
TEST(MultiplayerWire, LongStringsAreCutOnTheWay) {
  std::string bytes;
  AppendMessageRecord(bytes, Message(1, 0, RValue(std::string(kMaxMessageString + 50, 'x'))));
  NetMessage back;
  ASSERT_TRUE(ParseMessageRecord(bytes, back));
  EXPECT_EQ(back.value.string.size(), kMaxMessageString);
}

TEST(MultiplayerWire, DamagedRecordsAreRefused) {
  std::string good;
  // Here the flag is byte 0, the id bytes 1 to 4, the kind byte 5 and the length bytes 6 to 9; the
  // cases below overwrite these offsets.
  AppendMessageRecord(good, Message(1, 7, RValue("hello")));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut in the id", good.substr(0, 3)},
      {"cut in the text", good.substr(0, good.size() - 1)},
      {"trailing byte", good + "!"},
      {"unknown flag", "\x02" + good.substr(1)},
      {"unknown value kind", good.substr(0, 5) + "\x07" + good.substr(6)},
      {"length past the end", good.substr(0, 6) + std::string("\xff\xff\xff\x7f", 4) + "hello"},
      {"length above the limit", good.substr(0, 6) + std::string("\x01\x7d\x00\x00", 4) + std::string(32001, 'x')},
      {"real cut short", std::string("\x01\0\0\0\0\0\0\0\0", 9)},
  };
  // The length 0x7d01 = 32001 is followed by 32001 bytes, so only the limit can refuse it; the
  // nine-byte real has three of its eight double bytes.
  for (const Case& c : cases) {
    NetMessage m;
    EXPECT_FALSE(ParseMessageRecord(c.bytes, m)) << c.what;
  }
}

TEST(MultiplayerWire, SessionPacketsRoundTrip) {
  GameKey game{};
  game[0] = 9;
  SessionInstance instance{};
  instance[15] = 4;
  // A nonzero byte in both the game key and the instance shows each field is read from its own
  // place.
  std::optional<Packet> p = ParsePacket(EncodeHello(game, instance, "ann"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, PacketKind::Hello);
  EXPECT_EQ(p->game, game);
  EXPECT_EQ(p->instance, instance);
  EXPECT_EQ(p->name, "ann");

  // The roster keeps each entry's id, name, host and port, and true comes back as moveHost.
  p = ParsePacket(EncodeWelcome(3, true, {{1, "hal", 0x0100007f, 9}, {3, "ann", 0, 0}}));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->playerId, 3);
  ASSERT_EQ(p->roster.size(), 2u);
  EXPECT_EQ(p->roster[0].name, "hal");
  EXPECT_EQ(p->roster[1].id, 3);
  EXPECT_TRUE(p->moveHost);
  EXPECT_EQ(p->roster[0].host, 0x0100007fu);
  EXPECT_EQ(p->roster[0].port, 9);

  p = ParsePacket(EncodeRejoin(instance, 4));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, PacketKind::Rejoin);
  EXPECT_EQ(p->instance, instance);
  EXPECT_EQ(p->playerId, 4);

  // The parsed message's player comes from the packet's sender, 5, since the record holds none.
  p = ParsePacket(EncodeMessage(5, 0, Message(1, 2, RValue("x"))));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->from, 5);
  EXPECT_EQ(p->to, 0);
  EXPECT_EQ(p->message.player, 5);
  EXPECT_EQ(p->message.value.string.view(), "x");

  SessionDescription d;
  d.game = game;
  d.instance = instance;
  d.players = 2;
  d.maxPlayers = 4;
  d.name = "arena";
  std::optional<SessionDescription> back = ParseSessionReply(EncodeSessionReply(d));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "arena");
  EXPECT_EQ(back->players, 2);
  EXPECT_EQ(ParseFindQuery(EncodeFindQuery(game)), game);
}

TEST(MultiplayerWire, DamagedPacketsAreRefused) {
  GameKey game{};
  SessionInstance instance{};
  std::string hello = EncodeHello(game, instance, "ann");
  std::string welcome = EncodeWelcome(2, false, {{1, "hal", 0, 0}, {2, "ann", 0, 0}});
  std::string message = EncodeMessage(1, 0, Message(1, 1, RValue(2.0)));
  SessionDescription d;
  d.name = "arena";
  std::string reply = EncodeSessionReply(d);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"unknown kind", "\x63"},
      {"hello cut", hello.substr(0, hello.size() - 1)},
      {"hello with a trailing byte", hello + "x"},
      {"hello name longer than the packet", hello.substr(0, 33) + std::string("\xff\x00", 2) + "ann"},
      {"welcome roster count past the end", welcome.substr(0, 6) + std::string("\x40\x00", 2)},
      {"welcome with unknown flags", welcome.substr(0, 5) + "\x02" + welcome.substr(6)},
      {"welcome roster count above the limit", welcome.substr(0, 6) + std::string("\xff\xff", 2)},
      {"rejoin cut", EncodeRejoin(instance, 2).substr(0, 19)},
      {"refused without a reason", "\x03"},
      {"refused with an unknown reason", "\x03\x09"},
      {"player left cut", std::string("\x05\x01", 2)},
      {"message with a damaged record", message.substr(0, message.size() - 2)},
      {"message without a record", message.substr(0, 9)},
  };
  // Each starts from a valid encoding with one thing damaged: a name length of 255 with three
  // bytes left, roster counts of 64 and 65535, a rejoin cut to 19 bytes.
  for (const Case& c : cases) EXPECT_FALSE(ParsePacket(c.bytes)) << c.what;
  // A session reply one byte short, the bare eight-character texts and a two-byte find query are
  // refused as well.
  EXPECT_FALSE(ParseSessionReply(reply.substr(0, reply.size() - 1)));
  EXPECT_FALSE(ParseSessionReply("HRTHSESS"));
  EXPECT_FALSE(ParseFindQuery("HRTHFIND"));
  EXPECT_FALSE(ParseFindQuery(std::string("\x01\x02", 2)));
}

}  // namespace
}  // namespace hearth
