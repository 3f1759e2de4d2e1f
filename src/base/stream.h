#pragma once
// CStream: the in-memory byte stream every game-file reader and writer works on,
// with the typed helpers of the container format (little-endian integers, doubles,
// length-prefixed 8-bit strings, booleans as integers, blocks and zlib blocks).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

// Raised by every read past the end and by damaged compressed blocks; loaders turn
// it into their own message.
class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decoded bitmap: pixels row by row from the top, each 0xAARRGGBB.
struct RawBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

class CStream {
 public:
  CStream() = default;
  explicit CStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

  // Raw access.
  void ReadBytes(void* out, size_t count);
  void WriteBytes(const void* bytes, size_t count);
  int64_t Position() const { return static_cast<int64_t>(pos_); }
  void SetPosition(int64_t pos);
  void Seek(int64_t fromStart) { SetPosition(fromStart); }
  int64_t Size() const { return static_cast<int64_t>(data_.size()); }
  int64_t Remaining() const { return Size() - Position(); }
  void Clear();
  // Copies count bytes from other's current position to this stream's position.
  void CopyFrom(CStream& other, size_t count);
  bool LoadFromFile(const std::filesystem::path& path);
  bool SaveToFile(const std::filesystem::path& path) const;

  const uint8_t* Data() const { return data_.data(); }
  uint8_t* Data() { return data_.data(); }
  const std::vector<uint8_t>& Bytes() const { return data_; }

  // Typed helpers.
  int32_t ReadInteger();
  double ReadReal();
  std::string ReadString();
  bool ReadBoolean();
  void WriteInteger(int32_t value);
  void WriteReal(double value);
  void WriteString(std::string_view text);
  void WriteBoolean(bool value);

  CStream ReadBlock();
  CStream ReadCompressedBlock();
  std::optional<RawBitmap> ReadBitmap();

  void WriteBlock(const CStream& block);
  void WriteCompressedBlock(const CStream& block);
  void WriteCompressedBytes(const void* bytes, size_t count);
  // Writes the present flag and, when given, the bitmap as a compressed BMP file.
  void WriteBitmap(const RawBitmap* bitmap);

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

// Inflates one complete zlib stream in 32 KiB chunks; throws StreamError otherwise.
std::vector<uint8_t> InflateBlock(const uint8_t* bytes, size_t count);
std::vector<uint8_t> DeflateBlock(const uint8_t* bytes, size_t count);

// Hex forms: two upper-case digits per byte of the whole stream.
std::string StreamToHex(const CStream& stream);
// Clears the stream and fills it from pairs of hex digits; an odd last character is
// ignored. Throws std::invalid_argument on a pair that is not hexadecimal.
void HexToStream(CStream& stream, std::string_view text);

}  // namespace hearth
