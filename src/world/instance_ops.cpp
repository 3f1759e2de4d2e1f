#include "world/instance_ops.h"

#include <cmath>
#include <memory>
#include <vector>

#include "code/error_report.h"
#include "code/function_registry.h"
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

constexpr int32_t kSelf = -1, kOther = -2, kAll = -3, kNoOne = -4;

int32_t Int(const RValue& v) { return static_cast<int32_t>(std::nearbyint(v.real)); }
bool Bool(const RValue& v) { return v.real >= 0.5; }

bool Live(const CInstance* i) { return i && !i->destroyed; }

// The active instances a target names, in list order, without destroyed ones.
std::vector<CInstance*> Targets(CInstance* self, CInstance* other, int32_t target) {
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
  inst->x = inst->xstart = inst->xprevious = x;
  inst->y = inst->ystart = inst->yprevious = y;
  SetInstanceObject(*inst, object);
  inst->UpdateBoundingBox();
  return RoomInstances().Add(std::move(inst));
}

CInstance* AddInstance(int32_t object, double x, double y) {
  return AddInstanceWithId(++Rooms().LastInstanceId, object, x, y);
}

int32_t CreateInstance(int32_t object, double x, double y) {
  if (!ObjectExists(object)) {
    ReportRunError("Creating instance for non-existing object: " + std::to_string(object), false);
    return kNoOne;
  }
  CInstance* inst = AddInstance(object, x, y);
  const int32_t id = inst->id;
  PerformInstanceEvent(inst, inst, ev_create, 0);
  return id;
}

void DestroyInstance(CInstance* inst) {
  if (!inst) return;
  PerformInstanceEvent(inst, inst, ev_destroy, 0);
  inst->destroyed = true;
}

void ChangeInstance(CInstance* inst, int32_t object, bool perform) {
  if (!inst) return;
  if (!ObjectExists(object)) {
    ReportRunError("Asking to change into non-existing object: " + std::to_string(object), false);
    return;
  }
  if (perform) PerformInstanceEvent(inst, inst, ev_destroy, 0);
  CInstance* changed = AddInstance(object, inst->x, inst->y);
  CopyInstanceState(*changed, *inst);
  SetInstanceObject(*changed, object);
  inst->destroyed = true;
  if (perform) PerformInstanceEvent(changed, changed, ev_create, 0);
}

