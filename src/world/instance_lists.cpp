/*
 * Keeps a room's instances in several lists: the owning list, the active list in room order, the
 * deactivated list, lists per object (with ancestors) and per exact object, and one list per
 * step-work kind sorted by roomSlot. NoteStepWork and ListWork add an instance to a work list when
 * a change gives it that work; TidyWork drops instances that lost it; RebuildWork renumbers slots
 * and relists everything after reordering or after sprites or objects change. Walks follow work
 * lists through version numbers that force a cursor to reposition. RemoveDestroyed skips its walk
 * while OrderChanges is unchanged. RoomInstances takes the current lists from the runtime state.
 */
#include "world/instance_lists.h"

#include "base/game_runtime.h"

#include "resources/sprite_list.h"
#include "world/event_handlers.h"
#include "world/event_names.h"
#include "world/object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hearth {

namespace {

// Caps the object indices that size the per-object vectors and bounds the ancestor walk.
constexpr int32_t kMaxObjectIndex = 99999;

// Example: Bit(kAlarmWork) is 1 << 3 = 8.
constexpr uint8_t Bit(StepWorkKind kind) { return static_cast<uint8_t>(1u << kind); }

// Whether the animation phase changes anything for the instance: a speed (not a
// number included), an index at or past the last frame (any index without a sprite),
// or a negative zero index, which adding 0 makes positive.
bool Animates(const CInstance& i) {
  if (i.image_speed != 0 || (i.image_index == 0 && std::signbit(i.image_index))) return true;
  const CSprite* sprite = SpriteGet(i.sprite_index);
  // Example: with 4 frames and speed 0, index 3.5 floors to 3 and does not animate; index 4 does.
  return std::floor(i.image_index) >= (sprite ? sprite->FrameCount() : 0);
}

bool Moves(const CInstance& i) {
  // Friction, gravity, a path or a move; a position that is not a number is rewritten
  // by the move.
  return i.friction != 0 || i.gravity != 0 || i.path_index >= 0 || i.hspeed != 0 || i.vspeed != 0 || i.x != i.x ||
         i.y != i.y;
}

bool HasAlarm(const CInstance& i) {
  // An alarm of -1 is off; 0 or more counts as set.
  return std::any_of(i.alarm.begin(), i.alarm.end(), [](int32_t a) { return a >= 0; });
}

// Whether drawing may show anything of the instance: a sprite index that may name a
// sprite when it is drawn, or a draw event of its own.
bool Draws(const CInstance& i) {
  if (!i.visible) return false;
  if (i.sprite_index >= 0) return true;
  // Draw-event lookups are remembered per object index across calls.
  static PerObjectCache<bool> drawEvents;
  return drawEvents.Get(i.object_index, [](int32_t o) { return HasEventOfType(o, ev_draw); });
}

// StepWorkOf for the kinds not in known (which count as had).
uint8_t WorkOf(const CInstance& i, uint8_t known) {
  // Bits already in known are trusted, which saves their tests; the time line test is cheap and
  // always done.
  uint8_t work = known;
  if (!(work & Bit(kMotionWork)) && Moves(i)) work |= Bit(kMotionWork);
  if (i.timeline_index >= 0) work |= Bit(kTimeLineWork);
  if (!(work & Bit(kAnimationWork)) && Animates(i)) work |= Bit(kAnimationWork);
  if (!(work & Bit(kAlarmWork)) && HasAlarm(i)) work |= Bit(kAlarmWork);
  if (!(work & Bit(kDrawWork)) && Draws(i)) work |= Bit(kDrawWork);
  return work;
}

}  // namespace

uint8_t StepWorkOf(const CInstance& instance) { return WorkOf(instance, 0); }

bool HasStepWork(const CInstance& instance, StepWorkKind kind) {
  switch (kind) {
    case kMotionWork:
      return Moves(instance);
    case kTimeLineWork:
      return instance.timeline_index >= 0;
    case kAnimationWork:
      return Animates(instance);
    case kAlarmWork:
      return HasAlarm(instance);
    default:
      return Draws(instance);
  }
}

