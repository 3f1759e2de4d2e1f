/*
 * Creates, destroys, changes, copies, counts, searches and deactivates the current room's
 * instances, and registers the script builtins for them. Script targets are decoded in one place:
 * -1 self, -2 other, -3 all, ids from 100000 up name one instance, and 0 and above name an object.
 * Creation goes through AddInstance, which appends to RoomInstances() without running events; the
 * event-running wrappers add create or destroy events around it. Deactivation only sets each
 * instance's deactivated flag, and ApplyDeactivation then moves the flagged instances between the
 * active and deactivated lists in one pass.
 */
#include "world/instance_ops.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "code/builtin.h"
#include "code/error_report.h"
#include "resources/sprite_list.h"
#include "world/collision.h"
#include "world/event_dispatch.h"
#include "world/event_names.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object.h"
#include "world/room.h"

namespace hearth {

namespace {

// Targets below -4 match nothing in every lookup here, and kNoOne is also the result of a failed
// search.
constexpr int32_t kSelf = -1, kOther = -2, kAll = -3, kNoOne = -4;

// A null pointer counts as not live, so callers need no separate null check.
bool Live(const CInstance* i) { return i && !i->destroyed; }

// The active instances a target names, in list order, without destroyed ones.
std::vector<CInstance*> Targets(CInstance* self, CInstance* other, int32_t target) {
  // Negative targets other than self, other and all leave this empty.
  std::vector<CInstance*> out;
  InstanceLists& room = RoomInstances();
  auto addAll = [&](const std::vector<CInstance*>& list) {
    for (CInstance* i : list) {
      if (Live(i)) out.push_back(i);
    }
  };
  if (target == kSelf) {
    if (Live(self)) out.push_back(self);
  } else if (target == kOther) {
    if (Live(other)) out.push_back(other);
  } else if (target == kAll) {
    addAll(room.All());
  } else if (target >= 100000) {
    for (CInstance* i : room.All()) {
      if (i->id == target && Live(i)) {
        out.push_back(i);
        break;
      }
    }
  } else if (target >= 0) {
    addAll(room.OfObject(target));
  }
  return out;
}

}  // namespace

CInstance* AddInstanceWithId(int32_t id, int32_t object, double x, double y) {
  auto inst = std::make_unique<CInstance>(id, object);
  // Start and previous positions equal the spawn point, so the first step's motion starts from
  // there.
  inst->x = inst->xstart = inst->xprevious = x;
  inst->y = inst->ystart = inst->yprevious = y;
  SetInstanceObject(*inst, object);
  // The box is computed after SetInstanceObject, which sets the object's defaults first.
  inst->UpdateBoundingBox();
  return RoomInstances().Add(std::move(inst));
}

CInstance* AddInstance(int32_t object, double x, double y) {
  // Pre-increment: with LastInstanceId at 100005 the new instance gets 100006, and the counter
  // keeps that value.
  return AddInstanceWithId(++Rooms().LastInstanceId, object, x, y);
}

int32_t CreateInstance(int32_t object, double x, double y) {
  if (!ObjectExists(object)) {
    ReportRunError("Creating instance for non-existing object: " + std::to_string(object), false);
    return kNoOne;
  }
  CInstance* inst = AddInstance(object, x, y);
  // The id is read before the create event runs, so the returned value does not depend on what
  // that event does.
  const int32_t id = inst->id;
  PerformInstanceEvent(inst, inst, ev_create, 0);
  return id;
}

void DestroyInstance(CInstance* inst) {
  if (!inst) return;
  PerformInstanceEvent(inst, inst, ev_destroy, 0);
  MarkDestroyed(*inst);
}

void ChangeInstance(CInstance* inst, int32_t object, bool perform) {
  if (!inst) return;
  if (!ObjectExists(object)) {
    ReportRunError("Asking to change into non-existing object: " + std::to_string(object), false);
    return;
  }
  // Order matters: the old instance's destroy event runs first, then its state is copied, and only
  // then is it marked destroyed. The create event runs last, on the new instance.
  if (perform) PerformInstanceEvent(inst, inst, ev_destroy, 0);
  CInstance* changed = AddInstance(object, inst->x, inst->y);
  CopyInstanceState(*changed, *inst);
  // The object is set again because CopyInstanceState runs after AddInstance and overwrites what
  // AddInstance set.
  SetInstanceObject(*changed, object);
  MarkDestroyed(*inst);
  if (perform) PerformInstanceEvent(changed, changed, ev_create, 0);
}

int32_t CopyInstance(CInstance* source, bool perform) {
  if (!source) return kNoOne;
  CInstance* copy = AddInstance(source->object_index, source->x, source->y);
  const int32_t id = copy->id;
  CopyInstanceState(*copy, *source);
  // CopyInstanceState also brings over the source's id, so the fresh id is put back.
  copy->id = id;
  if (perform) PerformInstanceEvent(copy, copy, ev_create, 0);
  return id;
}

void SetInstanceSpriteChecked(CInstance* inst, int32_t sprite) {
  if (!SpriteExists(sprite)) {
    ReportRunError("Setting instance to non-existing sprite: " + std::to_string(sprite), false);
    return;
  }
  if (inst) inst->SetSpriteIndex(sprite);
}

bool InstanceContainsPoint(const CInstance& inst, double px, double py) {
  return InstanceMeetsPoint(inst, px, py, true);
}

namespace {

void PositionDestroy(double x, double y) {
  const auto& all = RoomInstances().All();
  const size_t count = all.size();
  // count is fixed before the loop, so instances that destroy events create are not visited. The
  // size check stops the loop if the list shrinks.
  for (size_t i = 0; i < count && i < all.size(); ++i) {
    CInstance* inst = all[i];
    if (Live(inst) && InstanceContainsPoint(*inst, x, y)) DestroyInstance(inst);
  }
}

void PositionChange(double x, double y, int32_t object, bool perform) {
  const auto& all = RoomInstances().All();
  const size_t count = all.size();
  // The fixed count keeps the instances that ChangeInstance appends from being examined again in
  // the same pass.
  for (size_t i = 0; i < count && i < all.size(); ++i) {
    CInstance* inst = all[i];
    if (Live(inst) && InstanceContainsPoint(*inst, x, y)) ChangeInstance(inst, object, perform);
  }
}

// The id of the n-th active instance the target names, or noone.
int32_t InstanceFind(int32_t target, int32_t n) {
  // An id names at most one instance, so only n == 0 can find it.
  if (target >= 100000) {
    if (n == 0) {
      for (CInstance* i : RoomInstances().All()) {
        if (i->id == target && Live(i)) return i->id;
      }
    }
    return kNoOne;
  }
  const auto& list = target == kAll ? RoomInstances().All() : RoomInstances().OfObject(target);
  int32_t seen = 0;
  for (CInstance* i : list) {
    if (!Live(i)) continue;
    // n is zero-based over live instances: with n = 2 the third live instance in list order is
    // returned.
    if (seen++ == n) return i->id;
  }
  return kNoOne;
}

double InstanceNumber(Self self, Other other, int32_t target) {
  const size_t n = Targets(self.instance, other.instance, target).size();
  // For an id target the count is at most one.
  return static_cast<double>(target >= 100000 ? std::min<size_t>(n, 1) : n);
}

template <bool kNearest>
int32_t NearestOrFurthest(Self self, Other other, double x, double y, int32_t target) {
  int32_t found = kNoOne;
  if (target >= 100000) return found;  // an id is not searched
  // Squared distances are compared, so no square root is needed. For nearest, a squared distance
  // of 1e10 or more (100000 units) never beats the start value. For furthest, -1 lets even a
  // distance of 0 win. Ties keep the earlier instance.
  double best = kNearest ? 1e10 : -1;
  for (CInstance* i : Targets(self.instance, other.instance, target)) {
    const double dx = i->x - x, dy = i->y - y;
    const double d = dx * dx + dy * dy;
    if (kNearest ? d < best : d > best) {
      best = d;
      found = i->id;
    }
  }
  return found;
}

// Deactivation flags instances; ApplyDeactivation then moves them between the lists.
void Deactivate(const std::vector<CInstance*>& list, bool flag) {
  for (CInstance* i : list) i->deactivated = flag;
  RoomInstances().ApplyDeactivation();
}

void DeactivateAll(Self self, bool notme) {
  for (CInstance* i : RoomInstances().All()) i->deactivated = true;
  // Self is cleared before ApplyDeactivation, so it never leaves the active list.
  if (notme && self.instance) self.instance->deactivated = false;
  RoomInstances().ApplyDeactivation();
}

void DeactivateObject(Self self, Other other, int32_t target) {
  std::vector<CInstance*> chosen;
  if (target >= 100000) {
    for (CInstance* i : RoomInstances().All()) {
      if (i->id == target) chosen.push_back(i);
    }
  } else if (target == kSelf || target == kOther) {
    CInstance* who = target == kSelf ? self.instance : other.instance;
    for (CInstance* i : RoomInstances().All()) {
      if (i == who) chosen.push_back(i);
    }
  } else {
    chosen = target == kAll ? RoomInstances().All() : RoomInstances().OfObject(target);
  }
  Deactivate(chosen, true);
}

// Outside the region: by the bounding box with a sprite or mask, else by position.
bool Outside(const CInstance& i, double left, double top, double width, double height) {
  if (SpriteExists(i.CollisionSprite())) {
    const InstanceBox& b = i.Box();
    // The box test includes its edges. With a region from 0 to 100, a box whose left edge is 100
    // still counts as inside.
    return !(left <= b.right && left + width >= b.left && top <= b.bottom && top + height >= b.top);
  }
  return !(left <= i.x && i.x <= left + width && top <= i.y && i.y <= top + height);
}

void DeactivateRegion(Self self, double left, double top, double width, double height, bool inside, bool notme) {
  for (CInstance* i : RoomInstances().All()) {
    // With inside true, instances inside the region are deactivated: Outside is false, which
    // differs from true. With inside false, the outside ones are deactivated.
    if (Outside(*i, left, top, width, height) != inside) i->deactivated = true;
  }
  if (notme && self.instance) self.instance->deactivated = false;
  RoomInstances().ApplyDeactivation();
}

bool IsOrDescends(int32_t object, int32_t ancestor) { return object == ancestor || IsAncestor(object, ancestor); }

void ActivateObject(Self self, Other other, int32_t target) {
  std::vector<CInstance*> chosen;
  for (CInstance* i : RoomInstances().Deactivated()) {
    // Only the deactivated list is searched. An object target also matches instances of descendant
    // objects, and kNoOne matches nothing.
    const bool match = target == kAll || (target == kSelf && i == self.instance) ||
                       (target == kOther && i == other.instance) || (target >= 100000 && i->id == target) ||
                       (target >= 0 && target < 100000 && IsOrDescends(i->object_index, target));
    if (match) chosen.push_back(i);
  }
  Deactivate(chosen, false);
}

void ActivateRegion(double left, double top, double width, double height, bool inside) {
  std::vector<CInstance*> chosen;
  for (CInstance* i : RoomInstances().Deactivated()) {
    // Same inside rule as DeactivateRegion: with inside true, the instances within the region are
    // reactivated.
    if (Outside(*i, left, top, width, height) != inside) chosen.push_back(i);
  }
  Deactivate(chosen, false);
}

}  // namespace

void RegisterInstanceFunctions() {
  RegisterFunctions("instances", {
      Builtin<&InstanceFind>("instance_find"),
      Builtin("instance_exists",
              [](Self self, Other other, int32_t target) {
                // The result is true when at least one live instance matches the target.
                return !Targets(self.instance, other.instance, target).empty();
              }),
      Builtin<&InstanceNumber>("instance_number"),
      Builtin<&NearestOrFurthest<true>>("instance_nearest"),
      Builtin<&NearestOrFurthest<false>>("instance_furthest"),
      Builtin("instance_create", [](double x, double y, int32_t object) { return CreateInstance(object, x, y); }),
      Builtin("instance_copy", [](Self self, bool perform) { return CopyInstance(self.instance, perform); }),
      Builtin("instance_change",
              [](Self self, int32_t object, bool perform) { ChangeInstance(self.instance, object, perform); }),
      Builtin("instance_destroy", [](Self self) { DestroyInstance(self.instance); }),
      Builtin("instance_sprite", [](Self self, int32_t sprite) { SetInstanceSpriteChecked(self.instance, sprite); }),
      Builtin<&PositionDestroy>("position_destroy"),
      Builtin<&PositionChange>("position_change"),
      Builtin<&DeactivateAll>("instance_deactivate_all"),
      Builtin<&DeactivateObject>("instance_deactivate_object"),
      Builtin<&DeactivateRegion>("instance_deactivate_region"),
      Builtin("instance_activate_all", [] { Deactivate(RoomInstances().Deactivated(), false); }),
      Builtin<&ActivateObject>("instance_activate_object"),
      Builtin<&ActivateRegion>("instance_activate_region"),
  });
}

}  // namespace hearth