int32_t CopyInstance(CInstance* source, bool perform) {
  if (!source) return kNoOne;
  CInstance* copy = AddInstance(source->object_index, source->x, source->y);
  const int32_t id = copy->id;
  CopyInstanceState(*copy, *source);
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

void FnInstanceCreate(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  r = RValue(CreateInstance(Int(a[2]), a[0].real, a[1].real));
}

void FnInstanceDestroy(CInstance* self, CInstance*, int, RValue*, RValue&) { DestroyInstance(self); }

void FnInstanceChange(CInstance* self, CInstance*, int, RValue* a, RValue&) {
  ChangeInstance(self, Int(a[0]), Bool(a[1]));
}

void FnInstanceCopy(CInstance* self, CInstance*, int, RValue* a, RValue& r) {
  r = RValue(CopyInstance(self, Bool(a[0])));
}

void FnInstanceSprite(CInstance* self, CInstance*, int, RValue* a, RValue&) {
  SetInstanceSpriteChecked(self, Int(a[0]));
}

void FnPositionDestroy(CInstance*, CInstance*, int, RValue* a, RValue&) {
  const auto& all = RoomInstances().All();
  const size_t count = all.size();
  for (size_t i = 0; i < count && i < all.size(); ++i) {
    CInstance* inst = all[i];
    if (Live(inst) && InstanceContainsPoint(*inst, a[0].real, a[1].real)) DestroyInstance(inst);
  }
}

void FnPositionChange(CInstance*, CInstance*, int, RValue* a, RValue&) {
  const auto& all = RoomInstances().All();
  const size_t count = all.size();
  for (size_t i = 0; i < count && i < all.size(); ++i) {
    CInstance* inst = all[i];
    if (Live(inst) && InstanceContainsPoint(*inst, a[0].real, a[1].real)) ChangeInstance(inst, Int(a[2]), Bool(a[3]));
  }
}

void FnInstanceFind(CInstance*, CInstance*, int, RValue* a, RValue& r) {
  const int32_t target = Int(a[0]);
  const int32_t n = Int(a[1]);
  r = RValue(kNoOne);
  if (target >= 100000) {
    if (n == 0) {
      for (CInstance* i : RoomInstances().All()) {
        if (i->id == target && Live(i)) {
          r = RValue(i->id);
          break;
        }
      }
    }
    return;
  }
  const auto& list = target == kAll ? RoomInstances().All() : RoomInstances().OfObject(target);
  int32_t seen = 0;
  for (CInstance* i : list) {
    if (!Live(i)) continue;
    if (seen++ == n) {
      r = RValue(i->id);
      return;
    }
  }
}

void FnInstanceExists(CInstance* self, CInstance* other, int, RValue* a, RValue& r) {
  r = RValue(Targets(self, other, Int(a[0])).empty() ? 0 : 1);
}

void FnInstanceNumber(CInstance* self, CInstance* other, int, RValue* a, RValue& r) {
  const int32_t target = Int(a[0]);
  const size_t n = Targets(self, other, target).size();
  r = RValue(static_cast<double>(target >= 100000 ? std::min<size_t>(n, 1) : n));
}

void NearestOrFurthest(CInstance* self, CInstance* other, RValue* a, RValue& r, bool nearest) {
  const int32_t target = Int(a[2]);
  r = RValue(kNoOne);
  if (target >= 100000) return;  // an id is not searched
  double best = nearest ? 1e10 : -1;
  for (CInstance* i : Targets(self, other, target)) {
    const double dx = i->x - a[0].real, dy = i->y - a[1].real;
    const double d = dx * dx + dy * dy;
    if (nearest ? d < best : d > best) {
      best = d;
      r = RValue(i->id);
    }
  }
}

void FnInstanceNearest(CInstance* self, CInstance* other, int, RValue* a, RValue& r) {
  NearestOrFurthest(self, other, a, r, true);
}

void FnInstanceFurthest(CInstance* self, CInstance* other, int, RValue* a, RValue& r) {
  NearestOrFurthest(self, other, a, r, false);
}

// Deactivation flags instances; ApplyDeactivation then moves them between the lists.
void Deactivate(const std::vector<CInstance*>& list, bool flag) {
  for (CInstance* i : list) i->deactivated = flag;
  RoomInstances().ApplyDeactivation();
}

void FnDeactivateAll(CInstance* self, CInstance*, int, RValue* a, RValue&) {
  for (CInstance* i : RoomInstances().All()) i->deactivated = true;
  if (Bool(a[0]) && self) self->deactivated = false;
  RoomInstances().ApplyDeactivation();
}

void FnDeactivateObject(CInstance* self, CInstance* other, int, RValue* a, RValue&) {
  const int32_t target = Int(a[0]);
  std::vector<CInstance*> chosen;
  if (target >= 100000) {
    for (CInstance* i : RoomInstances().All()) {
      if (i->id == target) chosen.push_back(i);
    }
  } else if (target == kSelf || target == kOther) {
    CInstance* who = target == kSelf ? self : other;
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
    return !(left <= i.bbox_right && left + width >= i.bbox_left && top <= i.bbox_bottom && top + height >= i.bbox_top);
  }
  return !(left <= i.x && i.x <= left + width && top <= i.y && i.y <= top + height);
}

void FnDeactivateRegion(CInstance* self, CInstance*, int, RValue* a, RValue&) {
  const bool inside = Bool(a[4]);
  for (CInstance* i : RoomInstances().All()) {
    if (Outside(*i, a[0].real, a[1].real, a[2].real, a[3].real) != inside) i->deactivated = true;
  }
  if (Bool(a[5]) && self) self->deactivated = false;
  RoomInstances().ApplyDeactivation();
}

void FnActivateAll(CInstance*, CInstance*, int, RValue*, RValue&) {
  Deactivate(RoomInstances().Deactivated(), false);
}

bool IsOrDescends(int32_t object, int32_t ancestor) { return object == ancestor || IsAncestor(object, ancestor); }

void FnActivateObject(CInstance* self, CInstance* other, int, RValue* a, RValue&) {
  const int32_t target = Int(a[0]);
  std::vector<CInstance*> chosen;
  for (CInstance* i : RoomInstances().Deactivated()) {
    const bool match = target == kAll || (target == kSelf && i == self) || (target == kOther && i == other) ||
                       (target >= 100000 && i->id == target) || (target >= 0 && target < 100000 &&
                                                                  IsOrDescends(i->object_index, target));
    if (match) chosen.push_back(i);
  }
  Deactivate(chosen, false);
}

void FnActivateRegion(CInstance*, CInstance*, int, RValue* a, RValue&) {
  const bool inside = Bool(a[4]);
  std::vector<CInstance*> chosen;
  for (CInstance* i : RoomInstances().Deactivated()) {
    if (Outside(*i, a[0].real, a[1].real, a[2].real, a[3].real) != inside) chosen.push_back(i);
  }
  Deactivate(chosen, false);
}

}  // namespace

void RegisterInstanceFunctions() {
  RegisterFunction("instance_find", &FnInstanceFind, 2);
  RegisterFunction("instance_exists", &FnInstanceExists, 1);
  RegisterFunction("instance_number", &FnInstanceNumber, 1);
  RegisterFunction("instance_nearest", &FnInstanceNearest, 3);
  RegisterFunction("instance_furthest", &FnInstanceFurthest, 3);
  RegisterFunction("instance_create", &FnInstanceCreate, 3);
  RegisterFunction("instance_copy", &FnInstanceCopy, 1);
  RegisterFunction("instance_change", &FnInstanceChange, 2);
  RegisterFunction("instance_destroy", &FnInstanceDestroy, 0);
  RegisterFunction("instance_sprite", &FnInstanceSprite, 1);
  RegisterFunction("position_destroy", &FnPositionDestroy, 2);
  RegisterFunction("position_change", &FnPositionChange, 4);
  RegisterFunction("instance_deactivate_all", &FnDeactivateAll, 1);
  RegisterFunction("instance_deactivate_object", &FnDeactivateObject, 1);
  RegisterFunction("instance_deactivate_region", &FnDeactivateRegion, 6);
  RegisterFunction("instance_activate_all", &FnActivateAll, 0);
  RegisterFunction("instance_activate_object", &FnActivateObject, 1);
  RegisterFunction("instance_activate_region", &FnActivateRegion, 5);
}

}  // namespace hearth
