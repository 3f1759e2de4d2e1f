#pragma once
// The current room's instances: the room order list and, per object, the instances of
// that object and of every object that has it as an ancestor.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "world/instance.h"

namespace hearth {

// Work a step does only for some instances. Each kind has a list of the instances that
// have it, in room order, so that its phase passes over those alone: an instance joins
// when a change gives it the work (NoteStepWork) and leaves when its phase finds it
// without. Drawing is such work too: a visible instance with a sprite index, or of an
// object with a draw event.
enum StepWorkKind : uint8_t { kMotionWork, kTimeLineWork, kAnimationWork, kAlarmWork, kDrawWork, kStepWorkKinds };

// The kinds of work the instance has now, one bit (1 << kind) each.
uint8_t StepWorkOf(const CInstance& instance);
bool HasStepWork(const CInstance& instance, StepWorkKind kind);
// After a change that may give an active instance of the current room work: it joins
// the lists of the work it has.
void NoteStepWork(CInstance& instance);

// Where a walk by position stands in a work list (see InstanceLists::NextWorking).
struct WorkCursor {
  size_t at = 0;
  uint64_t version = ~uint64_t{0};
};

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

  // Frees the destroyed instances, keeping the order of the others. True when nothing was
  // destroyed and the active list was found in decreasing depth on the way (SortByDepth
  // would change nothing while no depth changes); false otherwise. While no instance is
  // destroyed, no depth set and the lists stay as they are, the answer is the last one.
  bool RemoveDestroyed();
  // Moves instances whose deactivated flag changed between the two lists.
  void ApplyDeactivation();
  // Refills the per-object lists from the active list.
  void RebuildObjectLists();
  // Stable sort of the active list into decreasing depth.
  void SortByDepth();

  // Calls visit(instance) for the instances listed for the work among the first `count`
  // of the active list (count taken at the start), in room order: those a walk by
  // position over the active list would find with the work, also when instances gain
  // the work, come or go, or the list is reordered on the way.
  template <class Visit>
  void ForEachWorking(StepWorkKind kind, Visit&& visit);
  // Whether any instance is listed for the work.
  bool AnyWorking(StepWorkKind kind) {
    PrepareWork(kind);
    return !work_[kind].items.empty();
  }
  // The first place at or after `slot` in the active list of an instance listed for the
  // work (the list's size when there is none). A walk by position asks it for each next
  // place, so that it passes over the instances without the work, also when instances
  // come or go, gain the work or objects change on the way; `at` is the walk's own.
  size_t NextWorking(StepWorkKind kind, size_t slot, WorkCursor& at);
  // Puts an active instance in the lists of the work it has (and nothing else).
  void ListWork(CInstance* instance);
  // Drops the listed instances that no longer have the work.
  void TidyWork(StepWorkKind kind);
  // Lists the work of every active instance afresh.
  void RebuildWork();
  // Whether an instance of exactly that object may have an alarm set (false means
  // none has).
  bool MayHaveAlarms(int32_t object) const {
    return object >= 0 && static_cast<size_t>(object) < alarmObjects_.size() && alarmObjects_[object];
  }

  // The instance with this id, or nullptr (FindInstanceById's two remembered
  // positions live here; they are only hints, checked on every use).
  CInstance* FindById(int32_t id, bool forWriting);

 private:
  std::vector<std::unique_ptr<CInstance>> owned_;
  std::vector<CInstance*> all_;
  // Per object (and per ancestor): passes and with statements walk these while code
  // they run makes instances of objects with no list yet, so a list must stay where it
  // is when more are added after it.
  std::deque<std::vector<CInstance*>> byObject_;
  std::deque<std::vector<CInstance*>> exact_;
  std::vector<CInstance*> deactivated_;
  void AddToObjectLists(CInstance* inst);
  // Brings the list up to date with sprite changes and, in checked builds, makes sure
  // no instance with the work is missing.
  void PrepareWork(StepWorkKind kind);

  struct WorkList {
    std::vector<CInstance*> items;  // in room order (by roomSlot)
    uint64_t version = 0;           // changes whenever items gain or move
    // Where the first item at or after the room slot is (items.size() when none is).
    size_t PositionOf(size_t slot) const {
      return static_cast<size_t>(std::lower_bound(items.begin(), items.end(), slot,
                                                  [](const CInstance* i, size_t s) {
                                                    return static_cast<size_t>(i->roomSlot) < s;
                                                  }) -
                                 items.begin());
    }
  };
  std::array<WorkList, kStepWorkKinds> work_;
  std::vector<unsigned char> alarmObjects_;
  // The sprite changes counted when the animation list was last made, and the objects'
  // generation when the draw list was.
  uint64_t animationSprites_ = 0;
  uint64_t drawObjects_ = 0;
  size_t firstHint_ = 0;
  size_t secondHint_ = 0;

  // What the last walk of RemoveDestroyed found (nothing destroyed, and whether the order
  // held), at the count of OrderChanges it saw. Whatever changes the lists forgets it;
  // copies and moves start without it.
  struct OrderCheck {
    static constexpr uint64_t kNone = ~uint64_t{0};
    uint64_t changes = kNone;
    bool ordered = false;
    OrderCheck() = default;
    OrderCheck(const OrderCheck&) {}
    OrderCheck(OrderCheck&& other) noexcept { other.Forget(); }
    OrderCheck& operator=(const OrderCheck&) {
      Forget();
      return *this;
    }
    OrderCheck& operator=(OrderCheck&& other) noexcept {
      Forget();
      other.Forget();
      return *this;
    }
    void Forget() { changes = kNone; }
  };
  OrderCheck orderCheck_;
  // The walk RemoveDestroyed makes: whether any instance is destroyed, and whether the
  // active list is in decreasing depth.
  bool AnyDestroyed(bool& ordered) const;
};

template <class Visit>
void InstanceLists::ForEachWorking(StepWorkKind kind, Visit&& visit) {
  PrepareWork(kind);
  const WorkList& list = work_[kind];
  const size_t count = all_.size();
  uint64_t version = list.version;
  size_t at = 0, nextSlot = 0;
  for (;;) {
    if (list.version != version) {
      version = list.version;
      at = list.PositionOf(nextSlot);
    }
    if (at >= list.items.size()) return;
    CInstance* inst = list.items[at++];
    const auto slot = static_cast<size_t>(inst->roomSlot);
    if (slot >= count) return;
    nextSlot = slot + 1;
    visit(inst);
  }
}

// The current room's lists: those of the running room, or a list of their own when no
// room runs (code evaluated outside a game, tests).
InstanceLists& RoomInstances();
// Makes these the current room's lists; nullptr goes back to the list of their own.
void SetRoomInstances(InstanceLists* lists);

}  // namespace hearth
