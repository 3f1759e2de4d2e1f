/*
 * CStream holds its bytes in a vector with one position shared by reads and writes. Reads throw
 * StreamError when too few bytes remain, and writes grow the vector. The typed helpers sit on
 * ReadBytes and WriteBytes and use little-endian order. A block is a length followed by raw bytes,
 * and a compressed block is a length followed by zlib data. A bitmap is a boolean flag followed by
 * a compressed BMP file.
 */
#include "base/stream.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

#include "base/bmp_codec.h"

namespace hearth {

namespace {
constexpr size_t kInflateChunk = 32768;
}

void CStream::ReadBytes(void* out, size_t count) {
  if (count > data_.size() - pos_) {
    throw StreamError("Stream read error");
  }
  // The memcpy is skipped for zero bytes, since an empty vector's data() may be null.
  if (count) std::memcpy(out, data_.data() + pos_, count);
  pos_ += count;
}

void CStream::WriteBytes(const void* bytes, size_t count) {
  if (count == 0) return;
  // Growing from a position past the end zero-fills the gap before the copy.
  if (pos_ + count > data_.size()) data_.resize(pos_ + count);
  std::memcpy(data_.data() + pos_, bytes, count);
  pos_ += count;
}

void CStream::SetPosition(int64_t pos) {
  if (pos < 0) pos = 0;
  pos_ = static_cast<size_t>(pos);
  // Like a memory stream, a position past the end is allowed; the next write
  // fills the gap with zeros and the next read fails.
}

void CStream::Clear() {
  data_.clear();
  pos_ = 0;
}

void CStream::CopyFrom(CStream& other, size_t count) {
  // The min keeps the remaining count at zero when other's position lies past its end.
  if (count > other.data_.size() - std::min(other.pos_, other.data_.size())) {
    throw StreamError("Stream read error");
  }
  WriteBytes(other.data_.data() + other.pos_, count);
  other.pos_ += count;
}

bool CStream::LoadFromFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // One read of the whole file; pipes and other streams without a size are read in
  // chunks until they end.
  std::vector<uint8_t> bytes;
  char chunk[65536];
  // A short last read sets failbit but still reports its bytes through gcount, so they are
  // appended before the loop ends.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  }
  // Only bad() means a real I/O error; eof and fail are expected from the final short read.
  if (in.bad()) return false;
  data_ = std::move(bytes);
  pos_ = 0;
  return true;
}

bool CStream::SaveToFile(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
  return static_cast<bool>(out);
}

int32_t CStream::ReadInteger() {
  uint8_t b[4];
  ReadBytes(b, 4);
  // For example, bytes 01 00 00 00 give 1, and FF FF FF FF give -1.
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                              uint32_t(b[3]) << 24);
}

