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
    if (a.real < b.real) return -1;
    if (a.real > b.real) return 1;
    if (a.real == b.real) return 0;
    bool an = std::isnan(a.real), bn = std::isnan(b.real);
    return an == bn ? 0 : (an ? 1 : -1);
  }
  int c = a.string.view().compare(b.string.view());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool CDS_Priority::EntryLess::Less(const Probe& a, const Probe& b) {
  int c = ExactOrder(*a.priority, *b.priority);
  return c != 0 ? c < 0 : a.pos < b.pos;
}

CDS_Priority& CDS_Priority::operator=(const CDS_Priority& other) {
  if (this == &other) return *this;
  Clear();
  values_ = other.values_;
  where_.resize(values_.size());
  for (int i = 0; i < Size(); ++i) where_[static_cast<size_t>(i)] = order_.insert({other.PriorityAt(i), i}).first;
  return *this;
}

void CDS_Priority::Clear() {
  where_.clear();
  order_.clear();
  values_.clear();
}

void CDS_Priority::Insert(int pos, const RValue& priority) {
  where_[static_cast<size_t>(pos)] = order_.insert({priority, pos}).first;
}

void CDS_Priority::Add(const RValue& value, const RValue& priority) {
  values_.push_back(value);
  where_.emplace_back();
  Insert(Size() - 1, priority);
}

int CDS_Priority::FindPosition(const RValue& value) const {
  for (size_t i = 0; i < values_.size(); ++i)
    if (ValuesEqual(values_[i], value)) return static_cast<int>(i);
  return -1;
}

void CDS_Priority::ChangePriority(const RValue& value, const RValue& priority) {
  int pos = FindPosition(value);
  if (pos < 0) return;
  order_.erase(where_[static_cast<size_t>(pos)]);
  Insert(pos, priority);
}

RValue CDS_Priority::FindPriority(const RValue& value) const {
  int pos = FindPosition(value);
  return pos < 0 ? RValue() : PriorityAt(pos);
}

void CDS_Priority::RemoveAt(int pos) {
  size_t p = static_cast<size_t>(pos), last = values_.size() - 1;
  order_.erase(where_[p]);
  if (p != last) {
    // The last entry moves into the gap. Its new position changes its place in the
    // index only among equal priorities: when its neighbours still bracket it, the
    // position is changed in place, otherwise the node is moved.
    auto it = where_[last];
    const Probe moved{&it->priority, pos};
    const bool afterPrevious = it == order_.begin() || EntryLess::Less({&std::prev(it)->priority, std::prev(it)->pos}, moved);
    const bool beforeNext = std::next(it) == order_.end() || EntryLess::Less(moved, {&std::next(it)->priority, std::next(it)->pos});
    if (afterPrevious && beforeNext) {
      it->pos = pos;
      where_[p] = it;
    } else {
      auto node = order_.extract(it);
      node.value().pos = pos;
      where_[p] = order_.insert(std::move(node)).position;
    }
    values_[p] = std::move(values_[last]);
  }
  values_.pop_back();
  where_.pop_back();
}

void CDS_Priority::DeleteValue(const RValue& value) {
  int pos = FindPosition(value);
  if (pos >= 0) RemoveAt(pos);
}

// Priorities that compare equal count as ties, and a tie goes to the lowest position.
// Ties may span several exact priorities when reals differ by less than the tolerance,
// so every exact run equal to the extreme one is looked at (each run's first entry is
// its lowest position).
CDS_Priority::Index::const_iterator CDS_Priority::MinEntry() const {
  auto it = order_.begin();
  if (it == order_.end()) return it;
  const RValue& extreme = it->priority;
  auto best = it;
  auto run = it;
  while (true) {
    // Step over the rest of this run; long runs are skipped with one search.
    auto next = std::next(run);
    for (int steps = 0; next != order_.end() && ExactOrder(next->priority, run->priority) == 0; ++steps) {
      if (steps == 8) {
        next = order_.upper_bound(Probe{&run->priority, INT_MAX});
        break;
      }
      ++next;
    }
    if (next == order_.end() || !ValuesEqual(next->priority, extreme)) break;
    if (next->pos < best->pos) best = next;
    run = next;
  }
  return best;
}

CDS_Priority::Index::const_iterator CDS_Priority::MaxEntry() const {
  if (order_.empty()) return order_.end();
  auto it = std::prev(order_.end());
  const RValue& extreme = it->priority;
  auto best = order_.end();
  while (true) {
    // Back to the first entry of this run: the lowest position with this priority.
    auto first = it;
    for (int steps = 0; first != order_.begin() && ExactOrder(std::prev(first)->priority, it->priority) == 0;
         ++steps) {
      if (steps == 8) {
        first = order_.lower_bound(Probe{&it->priority, INT_MIN});
        break;
      }
      --first;
    }
    if (best == order_.end() || first->pos < best->pos) best = first;
    if (first == order_.begin()) break;
    it = std::prev(first);
    if (!ValuesEqual(it->priority, extreme)) break;
  }
  return best;
}

RValue CDS_Priority::FindMin() const {
  auto it = MinEntry();
  return it == order_.end() ? RValue() : values_[static_cast<size_t>(it->pos)];
}

RValue CDS_Priority::FindMax() const {
  auto it = MaxEntry();
  return it == order_.end() ? RValue() : values_[static_cast<size_t>(it->pos)];
}

RValue CDS_Priority::DeleteMin() {
  auto it = MinEntry();
  if (it == order_.end()) return RValue();
  int pos = it->pos;
  RValue v = std::move(values_[static_cast<size_t>(pos)]);
  RemoveAt(pos);
  return v;
}

RValue CDS_Priority::DeleteMax() {
  auto it = MaxEntry();
  if (it == order_.end()) return RValue();
  int pos = it->pos;
  RValue v = std::move(values_[static_cast<size_t>(pos)]);
  RemoveAt(pos);
  return v;
}

std::string CDS_Priority::Write() const {
  CStream s;
  s.WriteInteger(kTextKind);
  s.WriteInteger(Size());
  for (int i = 0; i < Size(); ++i) WriteDsValue(s, PriorityAt(i));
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
  Clear();
  values_ = std::move(values);
  where_.resize(values_.size());
  for (int i = 0; i < Size(); ++i) Insert(i, priorities[static_cast<size_t>(i)]);
  return true;
}

}  // namespace hearth
