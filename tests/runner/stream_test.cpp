/*
 * Tests the byte stream's typed reads and writes, its handling of lengths, compressed blocks and
 * bitmaps, the hex conversions, and the seeded byte scrambling. Streams are built in memory,
 * rewound with Seek, and read back, so each test checks both the values and where the read
 * position ends. Reads that run short throw StreamError, while an absent or undecodable bitmap
 * reads as empty without an error.
 */
#include <gtest/gtest.h>

#include "base/bmp_codec.h"
#include "base/scramble.h"
#include "base/stream.h"

namespace hearth {
namespace {

// Writes each value as a four-byte integer and rewinds, so reading starts at the first.
CStream FromInts(std::initializer_list<int32_t> values) {
  CStream s;
  for (int32_t v : values) s.WriteInteger(v);
  s.Seek(0);
  return s;
}

TEST(Stream, BooleansAreTrueOnlyAboveZero) {
  CStream s = FromInts({-1, 0, 1, 2});
  // -1 and 0 read as false, 1 and 2 as true.
  EXPECT_FALSE(s.ReadBoolean());
  EXPECT_FALSE(s.ReadBoolean());
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_TRUE(s.ReadBoolean());
}

TEST(Stream, NonPositiveLengthsConsumeOnlyTheLength) {
  for (int32_t length : {0, -1, -100}) {
    CStream s = FromInts({length, 77});
    EXPECT_EQ(s.ReadString(), "");
    // Only the four-byte length was consumed; nothing is skipped for a negative count.
    EXPECT_EQ(s.Position(), 4);
    s.Seek(0);
    // ReadBlock treats the same length as an empty block, leaving 77 as the next integer.
    EXPECT_EQ(s.ReadBlock().Size(), 0);
    EXPECT_EQ(s.ReadInteger(), 77);
  }
}

TEST(Stream, TypedRoundTripIsLittleEndian) {
  CStream s;
  s.WriteInteger(0x01020304);
  s.WriteReal(-2.5);
  s.WriteString("h\xe9llo");
  s.WriteBoolean(true);
  // 0x01020304 is stored as bytes 04 03 02 01.
  EXPECT_EQ(s.Data()[0], 0x04);
  EXPECT_EQ(s.Data()[3], 0x01);
  s.Seek(0);
  EXPECT_EQ(s.ReadInteger(), 0x01020304);
  EXPECT_EQ(s.ReadReal(), -2.5);
  EXPECT_EQ(s.ReadString(), "h\xe9llo");
  EXPECT_TRUE(s.ReadBoolean());
  // Every byte has been read, so a further integer throws.
  EXPECT_THROW(s.ReadInteger(), StreamError);
}

TEST(Stream, ReadsPastTheEndThrow) {
  CStream s = FromInts({10});
  EXPECT_THROW(s.ReadString(), StreamError);  // claims 10 bytes that are not there
  s.Seek(0);
  EXPECT_THROW(s.ReadBlock(), StreamError);
  CStream two;
  // Two bytes are too few for a four-byte integer.
  two.WriteBytes("ab", 2);
  two.Seek(0);
  EXPECT_THROW(two.ReadInteger(), StreamError);
}

TEST(Stream, CompressedBlocksRoundTripAndRejectDamage) {
  std::string big(200000, 'x');
  // Every seventh byte is changed so the data is not a single repeated value.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  CStream s;
  s.WriteCompressedBytes(big.data(), big.size());
  s.WriteInteger(5);
  s.Seek(0);
  CStream block = s.ReadCompressedBlock();
  // The decompressed block comes back as its own stream, positioned at its start.
  EXPECT_EQ(block.Position(), 0);
  ASSERT_EQ(block.Size(), static_cast<int64_t>(big.size()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.Data()), big.size()), big);
  // The outer stream continues right after the compressed block.
  EXPECT_EQ(s.ReadInteger(), 5);