double CStream::ReadReal() {
  uint8_t b[8];
  ReadBytes(b, 8);
  uint64_t bits = 0;
  // Builds the 64-bit pattern from the last byte down, so b[0] ends up as the lowest byte.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

std::string CStream::ReadString() {
  int32_t length = ReadInteger();
  // A zero or negative length gives an empty string and consumes only the 4 length bytes.
  if (length <= 0) return {};
  if (static_cast<uint64_t>(length) > data_.size() - std::min(pos_, data_.size())) {
    throw StreamError("Stream read error");
  }
  std::string text(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<size_t>(length));
  pos_ += static_cast<size_t>(length);
  return text;
}

// Only positive integers are true, so a stored -1 reads as false.
bool CStream::ReadBoolean() { return ReadInteger() > 0; }

void CStream::WriteInteger(int32_t value) {
  uint32_t u = static_cast<uint32_t>(value);
  uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  WriteBytes(b, 4);
}

void CStream::WriteReal(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(bits >> (8 * i));
  WriteBytes(b, 8);
}

void CStream::WriteString(std::string_view text) {
  WriteInteger(static_cast<int32_t>(text.size()));
  WriteBytes(text.data(), text.size());
}

void CStream::WriteBoolean(bool value) { WriteInteger(value ? 1 : 0); }

CStream CStream::ReadBlock() {
  int32_t length = ReadInteger();
  CStream block;
  // A zero or negative length gives an empty block.
  if (length > 0) block.CopyFrom(*this, static_cast<size_t>(length));
  // CopyFrom leaves the new block's position at its end, so it is rewound before reading.
  block.pos_ = 0;
  return block;
}

CStream CStream::ReadCompressedBlock() {
  int32_t length = ReadInteger();
  // A compressed block must hold at least one byte, unlike a plain block.
  if (length <= 0) throw StreamError("Empty compressed block");
  if (static_cast<uint64_t>(length) > data_.size() - std::min(pos_, data_.size())) {
    throw StreamError("Stream read error");
  }
  // Inflates straight from this stream's buffer, then skips past the packed bytes.
  CStream block(InflateBlock(data_.data() + pos_, static_cast<size_t>(length)));
  pos_ += static_cast<size_t>(length);
  return block;
}

std::optional<RawBitmap> CStream::ReadBitmap() {
  // When the flag is false no block follows, and nothing else is consumed.
  if (!ReadBoolean()) return std::nullopt;
  CStream block = ReadCompressedBlock();
  return DecodeBmp(block.Data(), block.Bytes().size());
}

void CStream::WriteBlock(const CStream& block) {
  WriteInteger(static_cast<int32_t>(block.Size()));
  WriteBytes(block.Data(), block.Bytes().size());
}

void CStream::WriteCompressedBlock(const CStream& block) {
  WriteCompressedBytes(block.Data(), block.Bytes().size());
}

void CStream::WriteCompressedBytes(const void* bytes, size_t count) {
  std::vector<uint8_t> packed = DeflateBlock(static_cast<const uint8_t*>(bytes), count);
  // The length prefix is the packed size, which is what ReadCompressedBlock expects.
  WriteInteger(static_cast<int32_t>(packed.size()));
  WriteBytes(packed.data(), packed.size());
}

void CStream::WriteBitmap(const RawBitmap* bitmap) {
  WriteBoolean(bitmap != nullptr);
  if (bitmap) {
    std::vector<uint8_t> file = EncodeBmp(*bitmap);
    WriteCompressedBytes(file.data(), file.size());
  }
}

std::vector<uint8_t> InflateBlock(const uint8_t* bytes, size_t count) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw StreamError("Cannot start the inflater");
  std::vector<uint8_t> out;
  uint8_t chunk[kInflateChunk];
  z.next_in = const_cast<Bytef*>(bytes);
  z.avail_in = static_cast<uInt>(count);
  int status = Z_OK;
  // Each pass drains up to one chunk of output, and the loop ends only at Z_STREAM_END.
  while (status != Z_STREAM_END) {
    z.next_out = chunk;
    z.avail_out = kInflateChunk;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      // Z_BUF_ERROR here means the input ended before the stream did.
      inflateEnd(&z);
      throw StreamError("Damaged compressed block");
    }
    // kInflateChunk minus avail_out is the number of bytes this pass produced.
    out.insert(out.end(), chunk, chunk + (kInflateChunk - z.avail_out));
  }
  inflateEnd(&z);
  return out;
}

std::vector<uint8_t> DeflateBlock(const uint8_t* bytes, size_t count) {
  // compressBound gives the worst-case size, and compress2 overwrites bound with the real packed
  // length used by the resize.
  uLongf bound = compressBound(static_cast<uLong>(count));
  std::vector<uint8_t> out(bound);
  if (compress2(out.data(), &bound, bytes, static_cast<uLong>(count), Z_BEST_COMPRESSION) != Z_OK) {
    throw StreamError("Cannot compress block");
  }
  out.resize(bound);
  return out;
}

std::string StreamToHex(const CStream& stream) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(stream.Bytes().size() * 2);
  for (uint8_t b : stream.Bytes()) {
    // The high nibble comes first, so byte 0x3A becomes "3A".
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void HexToStream(CStream& stream, std::string_view text) {
  stream.Clear();
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  // The i + 1 bound drops an odd last character.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i]);
    int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) {
      // The bytes before the bad pair stay written, as a byte-by-byte conversion leaves them.
      stream.WriteBytes(bytes.data(), bytes.size());
      stream.SetPosition(0);
      throw std::invalid_argument("'" + std::string(text.substr(i, 2)) + "' is not a valid hexadecimal value");
    }
    // For example, "7f" gives hi 7 and lo 15, which is byte 0x7F.
    bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  stream.WriteBytes(bytes.data(), bytes.size());
  // The stream is rewound so the caller can read the bytes from the start.
  stream.SetPosition(0);
}

}  // namespace hearth
