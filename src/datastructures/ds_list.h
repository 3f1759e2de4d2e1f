#pragma once
// CDS_List: values in list order, with positional edits, search, sort and shuffle.

#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

class CDS_List {
 public:
  static constexpr int32_t kTextKind = 301;

  void Clear() { values_.clear(); }
  int Size() const { return static_cast<int>(values_.size()); }
  void Add(const RValue& v) { values_.push_back(v); }
  // Positions outside the ranges each operation accepts leave the list alone.
  void Insert(int pos, const RValue& v);
  void Replace(int pos, const RValue& v);
  void Delete(int pos);
  int FindIndex(const RValue& v) const;
  RValue FindValue(int pos) const;
  // Ascending keeps equal entries in their order; descending reverses them.
  void Sort(bool ascending);
  void Shuffle();

  std::string Write() const;
  bool Read(std::string_view text);

  const std::vector<RValue>& Values() const { return values_; }

 private:
  std::vector<RValue> values_;
};

}  // namespace hearth
