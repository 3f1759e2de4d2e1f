#pragma once
// The current room's instances: the room order list and, per object, the instances of
// that object and of every object that has it as an ancestor.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/instance.h"

namespace hearth {

class InstanceLists {
 public:
  InstanceLists() = default;
  // Copies are deep: every active and deactivated instance is copied with
  // CopyInstanceState (ids included) and the per-object lists are rebuilt.
  InstanceLists(const InstanceLists& other);
  InstanceLists& operator=(const InstanceLists& other);
  InstanceLists(InstanceLists&&) noexcept = default;
  InstanceLists& operator=(InstanceLists&&) noexcept = default;

  // Takes ownership; the instance goes to the end of the room order and into the
  // lists of its object and of each ancestor.
  CInstance* Add(std::unique_ptr<CInstance> instance);
  // Takes ownership of an instance that goes to the end of the deactivated list.
  CInstance* AddDeactivated(std::unique_ptr<CInstance> instance);
  // Removes every instance (the room's contents end).
  void Clear();

  // The active instances in room order.
  const std::vector<CInstance*>& All() const { return all_; }
  const std::vector<CInstance*>& Deactivated() const { return deactivated_; }
  // Instances of the object and of its descendants, in the order they were added; an
  // empty list for indices that name no object.
  const std::vector<CInstance*>& OfObject(int32_t objectIndex) const;
  // Instances of exactly that object.
  const std::vector<CInstance*>& OfExactObject(int32_t objectIndex) const;

  // Frees the destroyed instances, keeping the order of the others.
  void RemoveDestroyed();
  // Moves instances whose deactivated flag changed between the two lists.
  void ApplyDeactivation();
  // Refills the per-object lists from the active list.
  void RebuildObjectLists();
  // Stable sort of the active list into decreasing depth.
  void SortByDepth();

  // The instance with this id, or nullptr (FindInstanceById's two remembered
  // positions live here; they are only hints, checked on every use).
  CInstance* FindById(int32_t id, bool forWriting);

 private:
  std::vector<std::unique_ptr<CInstance>> owned_;
  std::vector<CInstance*> all_;
  std::vector<std::vector<CInstance*>> byObject_;
  std::vector<std::vector<CInstance*>> exact_;
  std::vector<CInstance*> deactivated_;
  void AddToObjectLists(CInstance* inst);
  size_t firstHint_ = 0;
  size_t secondHint_ = 0;
};

// The current room's lists: those of the running room, or a list of their own when no
// room runs (code evaluated outside a game, tests).
InstanceLists& RoomInstances();
// Makes these the current room's lists; nullptr goes back to the list of their own.
void SetRoomInstances(InstanceLists* lists);

}  // namespace hearth
