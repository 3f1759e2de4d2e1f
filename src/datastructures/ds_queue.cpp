#include "datastructures/ds_queue.h"

#include <algorithm>
#include <cmath>

#include "datastructures/ds_values.h"

namespace hearth {

void CDS_Queue::Clear() {
  kept_.clear();
  tail_ = head_ = length_ = 0;
}

// The live entries move back to the start of the storage once the dequeued part is
// over 16 entries and over half of the used part.
void CDS_Queue::Compact() {
  auto first = kept_.begin();
  if (kept_.size() > static_cast<size_t>(tail_)) {
    // Entries past the tail stay where they are; the vacated ones become 0.
    std::move(first + head_, first + tail_, first);
    std::fill(first + (tail_ - head_), first + tail_, RValue());
  } else {
    kept_.erase(first, first + head_);
  }
  tail_ -= head_;
  head_ = 0;
}

std::string CDS_Queue::Write() const {
  CStream s;
  s.WriteInteger(kTextKind);
  s.WriteInteger(tail_);
  s.WriteInteger(head_);
  s.WriteInteger(length_);
  for (const RValue& v : kept_) WriteDsValue(s, v);
  const RValue zero;
  for (int i = static_cast<int>(kept_.size()); i < length_; ++i) WriteDsValue(s, zero);
  return StreamToHex(s);
}

bool CDS_Queue::Read(std::string_view text) {
  CStream s;
  if (!OpenDsText(text, kTextKind, s) || s.Remaining() < 12) return false;
  int32_t tail = s.ReadInteger();
  int32_t head = s.ReadInteger();
  int32_t length = s.ReadInteger();
  // Live entries must lie inside the storage the text carries.
  if (head < 0 || head > tail || tail > length || !CountFits(s, length)) return false;
  std::deque<RValue> kept(static_cast<size_t>(length));
  for (RValue& v : kept)
    if (!ReadDsValue(s, v)) return false;
  // Trailing zeros need not be kept.
  while (kept.size() > static_cast<size_t>(tail) && kept.back().IsReal() && kept.back().real == 0 &&
         kept.back().string.empty() && !std::signbit(kept.back().real))
    kept.pop_back();
  kept_ = std::move(kept);
  tail_ = tail;
  head_ = head;
  length_ = length;
  return true;
}

}  // namespace hearth
