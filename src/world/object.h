#pragma once
// Objects: the templates of the game world, with their instance defaults, parent and
// per-event action lists; the object table and the objects section.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "code/rvalue.h"
#include "base/resource_list.h"
#include "base/stream.h"

namespace hearth {

class CCode;

inline constexpr int32_t kObjectRecordVersion = 400;
inline constexpr int32_t kObjectRecordVersionWithTypes = 430;
inline constexpr int32_t kEventRecordVersion = 400;
inline constexpr int32_t kActionRecordVersion = 440;
inline constexpr int kEventTypeCount = 11;
inline constexpr int kMaxActionArguments = 8;

enum ActionKind : int32_t {
  ActionNormal = 0,
  ActionBeginBlock = 1,
  ActionEndBlock = 2,
  ActionElse = 3,
  ActionExit = 4,
  ActionRepeat = 5,
  ActionVariable = 6,
  ActionCode = 7,
};

enum ExecType : int32_t { ExecNone = 0, ExecFunction = 1, ExecCode = 2 };

inline constexpr int32_t ArgConstant = -1;

struct CAction {
  int32_t libraryId = 0;
  int32_t actionId = 0;
  int32_t kind = ActionNormal;
  bool mayBeRelative = false;
  bool isQuestion = false;
  bool canApplyTo = false;
  int32_t execType = ExecNone;
  std::string functionName;  // as stored; kept so that the action can be written back
  int32_t functionRef = -1;
  std::string codeText;
  std::shared_ptr<CCode> code;
  int32_t argumentCount = 0;
  int32_t argumentKindCount = 0;  // how many kinds the record stored
  std::array<int32_t, kMaxActionArguments> argumentKinds{};
  int32_t appliesTo = -1;
  bool relative = false;
  int32_t argumentTextCount = 0;  // how many texts the record stored
  std::array<std::string, kMaxActionArguments> argumentTexts;
  std::array<RValue, kMaxActionArguments> argumentValues;
  std::array<std::shared_ptr<CCode>, kMaxActionArguments> argumentCodes;
  bool negate = false;
};

struct CEvent {
  std::vector<CAction> actions;
  int Count() const { return static_cast<int>(actions.size()); }
};

struct CObject {
  int32_t sprite = -1;
  bool solid = false;
  bool visible = true;
  int32_t depth = 0;
  bool persistent = false;
  int32_t parent = -1;
  int32_t mask = -1;
  // Per event type, indexed by event number; holes are empty events.
  std::array<std::vector<CEvent>, kEventTypeCount> events;
};

// The code action game files carry for a piece of code (library 1, action 603, one
// text argument); the game builder writes it and tests build objects with it.
CAction StandardCodeAction(const std::string& text);

// The object's parent when it names an existing object, else -1.
int32_t ObjectParent(int32_t object);
// Index of the object with exactly this name, or -1; the name an error heading shows.
int FindObjectByName(std::string_view name);
std::string ObjectNameForErrors(int32_t index);

std::unique_ptr<CObject> ReadObjectRecord(CStream& s);
void WriteObjectRecord(CStream& s, const CObject& object);
bool ReadEventRecord(CStream& s, CEvent& event);
void WriteEventRecord(CStream& s, const CEvent& event);
bool ReadActionRecord(CStream& s, CAction& action);
void WriteActionRecord(CStream& s, const CAction& action);

ResourceList<CObject>& Objects();
bool ReadObjectsSection(CStream& s);
void WriteObjectsSection(CStream& s, const ResourceList<CObject>& objects);

// Object table operations.
bool ObjectExists(int32_t index);
CObject* GetObject(int32_t index);
const std::string& ObjectName(int32_t index);
int32_t FindObject(std::string_view name);
int32_t AddObject();  // "__newobject" + index
bool DeleteObject(int32_t index);
int32_t ObjectCount();
// True when candidate is the parent, the parent's parent and so on.
bool IsAncestor(int32_t object, int32_t candidate);

// Called whenever an object's events or parent or the object list change; the
// generation tells holders of anything derived from the objects that it is stale.
void ObjectsChanged();
namespace objects_generation {
inline std::uint64_t value = 0;
}
inline std::uint64_t ObjectsGeneration() { return objects_generation::value; }

// Events.
CEvent* GetEvent(int32_t object, int32_t type, int32_t number);  // none when it has no actions
// Creates empty events for every missing number up to it; none for a number of
// 100000 or more (no event numbers reach that far).
CEvent* GetOrCreateEvent(int32_t object, int32_t type, int32_t number);
// Frees the event's actions (once nothing runs them); false when it had none.
bool ClearEvent(int32_t object, int32_t type, int32_t number);
struct FoundEvent {
  CEvent* event = nullptr;
  int32_t owner = -1;
};
FoundEvent FindEvent(int32_t object, int32_t type, int32_t number);
bool HasEventOfType(int32_t object, int32_t type);

// Whatever remembers how events resolve (parents included) checks the generation and
// resolves again after a change: every change to objects, their parents or their
// events calls ObjectsChanged.

}  // namespace hearth
