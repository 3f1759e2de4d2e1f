#include "world/instance_lists.h"

namespace hearth {

namespace {

ObjectParentLookup& ParentLookup() {
  static ObjectParentLookup lookup = nullptr;
  return lookup;
}

constexpr int32_t kMaxObjectIndex = 99999;

}  // namespace

void SetObjectParentLookup(ObjectParentLookup lookup) { ParentLookup() = lookup; }

CInstance* InstanceLists::Add(std::unique_ptr<CInstance> instance) {
  CInstance* inst = instance.get();
  owned_.push_back(std::move(instance));
  all_.push_back(inst);
  // The object itself, then its ancestors; a chain that loops is cut after as many
  // steps as there can be objects.
  int32_t object = inst->object_index;
  for (int guard = 0; object >= 0 && object <= kMaxObjectIndex && guard <= kMaxObjectIndex; ++guard) {
    if (byObject_.size() <= static_cast<size_t>(object)) byObject_.resize(static_cast<size_t>(object) + 1);
    byObject_[static_cast<size_t>(object)].push_back(inst);
    const ObjectParentLookup parent = ParentLookup();
    object = parent ? parent(object) : -1;
  }
  return inst;
}

void InstanceLists::Clear() {
  all_.clear();
  byObject_.clear();
  owned_.clear();
  firstHint_ = secondHint_ = 0;
}

const std::vector<CInstance*>& InstanceLists::OfObject(int32_t objectIndex) const {
  static const std::vector<CInstance*> none;
  if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= byObject_.size()) return none;
  return byObject_[static_cast<size_t>(objectIndex)];
}

CInstance* InstanceLists::FindById(int32_t id, bool forWriting) {
  auto usable = [&](size_t pos) {
    return pos < all_.size() && all_[pos]->id == id && (forWriting || !all_[pos]->destroyed);
  };
  if (usable(firstHint_)) return all_[firstHint_];
  if (usable(secondHint_)) return all_[secondHint_];
  secondHint_ = firstHint_;
  for (size_t i = all_.size(); i-- > 0;) {
    if (all_[i]->id == id) {
      firstHint_ = i;
      return all_[i];
    }
  }
  return nullptr;
}

InstanceLists& RoomInstances() {
  static InstanceLists lists;
  return lists;
}

}  // namespace hearth
