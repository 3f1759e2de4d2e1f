/*
 * Registers the "ds_" built-ins: first ds_set_precision, which stores the absolute value of its
 * argument in DsPrecision, then the functions of each structure kind.
 */
#include "datastructures/ds_functions.h"

#include "datastructures/ds_function_support.h"
#include "datastructures/ds_values.h"

namespace hearth {

void RegisterDataStructureFunctions() {
  RegisterFunctions(kDsFamily, {
      Builtin("ds_set_precision", [](double precision) { DsPrecision() = std::fabs(precision); }),
  });
  RegisterDsStackQueueListFunctions();
  RegisterDsMapPriorityFunctions();
  RegisterDsGridFunctions();
}

}  // namespace hearth
