#pragma once
// CDS_Stack: values with the top at the end.

#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

class CDS_Stack {
 public:
  static constexpr int32_t kTextKind = 101;

  void Clear() { values_.clear(); }
  int Size() const { return static_cast<int>(values_.size()); }
  void Push(const RValue& v) { values_.push_back(v); }
  RValue Pop() {
    if (values_.empty()) return RValue();
    RValue top = std::move(values_.back());
    values_.pop_back();
    return top;
  }
  RValue Top() const { return values_.empty() ? RValue() : values_.back(); }

  std::string Write() const;
  // Replaces the contents from a text form; false (and unchanged) when the text is
  // for another kind or damaged. Throws std::invalid_argument on non-hex text.
  bool Read(std::string_view text);

 private:
  std::vector<RValue> values_;
};

}  // namespace hearth
