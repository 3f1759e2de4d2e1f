/*
 * Keeps a multimap ordered by the tolerant value order and answers exact, neighbouring and end
 * lookups from it. Replace, Delete and FindValue go through FindEqual, which reaches the first of
 * the equal keys with one search. The text form lists all keys in order, then all values. Read
 * builds a whole map aside and replaces the entries only on success.
 */
#include "datastructures/ds_map.h"

#include <vector>

namespace hearth {

// lower_bound stops at the first key not below key, and that is a match only when it compares
// equal: keys 1 and 3 searched for 2 stop at 3, which is not equal, so end.
CDS_Map::Entries::const_iterator CDS_Map::FindEqual(const RValue& key) const {
  auto it = entries_.lower_bound(key);
  return it != entries_.end() && ValuesEqual(it->first, key) ? it : entries_.end();
}

CDS_Map::Entries::iterator CDS_Map::FindEqual(const RValue& key) {
  auto it = entries_.lower_bound(key);
  return it != entries_.end() && ValuesEqual(it->first, key) ? it : entries_.end();
}

void CDS_Map::Replace(const RValue& key, const RValue& value) {
  auto it = FindEqual(key);
  if (it != entries_.end()) it->second = value;
}

void CDS_Map::Delete(const RValue& key) {
  auto it = FindEqual(key);
  if (it != entries_.end()) entries_.erase(it);
}

RValue CDS_Map::FindValue(const RValue& key) const {
  auto it = FindEqual(key);
  return it != entries_.end() ? it->second : RValue();
}

// With keys 1, 3, 5: key 3 stops at 3 and gives 1, key 9 reaches the end and gives 5, and key 0
// stops at the first key and gives the real 0.
RValue CDS_Map::FindPrevious(const RValue& key) const {
  auto it = entries_.lower_bound(key);
  if (it == entries_.begin()) return RValue();
  return std::prev(it)->first;
}

RValue CDS_Map::FindNext(const RValue& key) const {
  auto it = entries_.upper_bound(key);
  return it != entries_.end() ? it->first : RValue();
}

std::string CDS_Map::Write() const {
  CStream s;
  s.WriteInteger(kTextKind);
  s.WriteInteger(Size());
  for (const auto& [key, value] : entries_) WriteDsValue(s, key);
  for (const auto& [key, value] : entries_) WriteDsValue(s, value);
  return StreamToHex(s);
}

bool CDS_Map::Read(std::string_view text) {
  CStream s;
  if (!OpenDsText(text, kTextKind, s) || s.Remaining() < 4) return false;
  int32_t count = s.ReadInteger();
  // Keys and values each take at least one minimum-sized value, so twice the count must fit; the
  // 64-bit product cannot overflow.
  if (!CountFits(s, 2 * static_cast<int64_t>(count))) return false;
  std::vector<RValue> keys(static_cast<size_t>(count));
  for (RValue& k : keys)
    if (!ReadDsValue(s, k)) return false;
  Entries entries;
  RValue value;
  for (const RValue& k : keys) {
    if (!ReadDsValue(s, value)) return false;
    // Keys arrive in order, so each goes at the end; a text whose keys are out of order
    // is put back in order, keeping equal keys as they came.
    entries.emplace_hint(entries.end(), k, value);
  }
  entries_ = std::move(entries);
  return true;
}

}  // namespace hearth
