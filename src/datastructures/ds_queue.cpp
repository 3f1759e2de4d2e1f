#include "datastructures/ds_queue.h"

#include <algorithm>

#include "datastructures/ds_values.h"

namespace hearth {

void CDS_Queue::Clear() {
  tail_ = head_ = 0;
  storage_.clear();
}

void CDS_Queue::Enqueue(const RValue& v) {
  if (tail_ >= StorageLength()) storage_.resize(storage_.size() + kGrowth);
  storage_[static_cast<size_t>(tail_++)] = v;
}

RValue CDS_Queue::Dequeue() {
  if (Size() <= 0) return RValue();
  // The dequeued entry keeps its value: the text form shows the whole storage.
  RValue front = storage_[static_cast<size_t>(head_++)];
  if (head_ > 16 && head_ > tail_ / 2) {
    auto first = storage_.begin();
    std::move(first + head_, first + tail_, first);
    std::fill(first + (tail_ - head_), first + tail_, RValue());
    tail_ -= head_;
    head_ = 0;
  }
  return front;
}

std::string CDS_Queue::Write() const {
  CStream s;
  s.WriteInteger(kTextKind);
  s.WriteInteger(tail_);
  s.WriteInteger(head_);
  s.WriteInteger(StorageLength());
  for (const RValue& v : storage_) WriteDsValue(s, v);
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
  std::vector<RValue> storage(static_cast<size_t>(length));
  for (RValue& v : storage)
    if (!ReadDsValue(s, v)) return false;
  tail_ = tail;
  head_ = head;
  storage_ = std::move(storage);
  return true;
}

}  // namespace hearth