void NoteStepWork(CInstance& instance) {
  // ListWork runs only when the instance has work not yet listed; work that was lost is left for
  // TidyWork to drop. Example: listed motion and draw plus a newly set alarm adds bit 8, so the
  // values differ.
  if (WorkOf(instance, instance.listedWork) != instance.listedWork) RoomInstances().ListWork(&instance);
}

void InstanceLists::ListWork(CInstance* inst) {
  const auto slot = static_cast<size_t>(inst->roomSlot);
  // Only an active instance of these lists whose slot points back to it is listed; deactivated
  // instances (slot -1) and instances of other lists are ignored.
  if (inst->roomSlot < 0 || slot >= all_.size() || all_[slot] != inst) return;
  const uint8_t work = StepWorkOf(*inst);
  // Marks the exact object as possibly having alarms; only TidyWork(kAlarmWork) clears these
  // marks.
  if ((work & Bit(kAlarmWork)) && inst->object_index >= 0 && inst->object_index <= kMaxObjectIndex) {
    const auto object = static_cast<size_t>(inst->object_index);
    if (alarmObjects_.size() <= object) alarmObjects_.resize(object + 1, 0);
    alarmObjects_[object] = 1;
  }
  for (int k = 0; k < kStepWorkKinds; ++k) {
    const uint8_t bit = Bit(static_cast<StepWorkKind>(k));
    // Skips kinds already listed, so an instance never appears twice in a list.
    if (!(work & bit) || (inst->listedWork & bit)) continue;
    WorkList& list = work_[k];
    // upper_bound on roomSlot keeps the items sorted, and the version bump makes open cursors
    // reposition.
    const auto at = std::upper_bound(list.items.begin(), list.items.end(), inst, [](const CInstance* a, const CInstance* b) {
      return a->roomSlot < b->roomSlot;
    });
    list.items.insert(at, inst);
    ++list.version;
    inst->listedWork |= bit;
  }
}

void InstanceLists::TidyWork(StepWorkKind kind) {
  const uint8_t bit = Bit(kind);
  WorkList& list = work_[kind];
  // Clears the listed bit of each removed instance, so a later NoteStepWork can list it again.
  std::erase_if(list.items, [kind, bit](CInstance* inst) {
    if (HasStepWork(*inst, kind)) return false;
    inst->listedWork &= static_cast<uint8_t>(~bit);
    return true;
  });
  ++list.version;
  if (kind == kAlarmWork) {
    // Recomputes the alarm marks from the surviving items, keeping the vector's size.
    alarmObjects_.assign(alarmObjects_.size(), 0);
    for (CInstance* inst : list.items) {
      if (inst->object_index >= 0 && static_cast<size_t>(inst->object_index) < alarmObjects_.size()) {
        alarmObjects_[static_cast<size_t>(inst->object_index)] = 1;
      }
    }
  }
}

void InstanceLists::RebuildWork() {
  for (WorkList& list : work_) {
    list.items.clear();
    ++list.version;
  }
  alarmObjects_.clear();
  for (CInstance* inst : deactivated_) {
    // Slot -1 makes ListWork reject deactivated instances.
    inst->roomSlot = -1;
    inst->listedWork = 0;
  }
  for (size_t i = 0; i < all_.size(); ++i) {
    // Slots are renumbered from positions, since sorting, removal or reactivation may have shifted
    // them.
    all_[i]->roomSlot = static_cast<int32_t>(i);
    all_[i]->listedWork = 0;
    ListWork(all_[i]);
  }
  // Records the counters so PrepareWork treats the lists as current.
  animationSprites_ = SpriteChanges();
  drawObjects_ = ObjectsGeneration();
}

void InstanceLists::PrepareWork(StepWorkKind kind) {
  // A sprite that changed its frames changes which instances animate; a change to
  // objects, which instances have draw events.
  if (kind == kAnimationWork && animationSprites_ != SpriteChanges()) RebuildWork();
  if (kind == kDrawWork && drawObjects_ != ObjectsGeneration()) RebuildWork();
#ifndef NDEBUG
  const uint8_t bit = Bit(kind);
  for (const CInstance* inst : all_) {
    if (!(inst->listedWork & bit) && HasStepWork(*inst, kind)) {
      std::fprintf(stderr, "instance %d has step work %d that no change listed\n", inst->id, static_cast<int>(kind));
      std::abort();
    }
  }
#endif
}