  // A damaged byte, a cut stream and an empty block are errors.
  CStream damaged(std::vector<uint8_t>(s.Bytes()));
  // Byte 20 lies inside the packed data, past the four-byte size.
  damaged.Data()[20] ^= 0xff;
  damaged.Seek(0);
  EXPECT_THROW(damaged.ReadCompressedBlock(), StreamError);
  CStream cut;
  const int32_t packedSize = [&] {
    CStream t(std::vector<uint8_t>(s.Bytes()));
    t.Seek(0);
    return t.ReadInteger();
  }();
  // A size field of half the packed size followed by that many bytes: a complete field with
  // truncated packed data.
  cut.WriteInteger(packedSize / 2);
  cut.WriteBytes(s.Data() + 4, static_cast<size_t>(packedSize / 2));
  cut.Seek(0);
  EXPECT_THROW(cut.ReadCompressedBlock(), StreamError);
  CStream empty = FromInts({0});
  // A compressed block of size 0 throws, where ReadBlock returns an empty block for the same
  // length.
  EXPECT_THROW(empty.ReadCompressedBlock(), StreamError);
}

TEST(Stream, BitmapsAbsentPresentAndUndecodable) {
  RawBitmap bmp{3, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000}};
  RawBitmap alpha{1, 1, {0x80112233}};
  CStream s;
  s.WriteBitmap(nullptr);
  s.WriteBitmap(&bmp);
  s.WriteBitmap(&alpha);
  const char junk[] = "not a bitmap at all";
  s.WriteBoolean(true);
  // A present flag followed by compressed data that is not a bitmap.
  s.WriteCompressedBytes(junk, sizeof junk);
  s.WriteInteger(99);
  s.Seek(0);
  EXPECT_FALSE(s.ReadBitmap().has_value());
  // An absent bitmap is stored as a single four-byte flag.
  EXPECT_EQ(s.Position(), 4);
  auto back = s.ReadBitmap();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, bmp.pixels);
  auto backAlpha = s.ReadBitmap();
  ASSERT_TRUE(backAlpha.has_value());
  EXPECT_EQ(backAlpha->pixels, alpha.pixels);
  EXPECT_FALSE(s.ReadBitmap().has_value());  // consumed, no error
  EXPECT_EQ(s.ReadInteger(), 99);
}

TEST(Stream, HexForms) {
  CStream s;
  EXPECT_EQ(StreamToHex(s), "");
  const uint8_t bytes[] = {10, 31, 0, 255};
  s.WriteBytes(bytes, sizeof bytes);  // position is not used
  EXPECT_EQ(StreamToHex(s), "0A1F00FF");

  // Replaces the contents: "0a" becomes the one byte 10, the odd trailing digit is dropped, and
  // the position is 0.
  HexToStream(s, "0a1");
  EXPECT_EQ(s.Size(), 1);
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.Data()[0], 10);
  // Digits of either case are accepted; the hex output is upper case.
  HexToStream(s, "fFaA");
  EXPECT_EQ(StreamToHex(s), "FFAA");
  // Pairs are converted in order, so "00" is stored before "zz" throws.
  EXPECT_THROW(HexToStream(s, "00zz"), std::invalid_argument);
  EXPECT_EQ(s.Size(), 1);  // what came before the bad pair stays
}

TEST(Scramble, TablesArePermutationsThatKeepZero) {
  // Seeds include zero, negatives and both ends of the 32-bit range.
  for (int32_t seed : {0, 1, 240, 241, 123456, -1, -987654, INT32_MAX, INT32_MIN}) {
    ScrambleTables t = BuildScrambleTables(seed);
    EXPECT_EQ(t.forward[0], 0);
    // inverse undoes forward for every byte value, which makes forward a permutation.
    for (int k = 0; k < 256; ++k) EXPECT_EQ(t.inverse[t.forward[k]], k) << "seed " << seed;
  }
  // Different seeds give different tables.
  EXPECT_NE(BuildScrambleTables(1).forward, BuildScrambleTables(2).forward);
}

TEST(Scramble, BothUnscrambleOperationsUndoTheWriter) {
  std::vector<uint8_t> original(1000);
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 37 + 11);
  for (bool positional : {false, true}) {
    CStream s{std::vector<uint8_t>(original)};
    if (positional) {
      ScrambleBytesPositional(s, 4242, 13, 0);
    } else {
      ScrambleBytes(s, 4242, 13, 0);
    }
    // The first 13 bytes are left as they were.
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 13, s.Data()));
    EXPECT_NE(s.Bytes(), original);
    if (positional) {
      UnscrambleBytesPositional(s, 4242, 13, 0);
    } else {
      UnscrambleBytes(s, 4242, 13, 0);
    }
    EXPECT_EQ(s.Bytes(), original);
  }
  // A length limits the range.
  CStream s{std::vector<uint8_t>(original)};
  // Start 0 with length 10 scrambles only bytes 0 to 9; the length 0 used above covers the rest of
  // the stream.
  ScrambleBytes(s, 7, 0, 10);
  EXPECT_TRUE(std::equal(original.begin() + 10, original.end(), s.Data() + 10));
}

TEST(Scramble, PositionalUsesTheAbsolutePosition) {
  // Writer: byte x at position i is stored as T[(x + i mod 256) mod 256].
  ScrambleTables t = BuildScrambleTables(99);
  CStream s;
  std::vector<uint8_t> zeros(300, 0);
  s.WriteBytes(zeros.data(), zeros.size());
  ScrambleBytesPositional(s, 99, 0, 0);
  EXPECT_EQ(s.Data()[5], t.forward[5]);
  // 261 mod 256 is 5, so a zero at position 261 is stored like a zero at position 5, both as T[(0
  // + 5) mod 256].
  EXPECT_EQ(s.Data()[261], t.forward[5]);
}

}  // namespace
}  // namespace hearth
