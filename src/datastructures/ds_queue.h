#pragma once
// CDS_Queue: first in, first out. The storage is written whole in the text form, so
// its length, growth and compaction follow fixed rules.

#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

class CDS_Queue {
 public:
  static constexpr int32_t kTextKind = 201;
  static constexpr int kGrowth = 16;

  void Clear();
  int Size() const { return tail_ - head_; }
  void Enqueue(const RValue& v);
  RValue Dequeue();
  RValue Head() const { return Size() > 0 ? storage_[static_cast<size_t>(head_)] : RValue(); }
  RValue Tail() const { return Size() > 0 ? storage_[static_cast<size_t>(tail_ - 1)] : RValue(); }

  std::string Write() const;
  bool Read(std::string_view text);

  int HeadIndex() const { return head_; }
  int TailIndex() const { return tail_; }
  int StorageLength() const { return static_cast<int>(storage_.size()); }

 private:
  int tail_ = 0;
  int head_ = 0;
  std::vector<RValue> storage_;  // unused entries hold the real 0
};

}  // namespace hearth
