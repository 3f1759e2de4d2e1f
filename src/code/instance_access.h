#pragma once
// What the language reaches of the game world's instances. The language sits below the
// world, so it knows an instance only by pointer; the world fills this table when the
// runner is assembled, and the start-up check refuses to run while an entry is empty.

#include <cstdint>
#include <vector>

namespace hearth {

class CInstance;
class CVariableList;

struct InstanceAccess {
  // The instance's own variables (ids from 100000).
  CVariableList& (*variables)(CInstance* instance) = nullptr;
  // False once the instance is destroyed; it stays listed until the end of the step.
  bool (*live)(const CInstance* instance) = nullptr;
  int32_t (*id)(const CInstance* instance) = nullptr;
  // The current room's active instances in room order, and those of an object and of
  // its descendants.
  const std::vector<CInstance*>& (*all)() = nullptr;
  const std::vector<CInstance*>& (*ofObject)(int32_t object) = nullptr;
  // The active instance with this id, or nullptr.
  CInstance* (*findById)(int32_t id, bool forWriting) = nullptr;
  // A fresh instance that belongs to no room (constants are evaluated for it); it
  // stays valid until the next call.
  CInstance* (*detached)() = nullptr;
};

namespace detail {
extern InstanceAccess instanceAccess;
}  // namespace detail
// Inline: running code asks for it on every execution and instance variable access.
inline InstanceAccess& Instances() { return detail::instanceAccess; }

}  // namespace hearth
