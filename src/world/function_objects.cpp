/*
 * Registers the built-in functions that let running game code read and change object definitions.
 * Getters go through ObjectValue, which gives a field as a double or -1 for a missing object.
 * Plain setters go through SetObject, which skips a missing object without a report. Each
 * successful parent or event change ends in EventsChanged, which rebuilds the event lists and then
 * calls ObjectsChanged. Deleting a missing object, setting an unknown parent or creating a cycle
 * is reported as a run error.
 */
#include "world/function_objects.h"

#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "world/action_list.h"
#include "world/event_lists.h"
#include "world/object.h"

namespace hearth {

namespace {

// A getter of an object that does not exist gives -1.
template <class Get>
double ObjectValue(int32_t index, Get get) {
  const CObject* object = GetObject(index);
  // Booleans become 1 or 0. A parentless object stores -1 as its parent, so object_get_parent
  // gives -1 both for it and for a missing object.
  return object ? static_cast<double>(get(*object)) : -1.0;
}

// A setter of an object that does not exist does nothing.
template <class Set>
void SetObject(int32_t index, Set set) {
  if (CObject* object = GetObject(index)) set(*object);
}

// What running games derive from the objects follows every change of events or parents.
void EventsChanged() {
  BuildEventLists();
  ObjectsChanged();
}

double IsAncestorOf(int32_t index, int32_t candidate) {
  // A missing first object gives -1. An object asked about itself gives 0 without IsAncestor being
  // consulted.
  if (!ObjectExists(index)) return -1;
  return candidate != index && IsAncestor(index, candidate) ? 1 : 0;
}

void SetParent(int32_t index, int32_t parent) {
  CObject* object = GetObject(index);
  if (!object) return;
  // Any negative parent means none and is stored as -1, so -5 becomes -1. This case skips the
  // existence and cycle checks below.
  if (parent < 0) {
    parent = -1;
  } else if (!ObjectExists(parent)) {
    ReportRunError("Setting a non-existing parent.", false);
    return;
  } else if (parent == index || IsAncestor(parent, index)) {
    ReportRunError("Creating a cycle in the parent relation.", false);
    return;
  }
  object->parent = parent;
  EventsChanged();
}

bool Delete(int32_t index) {
  if (!DeleteObject(index)) {
    ReportRunError("Trying to delete non-existing object.", false);
    return false;
  }
  return true;
}

void EventClear(int32_t index, int32_t type, int32_t number) {
  // The rebuild runs only when ClearEvent reports a change.
  if (ClearEvent(index, type, number)) EventsChanged();
}

void EventAdd(int32_t index, int32_t type, int32_t number, const RString& code) {
  CEvent* event = GetOrCreateEvent(index, type, number);
  // When no event is given back, the call returns silently, with no report and no rebuild.
  if (!event) return;
  PrepareAction(AddCodeAction(*event, code.str()));
  EventsChanged();
}

}  // namespace

void RegisterObjectResourceFunctions() {
  // object_name and object_get_name share one body.
  RegisterFunctions("object resources", {
      Builtin("object_name", [](int32_t index) { return ObjectName(index); }),
      Builtin("object_exists", [](int32_t index) { return ObjectExists(index); }),
      Builtin("object_get_name", [](int32_t index) { return ObjectName(index); }),
      Builtin("object_get_sprite", [](int32_t i) { return ObjectValue(i, [](const CObject& o) { return o.sprite; }); }),
      Builtin("object_get_solid", [](int32_t i) { return ObjectValue(i, [](const CObject& o) { return o.solid; }); }),
      Builtin("object_get_visible",
              [](int32_t i) { return ObjectValue(i, [](const CObject& o) { return o.visible; }); }),
      Builtin("object_get_depth", [](int32_t i) { return ObjectValue(i, [](const CObject& o) { return o.depth; }); }),
      Builtin("object_get_persistent",
              [](int32_t i) { return ObjectValue(i, [](const CObject& o) { return o.persistent; }); }),
      Builtin("object_get_mask", [](int32_t i) { return ObjectValue(i, [](const CObject& o) { return o.mask; }); }),
      Builtin("object_get_parent", [](int32_t i) { return ObjectValue(i, [](const CObject& o) { return o.parent; }); }),
      Builtin<&IsAncestorOf>("object_is_ancestor"),
      Builtin("object_set_sprite",
              [](int32_t i, int32_t value) { SetObject(i, [&](CObject& o) { o.sprite = value; }); }),
      Builtin("object_set_depth", [](int32_t i, int32_t value) { SetObject(i, [&](CObject& o) { o.depth = value; }); }),
      Builtin("object_set_mask", [](int32_t i, int32_t value) { SetObject(i, [&](CObject& o) { o.mask = value; }); }),
      Builtin("object_set_solid", [](int32_t i, bool flag) { SetObject(i, [&](CObject& o) { o.solid = flag; }); }),
      Builtin("object_set_visible",
              [](int32_t i, bool flag) { SetObject(i, [&](CObject& o) { o.visible = flag; }); }),
      Builtin("object_set_persistent",
              [](int32_t i, bool flag) { SetObject(i, [&](CObject& o) { o.persistent = flag; }); }),
      Builtin<&SetParent>("object_set_parent"),
      Builtin("object_add", [] { return AddObject(); }),
      Builtin<&Delete>("object_delete"),
      Builtin<&EventClear>("object_event_clear"),
      Builtin<&EventAdd>("object_event_add"),
  });
}

}  // namespace hearth
