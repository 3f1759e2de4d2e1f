#include "datastructures/ds_list.h"

#include <algorithm>

#include "code/random_generator.h"
#include "datastructures/ds_values.h"

namespace hearth {

void CDS_List::Insert(int pos, const RValue& v) {
  if (pos < 0 || pos > Size()) return;
  values_.insert(values_.begin() + pos, v);
}

void CDS_List::Replace(int pos, const RValue& v) {
  if (pos < 0 || pos >= Size()) return;
  values_[static_cast<size_t>(pos)] = v;
}

void CDS_List::Delete(int pos) {
  if (pos < 0 || pos >= Size()) return;
  values_.erase(values_.begin() + pos);
}

int CDS_List::FindIndex(const RValue& v) const {
  for (size_t i = 0; i < values_.size(); ++i)
    if (ValuesEqual(values_[i], v)) return static_cast<int>(i);
  return -1;
}

RValue CDS_List::FindValue(int pos) const {
  if (pos < 0 || pos >= Size()) return RValue();
  return values_[static_cast<size_t>(pos)];
}

namespace {

// A stable merge sort gives what moving each entry towards the front gives: equal
// entries keep their order ascending. Descending, each entry passes over the equal
// ones before it, so equal entries end up reversed: reverse first, then sort stably.
template <typename Less>
void SortValues(std::vector<RValue>& values, bool ascending, Less less) {
  if (ascending) {
    std::stable_sort(values.begin(), values.end(), less);
  } else {
    std::reverse(values.begin(), values.end());
    std::stable_sort(values.begin(), values.end(), [&less](const RValue& a, const RValue& b) { return less(b, a); });
  }
}

}  // namespace

void CDS_List::Sort(bool ascending) {
  // Lists of reals alone, the usual case, skip the kind tests in every comparison.
  if (std::all_of(values_.begin(), values_.end(), [](const RValue& v) { return v.IsReal(); })) {
    const double precision = DsPrecision();
    SortValues(values_, ascending, [precision](const RValue& a, const RValue& b) {
      return a.real < b.real && !DsRealsEqual(a.real, b.real, precision);
    });
  } else {
    SortValues(values_, ascending, [](const RValue& a, const RValue& b) { return CompareValues(a, b) < 0; });
  }
}

void CDS_List::Shuffle() {
  int count = Size();
  for (int64_t k = 0; k < 8 * static_cast<int64_t>(count); ++k) {
    int i = static_cast<int>(RandomInteger(static_cast<uint32_t>(count)));
    int j = static_cast<int>(RandomInteger(static_cast<uint32_t>(count)));
    std::swap(values_[static_cast<size_t>(i)], values_[static_cast<size_t>(j)]);
  }
}

std::string CDS_List::Write() const { return WriteValueSequence(kTextKind, values_); }

bool CDS_List::Read(std::string_view text) { return ReadValueSequence(text, kTextKind, values_); }

}  // namespace hearth
