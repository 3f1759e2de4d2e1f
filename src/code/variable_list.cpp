/*
 * Implements CVariableList's out-of-line operations: searching by id, appending entries, growing
 * array cells for writes, and saving and loading. While the list holds at most eight entries,
 * lookups scan it backwards. Once a ninth entry arrives, Append builds index_ and keeps it up to
 * date from then on. Loading rebuilds the index, so both lookup paths agree on the newest entry of
 * each id.
 */
#include "code/variable_list.h"

#include "base/runner_state.h"
#include "base/stream.h"

namespace hearth {

namespace {

// Lists with up to this many entries are searched by scanning; Append builds the index when the
// ninth entry arrives.
constexpr size_t kLinearLimit = 8;

void WriteValue(CStream& s, const RValue& v) {
  s.WriteInteger(static_cast<int32_t>(v.kind));
  s.WriteReal(v.real);
  s.WriteString(v.string.view());
}

RValue ReadValue(CStream& s) {
  RValue v;
  const int32_t kind = s.ReadInteger();
  v.real = s.ReadReal();
  v.string = RString(s.ReadString());
  // Any kind other than 1 loads as a real. The real and the string are both read and stored
  // whatever the kind.
  v.kind = kind == 1 ? ValueKind::String : ValueKind::Real;
  return v;
}

}  // namespace

void CVariableList::Clear() {
  entries_.clear();
  index_.clear();
  duplicates_ = false;
}

void CVariableList::Assign(const CVariableList& other) {
  if (this == &other) return;
  entries_ = other.entries_;
  index_ = other.index_;
  duplicates_ = other.duplicates_;
}

int32_t CVariableList::Search(int32_t id, int32_t* hint) const {
  const int32_t n = static_cast<int32_t>(entries_.size());
  int32_t found = -1;
  if (!index_.empty()) {
    auto it = index_.find(id);
    if (it != index_.end()) found = it->second;
  } else {
    // Scanning from the end finds the newest entry of a repeated id, the same entry index_ would
    // hold.
    for (int32_t i = n - 1; i >= 0; --i) {
      if (entries_[static_cast<size_t>(i)].id == id) {
        found = i;
        break;
      }
    }
  }
  // A found position becomes the caller's hint; a miss leaves the hint as it was.
  if (hint && found >= 0) *hint = found;
  return found;
}

RVariable& CVariableList::Append(int32_t id) {
  entries_.emplace_back();
  entries_.back().id = id;
  const int32_t pos = static_cast<int32_t>(entries_.size()) - 1;
  if (!index_.empty()) {
    // Once the index exists, each new entry goes straight into it.
    index_[id] = pos;
  } else if (entries_.size() > kLinearLimit) {
    Reindex();
  }
  return entries_.back();
}

void CVariableList::Reindex() {
  index_.clear();
  index_.reserve(entries_.size() * 2);
  for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].id] = static_cast<int32_t>(i);
}

void CVariableList::SetValue(int32_t id, int32_t index, const RValue& value, int32_t* hint) {
  // For example, index 64005 writes row 2, column 5.
  CellForWrite(id, index / kArrayRowLength, index % kArrayRowLength, hint) = value;
}

RValue& CVariableList::MakeCell(int32_t pos, int32_t id, int32_t row, int32_t col, int32_t* hint) {
  if (pos < 0) {
    Append(id);
    pos = static_cast<int32_t>(entries_.size()) - 1;
    if (hint) *hint = pos;
  }
  RVariable& e = entries_[static_cast<size_t>(pos)];
  // Element 0 is the plain value, not a cell of the array.
  if ((row | col) == 0) return e.value;
  const size_t r = static_cast<size_t>(row);
  const size_t c = static_cast<size_t>(col);
  // Rows before r are added as empty rows. For example, writing row 2 of a variable with no array
  // adds empty rows 0 and 1.
  if (e.array.size() < r + 1) e.array.resize(r + 1);
  auto& cells = e.array[r];
  if (cells.size() == c) return cells.emplace_back();  // an array filled in order grows by one cell
  // Cells between the row's end and c get default values. For example, a row of 3 cells written at
  // column 6 grows to 7 cells.
  if (cells.size() < c + 1) cells.resize(c + 1);
  return cells[c];
}

bool CVariableList::GetValue(int32_t id, int32_t index, RValue& out, int32_t* hint) const {
  if (const RValue* v = Find(id, index, hint)) {
    out = *v;
    return true;
  }
  // A missing cell reads as real 0 and counts as found only when the game setting asks for it.
  if (Runner().GameSettings.UninitializedIsZero) {
    out.kind = ValueKind::Real;
    out.real = 0;
    return true;
  }
  return false;
}

void CVariableList::Declare(int32_t id) {
  // Declaring an id that already exists keeps its values.
  if (!EntryOf(id, nullptr)) Append(id);
}

void CVariableList::SaveToStream(CStream& s) const {
  s.WriteInteger(kVariableListVersion);
  s.WriteInteger(static_cast<int32_t>(entries_.size()));
  for (const RVariable& e : entries_) {
    s.WriteInteger(e.id);
    WriteValue(s, e.value);
    s.WriteInteger(static_cast<int32_t>(e.array.size()));
    for (const auto& row : e.array) {
      s.WriteInteger(static_cast<int32_t>(row.size()));
      for (const RValue& v : row) WriteValue(s, v);
    }
  }
}

void CVariableList::LoadFromStream(CStream& s) {
  Clear();
  if (s.ReadInteger() != kVariableListVersion) return;
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    RVariable e;
    e.id = s.ReadInteger();
    e.value = ReadValue(s);
    const int32_t rows = s.ReadInteger();
    for (int32_t r = 0; r < rows; ++r) {
      e.array.emplace_back();
      const int32_t len = s.ReadInteger();
      for (int32_t c = 0; c < len; ++c) e.array.back().push_back(ReadValue(s));
    }
    entries_.push_back(std::move(e));
  }
  // A stream may name one id twice; the index then keeps lookups on the newest entry
  // and stops position hints from settling on an older one.
  Reindex();
  // duplicates_ stays set until Clear, and while it is set EntryOf ignores hints.
  duplicates_ = index_.size() != entries_.size();
  // Without repeated ids, a small list drops the index and goes back to scanning. With repeats,
  // the index is kept even for a small list.
  if (entries_.size() <= kLinearLimit && !duplicates_) index_.clear();
}

}  // namespace hearth