size_t InstanceLists::NextWorking(StepWorkKind kind, size_t slot, WorkCursor& cursor) {
  const WorkList& list = work_[kind];
  // A new version or a change of objects repositions the cursor by binary search on the slot.
  if (cursor.version != list.version || (kind == kDrawWork && drawObjects_ != ObjectsGeneration())) [[unlikely]] {
    PrepareWork(kind);
    cursor.version = list.version;
    cursor.at = list.PositionOf(slot);
  }
  // Walks only go forward.
  while (cursor.at < list.items.size() && static_cast<size_t>(list.items[cursor.at]->roomSlot) < slot) ++cursor.at;
  if (cursor.at >= list.items.size()) return all_.size();
  // The min keeps the answer within the active list's size.
  return std::min(static_cast<size_t>(list.items[cursor.at]->roomSlot), all_.size());
}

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
    // Each copy is owned here, and ids are copied unchanged.
    all_.push_back(owned_.emplace_back(copy(inst)).get());
  }
  for (const CInstance* inst : other.deactivated_) deactivated_.push_back(owned_.emplace_back(copy(inst)).get());
  // RebuildObjectLists also runs RebuildWork, which assigns every roomSlot.
  RebuildObjectLists();
  orderCheck_.Forget();
  return *this;
}

CInstance* InstanceLists::AddDeactivated(std::unique_ptr<CInstance> instance) {
  CInstance* inst = instance.get();
  owned_.push_back(std::move(instance));
  deactivated_.push_back(inst);
  orderCheck_.Forget();
  // A deactivated instance joins no object list and no work list.
  inst->roomSlot = -1;
  inst->listedWork = 0;
  return inst;
}

CInstance* InstanceLists::Add(std::unique_ptr<CInstance> instance) {
  CInstance* inst = instance.get();
  owned_.push_back(std::move(instance));
  all_.push_back(inst);
  orderCheck_.Forget();
  AddToObjectLists(inst);
  inst->roomSlot = static_cast<int32_t>(all_.size() - 1);
  inst->listedWork = 0;
  // The slot must be set first so that ListWork's check passes.
  ListWork(inst);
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
  // Example: object 5 with parent 2, whose parent is -1, puts the instance in the lists of 5 and
  // 2.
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
  // The lists are emptied, not removed, so references to them held by running walks stay valid.
  for (auto& list : byObject_) list.clear();
  for (auto& list : exact_) list.clear();
  for (CInstance* inst : all_) AddToObjectLists(inst);
  RebuildWork();
}

bool InstanceLists::AnyDestroyed(bool& ordered) const {
  // One walk over the active list answers both questions: whether any instance has gone
  // and whether the order is the one SortByDepth keeps (its own test, pair by pair).
  bool any = false;
  ordered = true;
  double previous = 0;
  for (size_t i = 0; i < all_.size(); ++i) {
    const CInstance* inst = all_[i];
    any = any || inst->destroyed;
    // Equal depths keep the order: 10, 10, 5 is ordered, while 5, 10 is not.
    if (i > 0 && inst->depth > previous) ordered = false;
    previous = inst->depth;
  }
  // Destroyed deactivated instances count too.
  return any || std::any_of(deactivated_.begin(), deactivated_.end(), [](CInstance* i) { return i->destroyed; });
}

bool InstanceLists::RemoveDestroyed() {
  // A room whose instances neither go nor change depth is not walked every step.
  if (orderCheck_.changes == OrderChanges()) {
#ifndef NDEBUG
    bool ordered = false;
    if (AnyDestroyed(ordered) || ordered != orderCheck_.ordered) {
      std::fprintf(stderr, "an instance was destroyed or changed depth without being counted\n");
      std::abort();
    }
#endif
    return orderCheck_.ordered;
  }
  bool ordered = false;
  if (!AnyDestroyed(ordered)) {
    // Remembers the count and the order found, so later calls can skip the walk.
    orderCheck_.changes = OrderChanges();
    orderCheck_.ordered = ordered;
    return ordered;
  }
  orderCheck_.Forget();
  auto gone = [](CInstance* inst) { return inst->destroyed; };
  // Pointer lists are erased before owned_, whose erasure frees the instances.
  std::erase_if(all_, gone);
  std::erase_if(deactivated_, gone);
  std::erase_if(owned_, [](const std::unique_ptr<CInstance>& inst) { return inst->destroyed; });
  // Hints are reset because positions shifted.
  firstHint_ = secondHint_ = 0;
  RebuildObjectLists();
  return false;
}

