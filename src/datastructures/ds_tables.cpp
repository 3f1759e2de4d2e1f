#include "datastructures/ds_tables.h"

namespace hearth {

DataStructureTables& DsTables() {
  static DataStructureTables tables;
  return tables;
}

}  // namespace hearth
