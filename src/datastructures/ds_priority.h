#pragma once
// CDS_Priority: values with priorities, kept in insertion order (removal moves the
// last entry into the gap). An index ordered by priority answers the minimum and the
// maximum without a scan; among equal priorities the lowest position wins.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

class CDS_Priority {
 public:
  static constexpr int32_t kTextKind = 501;

  CDS_Priority() = default;
  CDS_Priority(const CDS_Priority& other) { *this = other; }
  CDS_Priority& operator=(const CDS_Priority& other);

  void Clear();
  int Size() const { return static_cast<int>(values_.size()); }
  void Add(const RValue& value, const RValue& priority);
  void ChangePriority(const RValue& value, const RValue& priority);
  RValue FindPriority(const RValue& value) const;
  void DeleteValue(const RValue& value);
  RValue FindMin() const;
  RValue DeleteMin();
  RValue FindMax() const;
  RValue DeleteMax();

  std::string Write() const;
  bool Read(std::string_view text);

  const std::vector<RValue>& Values() const { return values_; }
  const RValue& PriorityAt(int pos) const { return where_[static_cast<size_t>(pos)]->priority; }

 private:
  // The index holds each entry's priority with its position, ordered by the exact
  // order of the priority (reals by value, NaN last, then strings by bytes) and then
  // by position, so the first entry of a run of equal priorities is the lowest position.
  struct Entry {
    RValue priority;
    // Changed in place only where the entry keeps its place in the order.
    mutable int pos;
  };
  struct Probe {
    const RValue* priority;
    int pos;
  };
  struct EntryLess {
    using is_transparent = void;
    bool operator()(const Entry& a, const Entry& b) const { return Less({&a.priority, a.pos}, {&b.priority, b.pos}); }
    bool operator()(const Entry& a, const Probe& b) const { return Less({&a.priority, a.pos}, b); }
    bool operator()(const Probe& a, const Entry& b) const { return Less(a, {&b.priority, b.pos}); }
    static bool Less(const Probe& a, const Probe& b);
  };
  using Index = std::set<Entry, EntryLess>;

  int FindPosition(const RValue& value) const;
  Index::const_iterator MinEntry() const;
  Index::const_iterator MaxEntry() const;
  void Insert(int pos, const RValue& priority);
  void RemoveAt(int pos);

  std::vector<RValue> values_;
  Index order_;
  std::vector<Index::const_iterator> where_;  // each position's entry in the index
};

}  // namespace hearth
