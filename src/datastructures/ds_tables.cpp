/*
 * Returns the table set that RuntimePart keeps for DataStructureTables.
 */
#include "datastructures/ds_tables.h"

#include "base/game_runtime.h"

namespace hearth {

DataStructureTables& DsTables() {
  return RuntimePart<DataStructureTables>();
}

}  // namespace hearth
