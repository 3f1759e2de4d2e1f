#include "datastructures/ds_priority.h"

#include <climits>
#include <cmath>

#include "datastructures/ds_values.h"

namespace hearth {

namespace {

// A total order on values: reals (NaN last) before strings, strings by bytes.
int ExactOrder(const RValue& a, const RValue& b) {
  if (a.IsReal() != b.IsReal()) return a.IsReal() ? -1 : 1;
  if (a.IsReal()) {
    bool an = std::isnan(a.real), bn = std::isnan(b.real);
    if (an || bn) return an == bn ? 0 : (an ? 1 : -1);
    return a.real < b.real ? -1 : (a.real > b.real ? 1 : 0);
  }
  int c = a.string.view().compare(b.string.view());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool CDS_Priority::ByPriority::Less(const Probe& a, const Probe& b) {
  int c = ExactOrder(*a.priority, *b.priority);
  return c != 0 ? c < 0 : a.pos < b.pos;
}

CDS_Priority& CDS_Priority::operator=(const CDS_Priority& other) {
  if (this == &other) return *this;
  values_ = other.values_;
  priorities_ = other.priorities_;
  Reindex();
  return *this;
}

void CDS_Priority::Reindex() {
  order_.clear();
  for (int i = 0; i < Size(); ++i) order_.emplace_hint(order_.end(), i);
}

void CDS_Priority::Clear() {
  order_.clear();
  values_.clear();
  priorities_.clear();
}

void CDS_Priority::Add(const RValue& value, const RValue& priority) {
  values_.push_back(value);
  priorities_.push_back(priority);
  order_.insert(Size() - 1);
}

int CDS_Priority::FindPosition(const RValue& value) const {
  for (size_t i = 0; i < values_.size(); ++i)
    if (ValuesEqual(values_[i], value)) return static_cast<int>(i);
  return -1;
}

void CDS_Priority::ChangePriority(const RValue& value, const RValue& priority) {
  int pos = FindPosition(value);
  if (pos < 0) return;
  order_.erase(pos);
  priorities_[static_cast<size_t>(pos)] = priority;
  order_.insert(pos);
}

RValue CDS_Priority::FindPriority(const RValue& value) const {
  int pos = FindPosition(value);
  return pos < 0 ? RValue() : priorities_[static_cast<size_t>(pos)];
}

void CDS_Priority::RemoveAt(int pos) {
  int last = Size() - 1;
  order_.erase(pos);
  if (pos != last) {
    order_.erase(last);
    values_[static_cast<size_t>(pos)] = std::move(values_.back());
    priorities_[static_cast<size_t>(pos)] = std::move(priorities_.back());
  }
  values_.pop_back();
  priorities_.pop_back();
  if (pos != last) order_.insert(pos);
}

void CDS_Priority::DeleteValue(const RValue& value) {
  int pos = FindPosition(value);
  if (pos >= 0) RemoveAt(pos);
}

// Priorities that compare equal count as ties, and a tie goes to the lowest position.
// Ties may span several exact priorities when reals differ by less than the tolerance,
// so every exact group equal to the extreme one is looked at (each group's first
// element is its lowest position).
int CDS_Priority::MinPosition() const {
  if (order_.empty()) return -1;
  auto it = order_.begin();
  const RValue& extreme = priorities_[static_cast<size_t>(*it)];
  int best = *it;
  while (true) {
    it = order_.upper_bound(Probe{&priorities_[static_cast<size_t>(*it)], INT_MAX});
    if (it == order_.end() || !ValuesEqual(priorities_[static_cast<size_t>(*it)], extreme)) break;
    best = std::min(best, *it);
  }
  return best;
}

int CDS_Priority::MaxPosition() const {
  if (order_.empty()) return -1;
  auto it = std::prev(order_.end());
  const RValue& extreme = priorities_[static_cast<size_t>(*it)];
  int best = INT_MAX;
  while (true) {
    it = order_.lower_bound(Probe{&priorities_[static_cast<size_t>(*it)], INT_MIN});
    best = std::min(best, *it);
    if (it == order_.begin()) break;
    --it;
    if (!ValuesEqual(priorities_[static_cast<size_t>(*it)], extreme)) break;
  }
  return best;
}

RValue CDS_Priority::FindMin() const {
  int pos = MinPosition();
  return pos < 0 ? RValue() : values_[static_cast<size_t>(pos)];
}

RValue CDS_Priority::FindMax() const {
  int pos = MaxPosition();
  return pos < 0 ? RValue() : values_[static_cast<size_t>(pos)];
}

RValue CDS_Priority::DeleteMin() {
  int pos = MinPosition();
  if (pos < 0) return RValue();
  RValue v = values_[static_cast<size_t>(pos)];
  RemoveAt(pos);
  return v;
}

RValue CDS_Priority::DeleteMax() {
  int pos = MaxPosition();
  if (pos < 0) return RValue();
  RValue v = values_[static_cast<size_t>(pos)];
  RemoveAt(pos);
  return v;
}

std::string CDS_Priority::Write() const {
  CStream s;
  s.WriteInteger(kTextKind);
  s.WriteInteger(Size());
  for (const RValue& p : priorities_) WriteDsValue(s, p);
  for (const RValue& v : values_) WriteDsValue(s, v);
  return StreamToHex(s);
}

bool CDS_Priority::Read(std::string_view text) {
  CStream s;
  if (!OpenDsText(text, kTextKind, s) || s.Remaining() < 4) return false;
  int32_t count = s.ReadInteger();
  if (!CountFits(s, 2 * static_cast<int64_t>(count))) return false;
  std::vector<RValue> priorities(static_cast<size_t>(count));
  std::vector<RValue> values(static_cast<size_t>(count));
  for (RValue& p : priorities)
    if (!ReadDsValue(s, p)) return false;
  for (RValue& v : values)
    if (!ReadDsValue(s, v)) return false;
  values_ = std::move(values);
  priorities_ = std::move(priorities);
  Reindex();
  return true;
}

}  // namespace hearth
