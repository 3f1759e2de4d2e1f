/*
 * Carries single values to and from a CStream and frames whole sequences as hex text. Reads check
 * each count and length before using it and fill locals, so a refused text leaves the target as it
 * was.
 */
#include "datastructures/ds_values.h"

namespace hearth {

void WriteDsValue(CStream& stream, const RValue& value) {
  stream.WriteInteger(static_cast<int32_t>(value.kind));
  stream.WriteReal(value.real);
  stream.WriteString(value.string.view());
}

bool ReadDsValue(CStream& stream, RValue& value) {
  // Refuses before reading anything when fewer bytes remain than the smallest value takes.
  if (stream.Remaining() < kMinDsValueBytes) return false;
  int32_t kind = stream.ReadInteger();
  if (kind != 0 && kind != 1) return false;
  double real = stream.ReadReal();
  int32_t length = stream.ReadInteger();
  // A length beyond the rest of the stream is refused; a zero or negative length leaves the string
  // empty without moving the stream.
  if (length > stream.Remaining()) return false;
  std::string_view text;
  if (length > 0) {
    text = std::string_view(reinterpret_cast<const char*>(stream.Data() + stream.Position()),
                            static_cast<size_t>(length));
    stream.SetPosition(stream.Position() + length);
  }
  value.kind = static_cast<ValueKind>(kind);
  value.real = real;
  value.string = RString(text);
  return true;
}

bool CountFits(const CStream& stream, int64_t count) {
  // With 40 bytes left and a 16-byte minimum, up to 2 values fit; a negative count fails.
  return count >= 0 && count <= stream.Remaining() / kMinDsValueBytes;
}

bool OpenDsText(std::string_view text, int32_t kindNumber, CStream& stream) {
  HexToStream(stream, text);
  if (stream.Remaining() < 4) return false;
  return stream.ReadInteger() == kindNumber;
}

std::string WriteValueSequence(int32_t kindNumber, const std::vector<RValue>& values) {
  CStream s;
  s.WriteInteger(kindNumber);
  s.WriteInteger(static_cast<int32_t>(values.size()));
  for (const RValue& v : values) WriteDsValue(s, v);
  return StreamToHex(s);
}

bool ReadValueSequence(std::string_view text, int32_t kindNumber, std::vector<RValue>& values) {
  CStream s;
  if (!OpenDsText(text, kindNumber, s) || s.Remaining() < 4) return false;
  const int32_t count = s.ReadInteger();
  if (!CountFits(s, count)) return false;
  std::vector<RValue> read(static_cast<size_t>(count));
  for (RValue& v : read) {
    if (!ReadDsValue(s, v)) return false;
  }
  // values changes only after every value has been read.
  values = std::move(read);
  return true;
}

}  // namespace hearth
