/*
 * Holds the running game's objects, with their event lists by type and number and the action
 * records inside each event. Records are read from a stream after a version check and fail with
 * false or null on a bad version or an out-of-range count. Changes bump a generation counter
 * through ObjectsChanged. Removed objects, lists and actions go to keep-alive or retirement
 * helpers instead of being freed at once. Event lookups follow the parent chain, bounded by the
 * object count so that a parent loop cannot spin forever.
 */
#include "world/object.h"

#include "base/game_runtime.h"
#include "code/constants.h"
#include "code/event_context.h"
#include "code/function_registry.h"
#include "base/messages.h"
#include "base/sections.h"
#include "world/event_names.h"
#include "world/instance_lists.h"
#include "world/retired_code.h"

namespace hearth {

namespace {

inline constexpr int32_t kCollisionEventType = 4;
inline constexpr int32_t kMaxEventNumber = 100000;

// The parent of an object when it names an existing object, else -1.
int32_t ValidParent(int32_t object) {
  const CObject* o = GetObject(object);
  // A parent that names no existing object, including one deleted since, ends the chain as -1.
  return o && ObjectExists(o->parent) ? o->parent : -1;
}

// Walks the object and its ancestors for a non-empty event.
FoundEvent FindInChain(int32_t object, int32_t type, int32_t number) {
  // A parent loop cannot be made through the records' own checks, so bound the walk
  // by the number of objects.
  int32_t steps = ObjectCount() + 1;
  // steps bounds the walk: with 5 objects, at most 6 links are followed.
  for (int32_t o = object; o >= 0 && steps-- > 0; o = ValidParent(o)) {
    // GetEvent gives null for an event with no actions, so an ancestor's event serves an object
    // whose own event of that number is empty.
    if (CEvent* e = GetEvent(o, type, number)) return {e, o};
  }
  return {};
}

int32_t ResolveWithRegistry(std::string_view name) {
  int32_t index = -1;
  // FindFunction reports the index through its out parameter; a failed lookup gives -1.
  return FindFunction(name, index) ? index : -1;
}

}  // namespace

int FindObjectByName(std::string_view name) { return Objects().Find(name); }

int32_t ObjectParent(int32_t object) { return ValidParent(object); }

std::string ObjectNameForErrors(int32_t index) { return ObjectName(index); }

// An action record that runs the given text as code, with its only argument holding that text;
// fields not set here keep CAction's defaults.
CAction StandardCodeAction(const std::string& text) {
  CAction a;
  a.libraryId = 1;
  a.actionId = 603;
  a.kind = ActionCode;
  a.canApplyTo = true;
  a.execType = ExecCode;
  a.argumentCount = 1;
  a.argumentKindCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTextCount = 1;
  a.argumentTexts[0] = text;
  a.appliesTo = -1;
  return a;
}

bool ReadActionRecord(CStream& s, CAction& a) {
  // Any other version fails at once, before a field is read.
  if (s.ReadInteger() != kActionRecordVersion) return false;
  a.libraryId = s.ReadInteger();
  a.actionId = s.ReadInteger();
  a.kind = s.ReadInteger();
  a.mayBeRelative = s.ReadBoolean();
  a.isQuestion = s.ReadBoolean();
  a.canApplyTo = s.ReadBoolean();
  a.execType = s.ReadInteger();
  a.functionName = s.ReadString();
  // The function is resolved by name at load time; an empty name leaves -1 without a lookup.
  a.functionRef = a.functionName.empty() ? -1 : ResolveWithRegistry(a.functionName);
  // An action that executes a function whose name is not registered is reported, but the record is
  // still read to the end and the load continues.
  if (a.execType == ExecFunction && a.functionRef < 0) ShowMessage("Failed to locate action function " + a.functionName);
  a.codeText = s.ReadString();
  a.argumentCount = s.ReadInteger();
  a.argumentKindCount = s.ReadInteger();
  // A kind count outside 0 to kMaxActionArguments fails the record before any kind is read; the
  // text count below is checked the same way.
  if (a.argumentKindCount < 0 || a.argumentKindCount > kMaxActionArguments) return false;
  for (int32_t i = 0; i < a.argumentKindCount; ++i) a.argumentKinds[i] = s.ReadInteger();
  a.appliesTo = s.ReadInteger();
  a.relative = s.ReadBoolean();
  a.argumentTextCount = s.ReadInteger();
  if (a.argumentTextCount < 0 || a.argumentTextCount > kMaxActionArguments) return false;
  for (int32_t i = 0; i < a.argumentTextCount; ++i) a.argumentTexts[i] = s.ReadString();
  a.negate = s.ReadBoolean();
  return true;
}

void WriteActionRecord(CStream& s, const CAction& a) {
  // The writes follow ReadActionRecord field for field, except functionRef, which is not stored
  // and is resolved again when read.
  s.WriteInteger(kActionRecordVersion);
  s.WriteInteger(a.libraryId);
  s.WriteInteger(a.actionId);
  s.WriteInteger(a.kind);
  s.WriteBoolean(a.mayBeRelative);
  s.WriteBoolean(a.isQuestion);
  s.WriteBoolean(a.canApplyTo);
  s.WriteInteger(a.execType);
  s.WriteString(a.functionName);
  s.WriteString(a.codeText);
  s.WriteInteger(a.argumentCount);
  s.WriteInteger(a.argumentKindCount);
  for (int32_t i = 0; i < a.argumentKindCount; ++i) s.WriteInteger(a.argumentKinds[i]);
  s.WriteInteger(a.appliesTo);
  s.WriteBoolean(a.relative);
  s.WriteInteger(a.argumentTextCount);
  for (int32_t i = 0; i < a.argumentTextCount; ++i) s.WriteString(a.argumentTexts[i]);
  s.WriteBoolean(a.negate);
}

bool ReadEventRecord(CStream& s, CEvent& event) {
  if (s.ReadInteger() != kEventRecordVersion) return false;
  const int32_t count = s.ReadInteger();
  // The old actions are dropped first; when an action fails to read, the actions read before it
  // stay in the event.
  event.actions.clear();
  for (int32_t i = 0; i < count; ++i) {
    CAction action;
    if (!ReadActionRecord(s, action)) return false;
    event.actions.push_back(std::move(action));
  }
  return true;
}

void WriteEventRecord(CStream& s, const CEvent& event) {
  s.WriteInteger(kEventRecordVersion);
  s.WriteInteger(event.Count());
  for (const CAction& a : event.actions) WriteActionRecord(s, a);
}

std::unique_ptr<CObject> ReadObjectRecord(CStream& s) {
  const int32_t version = s.ReadInteger();
  // Both versions are read; the older one has no stored last type and always ends at type 8.
  if (version != kObjectRecordVersion && version != kObjectRecordVersionWithTypes) return nullptr;
  auto object = std::make_unique<CObject>();
  CObject& o = *object;
  o.sprite = s.ReadInteger();
  o.solid = s.ReadBoolean();
  o.visible = s.ReadBoolean();
  o.depth = s.ReadInteger();
  o.persistent = s.ReadBoolean();
  o.parent = s.ReadInteger();
  o.mask = s.ReadInteger();
  const int32_t lastType = version == kObjectRecordVersion ? 8 : s.ReadInteger();
  for (int32_t type = 0; type <= lastType; ++type) {
    for (;;) {
      const int32_t number = s.ReadInteger();
      // A negative number ends the events of this type.
      if (number < 0) break;
      // Event numbers are key codes, alarm numbers or object indices, all far below
      // this; a larger one is a damaged record, not a reason to allocate gigabytes.
      if (number >= kMaxEventNumber) return nullptr;
      // Events of types this runner does not know are read and dropped.
      CEvent scratch;
      // Types at or past kEventTypeCount are read into a scratch event that is then dropped, which
      // keeps the stream in step.
      CEvent* event = type < kEventTypeCount ? nullptr : &scratch;
      if (!event) {
        auto& list = o.events[type];
        // The list grows to hold the number, and the gaps become empty events.
        if (static_cast<size_t>(number) >= list.size()) list.resize(static_cast<size_t>(number) + 1);
        event = &list[number];
      }
      if (!ReadEventRecord(s, *event)) return nullptr;
    }
  }
  return object;
}

void WriteObjectRecord(CStream& s, const CObject& o) {
  // Always written in the newer version, with the last type stored as kEventTypeCount - 1.
  s.WriteInteger(kObjectRecordVersionWithTypes);
  s.WriteInteger(o.sprite);
  s.WriteBoolean(o.solid);
  s.WriteBoolean(o.visible);
  s.WriteInteger(o.depth);
  s.WriteBoolean(o.persistent);
  s.WriteInteger(o.parent);
  s.WriteInteger(o.mask);
  s.WriteInteger(kEventTypeCount - 1);
  for (int type = 0; type < kEventTypeCount; ++type) {
    const auto& list = o.events[type];
    for (size_t number = 0; number < list.size(); ++number) {
      if (list[number].Count() == 0) continue;  // an empty event is no event
      s.WriteInteger(static_cast<int32_t>(number));
      WriteEventRecord(s, list[number]);
    }
    // -1 ends each type's list, even an empty one, because the reader loops over every type up to
    // the stored last one.
    s.WriteInteger(-1);
  }
}

ResourceList<CObject>& Objects() {
  return RuntimePart<ResourceList<CObject>>();
}

bool ReadObjectsSection(CStream& s) {
  // The change is marked before reading, so it counts whether or not the read succeeds.
  ObjectsChanged();
  return ReadResourceList(s, kObjectsSectionVersion, Objects(), &ReadObjectRecord);
}

void WriteObjectsSection(CStream& s, const ResourceList<CObject>& objects) {
  WriteResourceList(s, kObjectsSectionVersion, objects, &WriteObjectRecord);
}

bool ObjectExists(int32_t index) { return Objects().Exists(index); }
CObject* GetObject(int32_t index) { return Objects().Get(index); }
const std::string& ObjectName(int32_t index) { return Objects().Name(index); }
int32_t FindObject(std::string_view name) { return Objects().Find(name); }
int32_t ObjectCount() { return Objects().Count(); }

int32_t AddObject() {
  // The placeholder name uses the current count: a table of 12 objects names the new one
  // __newobject12.
  const int32_t index = Objects().Count();
  const int32_t added = Objects().Add("__newobject" + std::to_string(index), std::make_unique<CObject>());
  ObjectsChanged();
  return added;
}

bool DeleteObject(int32_t index) {
  if (!ObjectExists(index)) return false;
  // One of its events may be running the code that deletes it.
  auto& slot = Objects().SlotAt(index);
  // The object moves into a shared pointer handed to KeepUntilIdle, so it outlives the running
  // event; the emptied slot then makes ObjectExists false for this index.
  KeepUntilIdle(std::shared_ptr<CObject>(std::move(slot.item)));
  slot = {};
  ObjectsChanged();
  return true;
}

void ObjectsChanged() { ++objects_generation::value; }

bool IsAncestor(int32_t object, int32_t candidate) {
  int32_t steps = ObjectCount() + 1;
  // The walk starts at the parent, so an object is never its own ancestor.
  for (int32_t p = ValidParent(object); p >= 0 && steps-- > 0; p = ValidParent(p)) {
    if (p == candidate) return true;
  }
  return false;
}

CEvent* GetEvent(int32_t object, int32_t type, int32_t number) {
  CObject* o = GetObject(object);
  if (!o || type < 0 || type >= kEventTypeCount || number < 0) return nullptr;
  auto& list = o->events[type];
  // An event with no actions counts as missing.
  if (static_cast<size_t>(number) >= list.size() || list[number].Count() == 0) return nullptr;
  return &list[number];
}

CEvent* GetOrCreateEvent(int32_t object, int32_t type, int32_t number) {
  CObject* o = GetObject(object);
  // Numbers at or above kMaxEventNumber are refused, the same bound the reader applies.
  if (!o || type < 0 || type >= kEventTypeCount || number < 0 || number >= kMaxEventNumber) return nullptr;
  ObjectsChanged();
  auto& list = o->events[type];
  if (static_cast<size_t>(number) >= list.size()) {
    // An event of this list may be running: it keeps its place in the retired list,
    // and the live list is a grown copy.
    std::vector<CEvent> grown;
    grown.reserve(static_cast<size_t>(number) + 1);
    // The grown copy is built before the old list is retired, so events in the old list keep their
    // addresses for code still running in them.
    grown = list;
    grown.resize(static_cast<size_t>(number) + 1);
    RetireValue(std::move(list));
    list = std::move(grown);
  }
  return &list[number];
}

bool ClearEvent(int32_t object, int32_t type, int32_t number) {
  CEvent* event = GetEvent(object, type, number);
  if (!event) return false;
  // The actions are retired instead of destroyed; the event stays in its list with none, so
  // GetEvent treats it as missing from then on.
  RetireValue(std::move(event->actions));
  event->actions = {};
  return true;
}

FoundEvent FindEvent(int32_t object, int32_t type, int32_t number) {
  if (FoundEvent found = FindInChain(object, type, number); found.event) return found;
  // A collision event with an ancestor of the other object serves its descendants.
  if (type == kCollisionEventType && ObjectExists(number)) {
    int32_t steps = ObjectCount() + 1;
    for (int32_t a = ValidParent(number); a >= 0 && steps-- > 0; a = ValidParent(a)) {
      if (FoundEvent found = FindInChain(object, type, a); found.event) return found;
    }
  }
  return {};
}

bool HasEventOfType(int32_t object, int32_t type) {
  if (type < 0 || type >= kEventTypeCount) return false;
  int32_t steps = ObjectCount() + 1;
  // An object that does not exist gives false without a walk; a non-empty event of the type on the
  // object or any ancestor gives true.
  for (int32_t o = ObjectExists(object) ? object : -1; o >= 0 && steps-- > 0; o = ValidParent(o)) {
    for (const CEvent& e : GetObject(o)->events[type]) {
      if (e.Count() > 0) return true;
    }
  }
  return false;
}

}  // namespace hearth
