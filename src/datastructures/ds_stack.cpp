#include "datastructures/ds_stack.h"

#include "datastructures/ds_values.h"

namespace hearth {

std::string CDS_Stack::Write() const {
  CStream s;
  s.WriteInteger(kTextKind);
  s.WriteInteger(Size());
  for (const RValue& v : values_) WriteDsValue(s, v);
  return StreamToHex(s);
}

bool CDS_Stack::Read(std::string_view text) {
  CStream s;
  if (!OpenDsText(text, kTextKind, s) || s.Remaining() < 4) return false;
  int32_t count = s.ReadInteger();
  if (!CountFits(s, count)) return false;
  std::vector<RValue> values(static_cast<size_t>(count));
  for (RValue& v : values)
    if (!ReadDsValue(s, v)) return false;
  values_ = std::move(values);
  return true;
}

}  // namespace hearth
