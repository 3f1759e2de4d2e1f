#pragma once
// CInstance: one live copy of an object in the current room.

#include <cstdint>

#include "code/variable_list.h"

namespace hearth {

class CInstance {
 public:
  CInstance(int32_t id, int32_t objectIndex) : id(id), object_index(objectIndex) {}

  int32_t id;
  int32_t object_index;
  // Skipped by everything that looks for instances; removed from the room later.
  bool destroyed = false;
  CVariableList localVariables;
};

}  // namespace hearth
