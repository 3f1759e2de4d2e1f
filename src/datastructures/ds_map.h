#pragma once
// CDS_Map: key/value entries ordered by key. Equal keys may occur; a new entry goes
// after the equal keys already present, and lookups find the first of them.

#include <map>
#include <string>
#include <string_view>

#include "code/rvalue.h"
#include "datastructures/ds_values.h"

namespace hearth {

struct DsValueLess {
  bool operator()(const RValue& a, const RValue& b) const { return CompareValues(a, b) < 0; }
};

class CDS_Map {
 public:
  static constexpr int32_t kTextKind = 401;

  void Clear() { entries_.clear(); }
  int Size() const { return static_cast<int>(entries_.size()); }
  void Add(const RValue& key, const RValue& value) { entries_.emplace(key, value); }
  void Replace(const RValue& key, const RValue& value);
  void Delete(const RValue& key);
  bool Exists(const RValue& key) const { return FindEqual(key) != entries_.end(); }
  RValue FindValue(const RValue& key) const;
  // The largest key strictly smaller than the key (the greatest key when every key is
  // smaller), and the smallest key strictly greater; the real 0 when there is none.
  RValue FindPrevious(const RValue& key) const;
  RValue FindNext(const RValue& key) const;
  RValue FindFirst() const { return entries_.empty() ? RValue() : entries_.begin()->first; }
  RValue FindLast() const { return entries_.empty() ? RValue() : entries_.rbegin()->first; }

  std::string Write() const;
  bool Read(std::string_view text);

  using Entries = std::multimap<RValue, RValue, DsValueLess>;
  const Entries& Items() const { return entries_; }

 private:
  Entries::const_iterator FindEqual(const RValue& key) const;
  Entries::iterator FindEqual(const RValue& key);

  Entries entries_;
};

}  // namespace hearth
