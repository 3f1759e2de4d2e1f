#include "world/instance_lists.h"

#include "base/game_runtime.h"

#include "world/object.h"

#include <algorithm>

namespace hearth {

namespace {

constexpr int32_t kMaxObjectIndex = 99999;

}  // namespace

InstanceLists::InstanceLists(const InstanceLists& other) { *this = other; }

InstanceLists& InstanceLists::operator=(const InstanceLists& other) {
  if (this == &other) return *this;
  Clear();
  auto copy = [](const CInstance* source) {
    auto inst = std::make_unique<CInstance>(source->id, source->object_index);
    CopyInstanceState(*inst, *source);
    return inst;
  };
  for (const CInstance* inst : other.all_) {
    all_.push_back(owned_.emplace_back(copy(inst)).get());
  }
  for (const CInstance* inst : other.deactivated_) deactivated_.push_back(owned_.emplace_back(copy(inst)).get());
  RebuildObjectLists();
  return *this;
}

CInstance* InstanceLists::AddDeactivated(std::unique_ptr<CInstance> instance) {
  CInstance* inst = instance.get();
  owned_.push_back(std::move(instance));
  deactivated_.push_back(inst);
  return inst;
}

CInstance* InstanceLists::Add(std::unique_ptr<CInstance> instance) {
  CInstance* inst = instance.get();
  owned_.push_back(std::move(instance));
  all_.push_back(inst);
  AddToObjectLists(inst);
  return inst;
}

void InstanceLists::AddToObjectLists(CInstance* inst) {
  if (inst->object_index >= 0 && inst->object_index <= kMaxObjectIndex) {
    if (exact_.size() <= static_cast<size_t>(inst->object_index)) exact_.resize(inst->object_index + 1);
    exact_[inst->object_index].push_back(inst);
  }
  // The object itself, then its ancestors; a chain that loops is cut after as many
  // steps as there can be objects.
  int32_t object = inst->object_index;
  for (int guard = 0; object >= 0 && object <= kMaxObjectIndex && guard <= kMaxObjectIndex; ++guard) {
    if (byObject_.size() <= static_cast<size_t>(object)) byObject_.resize(static_cast<size_t>(object) + 1);
    byObject_[static_cast<size_t>(object)].push_back(inst);
    object = ObjectParent(object);
  }
}

const std::vector<CInstance*>& InstanceLists::OfExactObject(int32_t objectIndex) const {
  static const std::vector<CInstance*> none;
  if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= exact_.size()) return none;
  return exact_[static_cast<size_t>(objectIndex)];
}

void InstanceLists::RebuildObjectLists() {
  for (auto& list : byObject_) list.clear();
  for (auto& list : exact_) list.clear();
  for (CInstance* inst : all_) AddToObjectLists(inst);
}

void InstanceLists::RemoveDestroyed() {
  auto gone = [](CInstance* inst) { return inst->destroyed; };
  const bool any = std::any_of(all_.begin(), all_.end(), gone) ||
                   std::any_of(deactivated_.begin(), deactivated_.end(), gone);
  if (!any) return;
  std::erase_if(all_, gone);
  std::erase_if(deactivated_, gone);
  std::erase_if(owned_, [](const std::unique_ptr<CInstance>& inst) { return inst->destroyed; });
  firstHint_ = secondHint_ = 0;
  RebuildObjectLists();
}

void InstanceLists::ApplyDeactivation() {
  const auto now = std::count_if(all_.begin(), all_.end(), [](CInstance* i) { return i->deactivated; });
  const auto back = std::count_if(deactivated_.begin(), deactivated_.end(), [](CInstance* i) { return !i->deactivated; });
  if (now == 0 && back == 0) return;
  std::vector<CInstance*> active, inactive;
  for (CInstance* i : all_) (i->deactivated ? inactive : active).push_back(i);
  std::vector<CInstance*> stillInactive;
  for (CInstance* i : deactivated_) (i->deactivated ? stillInactive : active).push_back(i);
  // Reactivated instances join the end of the active list; newly deactivated ones the
  // end of the deactivated list.
  stillInactive.insert(stillInactive.end(), inactive.begin(), inactive.end());
  all_ = std::move(active);
  deactivated_ = std::move(stillInactive);
  firstHint_ = secondHint_ = 0;
  RebuildObjectLists();
}

void InstanceLists::SortByDepth() {
  for (size_t i = 1; i < all_.size(); ++i) {
    if (all_[i]->depth > all_[i - 1]->depth) {
      std::stable_sort(all_.begin(), all_.end(), [](CInstance* a, CInstance* b) { return a->depth > b->depth; });
      firstHint_ = secondHint_ = 0;
      return;
    }
  }
}

void InstanceLists::Clear() {
  all_.clear();
  deactivated_.clear();
  byObject_.clear();
  exact_.clear();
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

namespace {
// The current room's instances, or lists of their own while no room is current.
struct RoomInstancesState {
  InstanceLists* current = nullptr;
  InstanceLists none;
};
}  // namespace

InstanceLists& RoomInstances() {
  RoomInstancesState& s = RuntimePart<RoomInstancesState>();
  return s.current ? *s.current : s.none;
}

void SetRoomInstances(InstanceLists* lists) { RuntimePart<RoomInstancesState>().current = lists; }

}  // namespace hearth
