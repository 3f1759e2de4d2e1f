#pragma once
// CVariableList: the user variables of one scope (an instance, the global scope or one
// execution's locals), keyed by variable id, each with its optional array rows.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

class CStream;

inline constexpr int kArrayRowLength = 32000;
inline constexpr int32_t kVariableListVersion = 440;

struct RVariable {
  int32_t id = 0;
  RValue value;                             // the plain variable, also element 0
  std::vector<std::vector<RValue>> array;  // row k div 32000, column k mod 32000
};

class CVariableList {
 public:
  void Clear();
  void Assign(const CVariableList& other);

  // hint: a position remembered by the caller (a code node) between lookups; it is
  // only ever a guess and is checked against the entry's id.
  void SetValue(int32_t id, int32_t index, const RValue& value, int32_t* hint = nullptr);
  // The cell a write of (row, col) lands in (each below kArrayRowLength, as two indices
  // give them), made with its variable and the cells before it when missing.
  RValue& CellForWrite(int32_t id, int32_t row, int32_t col, int32_t* hint = nullptr) {
    // An existing cell, or the next one of a row filled in order, without a call.
    RVariable* found = const_cast<RVariable*>(EntryOf(id, hint));
    if (found) {
      RVariable& e = *found;
      if ((row | col) == 0) return e.value;
      if (std::vector<RValue>* cells = Within(e.array, row)) {
        if (RValue* cell = Within(*cells, col)) return *cell;
        if (JustPast(*cells, col)) return cells->emplace_back();
      }
    }
    return MakeCell(found ? static_cast<int32_t>(found - entries_.data()) : -1, id, row, col, hint);
  }
  bool GetValue(int32_t id, int32_t index, RValue& out, int32_t* hint = nullptr) const;
  void Declare(int32_t id);

  void SaveToStream(CStream& s) const;
  void LoadFromStream(CStream& s);

  // Entries in creation order.
  const std::vector<RVariable>& Entries() const { return entries_; }
  size_t Count() const { return entries_.size(); }

  // The stored cell, or nullptr when it does not exist (no UninitializedIsZero rule).
  const RValue* Find(int32_t id, int32_t index, int32_t* hint = nullptr) const {
    if (index < kArrayRowLength) return FindCell(id, 0, index, hint);
    return FindCell(id, index / kArrayRowLength, index % kArrayRowLength, hint);
  }
  RValue* FindMutable(int32_t id, int32_t index, int32_t* hint = nullptr) {
    return const_cast<RValue*>(Find(id, index, hint));
  }
  // The same by row and column (each below kArrayRowLength), as two indices give them.
  const RValue* FindCell(int32_t id, int32_t row, int32_t col, int32_t* hint = nullptr) const {
    const RVariable* found = EntryOf(id, hint);
    if (!found) return nullptr;
    const RVariable& e = *found;
    if ((row | col) == 0) return &e.value;
    const std::vector<RValue>* cells = Within(e.array, row);
    return cells ? Within(*cells, col) : nullptr;
  }
  RValue* FindCellMutable(int32_t id, int32_t row, int32_t col, int32_t* hint = nullptr) {
    return const_cast<RValue*>(FindCell(id, row, col, hint));
  }

 private:
  // The entry of the id, or nullptr. Ids are unique unless a loaded stream repeated one;
  // only then can a hint that matches the id name an older entry than the one a search
  // finds. A hint of -1 (none yet) is out of range as an unsigned position.
  const RVariable* EntryOf(int32_t id, int32_t* hint) const {
    if (hint) {
      const RVariable* e = Within(entries_, *hint);
      if (e && e->id == id && !duplicates_) return e;
    }
    const int32_t pos = Search(id, hint);
    return pos < 0 ? nullptr : &entries_[static_cast<size_t>(pos)];
  }
  // Element i of v, or nullptr when v has none such (i below 0 too). Compared by address,
  // as integers (an empty vector has no storage to point into): a count of elements would
  // cost a division.
  template <class T>
  static T* Within(std::vector<T>& v, int32_t i) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(v.data()) + static_cast<uint32_t>(i) * sizeof(T);
    return at < reinterpret_cast<uintptr_t>(v.data() + v.size()) ? reinterpret_cast<T*>(at) : nullptr;
  }
  template <class T>
  static const T* Within(const std::vector<T>& v, int32_t i) {
    return Within(const_cast<std::vector<T>&>(v), i);
  }
  // Whether index i is the one just past v's end.
  template <class T>
  static bool JustPast(const std::vector<T>& v, int32_t i) {
    return reinterpret_cast<uintptr_t>(v.data()) + static_cast<uint32_t>(i) * sizeof(T) ==
           reinterpret_cast<uintptr_t>(v.data() + v.size());
  }
  int32_t Search(int32_t id, int32_t* hint) const;
  // CellForWrite's other cases, given where it found the variable (-1: nowhere): a new
  // variable, row or cells up to the one asked for.
  RValue& MakeCell(int32_t pos, int32_t id, int32_t row, int32_t col, int32_t* hint);
  RVariable& Append(int32_t id);
  void Reindex();

  std::vector<RVariable> entries_;
  // Position of the newest entry of each id, kept once the list is no longer small;
  // lookups then agree with a search from the newest entry backwards.
  std::unordered_map<int32_t, int32_t> index_;
  bool duplicates_ = false;  // a loaded stream named an id twice
};

}  // namespace hearth
