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
  const std::vector<RValue>& Priorities() const { return priorities_; }

 private:
  // Orders positions by their priority's exact order (reals by value, then strings by
  // bytes), then by position.
  struct Probe {
    const RValue* priority;
    int pos;
  };
  struct ByPriority {
    using is_transparent = void;
    const CDS_Priority* owner;
    bool operator()(int a, int b) const { return Less({&owner->priorities_[size_t(a)], a}, {&owner->priorities_[size_t(b)], b}); }
    bool operator()(int a, const Probe& b) const { return Less({&owner->priorities_[size_t(a)], a}, b); }
    bool operator()(const Probe& a, int b) const { return Less(a, {&owner->priorities_[size_t(b)], b}); }
    static bool Less(const Probe& a, const Probe& b);
  };
  int FindPosition(const RValue& value) const;
  int MinPosition() const;
  int MaxPosition() const;
  void RemoveAt(int pos);
  void Reindex();

  std::vector<RValue> values_;
  std::vector<RValue> priorities_;
  std::set<int, ByPriority> order_{ByPriority{this}};
};

}  // namespace hearth
