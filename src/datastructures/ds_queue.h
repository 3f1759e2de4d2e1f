#pragma once
// CDS_Queue: first in, first out. The text form shows the queue's whole storage, so
// the storage follows fixed rules: it grows 16 entries at a time, dequeued entries stay
// in it until the live ones are moved back to its start, and unused entries hold the
// real 0. Only the used front of the storage is kept (a deque, so that moving back is
// dropping the dequeued entries rather than copying the live ones); the length is a
// number and everything past the kept part is the real 0.

#include <deque>
#include <string>
#include <string_view>

#include "code/rvalue.h"

namespace hearth {

class CDS_Queue {
 public:
  static constexpr int32_t kTextKind = 201;
  static constexpr int kGrowth = 16;

  void Clear();
  int Size() const { return tail_ - head_; }
  void Enqueue(const RValue& v) {
    if (tail_ >= length_) length_ += kGrowth;
    if (static_cast<size_t>(tail_) < kept_.size()) {
      kept_[static_cast<size_t>(tail_)] = v;
    } else {
      kept_.push_back(v);
    }
    ++tail_;
  }
  RValue Dequeue() {
    if (Size() <= 0) return RValue();
    // The dequeued entry keeps its value: the text form shows it until compaction.
    RValue front = kept_[static_cast<size_t>(head_++)];
    if (head_ > 16 && head_ > tail_ / 2) Compact();
    return front;
  }
  RValue Head() const { return Size() > 0 ? kept_[static_cast<size_t>(head_)] : RValue(); }
  RValue Tail() const { return Size() > 0 ? kept_[static_cast<size_t>(tail_ - 1)] : RValue(); }

  std::string Write() const;
  bool Read(std::string_view text);

  int HeadIndex() const { return head_; }
  int TailIndex() const { return tail_; }
  int StorageLength() const { return length_; }

 private:
  void Compact();

  // Storage entries 0 ... tail - 1 (dequeued ones included). A text that was read may
  // leave entries past the tail that are not 0; they are kept too, in their places.
  std::deque<RValue> kept_;
  int tail_ = 0;
  int head_ = 0;
  int length_ = 0;
};

}  // namespace hearth