void InstanceLists::ApplyDeactivation() {
  const auto now = std::count_if(all_.begin(), all_.end(), [](CInstance* i) { return i->deactivated; });
  const auto back = std::count_if(deactivated_.begin(), deactivated_.end(), [](CInstance* i) { return !i->deactivated; });
  // Counting first avoids building new vectors when no flag changed.
  if (now == 0 && back == 0) return;
  std::vector<CInstance*> active, inactive;
  // Partitioning keeps the relative order within each list.
  for (CInstance* i : all_) (i->deactivated ? inactive : active).push_back(i);
  std::vector<CInstance*> stillInactive;
  for (CInstance* i : deactivated_) (i->deactivated ? stillInactive : active).push_back(i);
  // Reactivated instances join the end of the active list; newly deactivated ones the
  // end of the deactivated list.
  stillInactive.insert(stillInactive.end(), inactive.begin(), inactive.end());
  all_ = std::move(active);
  deactivated_ = std::move(stillInactive);
  orderCheck_.Forget();
  firstHint_ = secondHint_ = 0;
  RebuildObjectLists();
}

void InstanceLists::SortByDepth() {
  for (size_t i = 1; i < all_.size(); ++i) {
    // Sorts only after finding a pair out of order, such as depths 5 then 7; the stable sort keeps
    // room order among equal depths.
    if (all_[i]->depth > all_[i - 1]->depth) {
      std::stable_sort(all_.begin(), all_.end(), [](CInstance* a, CInstance* b) { return a->depth > b->depth; });
      orderCheck_.Forget();
      firstHint_ = secondHint_ = 0;
      // Sorting moves instances, so slots and work lists must be rebuilt.
      RebuildWork();
      return;
    }
  }
}

void InstanceLists::Clear() {
  orderCheck_.Forget();
  all_.clear();
  deactivated_.clear();
  byObject_.clear();
  exact_.clear();
  // owned_ is cleared after the pointer lists, and clearing it frees the instances.
  owned_.clear();
  firstHint_ = secondHint_ = 0;
  for (WorkList& list : work_) {
    list.items.clear();
    // Bumping the versions makes open cursors reposition.
    ++list.version;
  }
  alarmObjects_.clear();
}

const std::vector<CInstance*>& InstanceLists::OfObject(int32_t objectIndex) const {
  static const std::vector<CInstance*> none;
  if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= byObject_.size()) return none;
  return byObject_[static_cast<size_t>(objectIndex)];
}

CInstance* InstanceLists::FindById(int32_t id, bool forWriting) {
  auto usable = [&](size_t pos) {
    // A hint counts only if it is in range, the id matches, and the instance is not destroyed
    // (unless the lookup is for writing).
    return pos < all_.size() && all_[pos]->id == id && (forWriting || !all_[pos]->destroyed);
  };
  if (usable(firstHint_)) return all_[firstHint_];
  if (usable(secondHint_)) return all_[secondHint_];
  // The old first hint becomes the second; the scan runs from the end, and a match there becomes
  // the first hint.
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
  // Used whenever current is null.
  InstanceLists none;
};
}  // namespace

InstanceLists& RoomInstances() {
  RoomInstancesState& s = RuntimePart<RoomInstancesState>();
  return s.current ? *s.current : s.none;
}

void SetRoomInstances(InstanceLists* lists) {
  RuntimePart<RoomInstancesState>().current = lists;
  // Its instances may have changed while other lists were current.
  RoomInstances().RebuildWork();
}

}  // namespace hearth
