/*
 * Supplies the language runtime with a table of function pointers for reaching instances. Each
 * entry forwards either to an instance's fields or to the current room's InstanceLists, found
 * fresh on every call through RoomInstances.
 */
#include "world/instance_access_table.h"

#include <memory>

#include "world/instance.h"
#include "world/instance_lists.h"

namespace hearth {

namespace {

CVariableList& Variables(CInstance* instance) { return instance->localVariables; }
bool Live(const CInstance* instance) { return !instance->destroyed; }
int32_t Id(const CInstance* instance) { return instance->id; }
const std::vector<CInstance*>& All() { return RoomInstances().All(); }
const std::vector<CInstance*>& OfObject(int32_t object) { return RoomInstances().OfObject(object); }
CInstance* FindById(int32_t id, bool forWriting) { return RoomInstances().FindById(id, forWriting); }

CInstance* Detached() {
  static std::unique_ptr<CInstance> instance;
  // Each call destroys the instance returned by the previous call and returns a new one with id 0
  // and object 0, which is in no room list.
  instance = std::make_unique<CInstance>(0, 0);
  return instance.get();
}

}  // namespace

InstanceAccess WorldInstanceAccess() {
  return {&Variables, &Live, &Id, &All, &OfObject, &FindById, &Detached};
}

double InstanceImageIndex(CInstance* instance) { return instance->image_index; }

}  // namespace hearth
