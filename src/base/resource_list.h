#pragma once
// A resource kind's list of slots: each slot empty or holding a named resource.
// Indices are stable; the section framing is shared by every resource kind.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"

namespace hearth {

template <class T>
class ResourceList {
 public:
  struct Slot {
    std::string name;
    std::unique_ptr<T> item;
  };

  int Count() const { return static_cast<int>(slots_.size()); }
  bool Exists(int index) const { return index >= 0 && index < Count() && slots_[index].item != nullptr; }
  T* Get(int index) const { return Exists(index) ? slots_[index].item.get() : nullptr; }
  // The name of an invalid index is "<undefined>".
  const std::string& Name(int index) const {
    static const std::string undefined = "<undefined>";
    return Exists(index) ? slots_[index].name : undefined;
  }
  // First non-empty slot with exactly this name, or -1.
  int Find(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
      if (slots_[i].item && slots_[i].name == name) return i;
    }
    return -1;
  }
  int Add(std::string name, std::unique_ptr<T> item) {
    slots_.push_back({std::move(name), std::move(item)});
    return Count() - 1;
  }
  void AddEmpty() { slots_.push_back({}); }
  void Delete(int index) {
    if (Exists(index)) slots_[index] = Slot{};
  }
  void Clear() { slots_.clear(); }
  Slot& SlotAt(int index) { return slots_[index]; }
  const Slot& SlotAt(int index) const { return slots_[index]; }

 private:
  std::vector<Slot> slots_;
};

// Reads version, count and count entries ("present" flag, name, record). readRecord
// (stream) returns the record or nullptr when it is not valid. The list is replaced.
template <class T, class ReadRecord>
bool ReadResourceList(CStream& s, int32_t version, ResourceList<T>& list, ReadRecord readRecord) {
  list.Clear();
  if (s.ReadInteger() != version) return false;
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    if (!s.ReadBoolean()) {
      list.AddEmpty();
      continue;
    }
    std::string name = s.ReadString();
    std::unique_ptr<T> item = readRecord(s);
    if (!item) return false;
    list.Add(std::move(name), std::move(item));
  }
  return true;
}

template <class T, class WriteRecord>
void WriteResourceList(CStream& s, int32_t version, const ResourceList<T>& list, WriteRecord writeRecord) {
  s.WriteInteger(version);
  s.WriteInteger(list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    const auto& slot = list.SlotAt(i);
    s.WriteBoolean(slot.item != nullptr);
    if (slot.item) {
      s.WriteString(slot.name);
      writeRecord(s, *slot.item);
    }
  }
}

}  // namespace hearth
