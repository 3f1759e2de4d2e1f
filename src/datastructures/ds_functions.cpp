#include "datastructures/ds_functions.h"

#include "datastructures/ds_function_support.h"

namespace hearth {

namespace {

DS_HANDLER(SetPrecision) {
  (void)result;
  DsPrecision() = std::fabs(args[0].real);
}

}  // namespace

void RegisterDataStructureFunctions() {
  RegisterFunction("ds_set_precision", SetPrecision, 1);
  RegisterDsStackQueueListFunctions();
  RegisterDsMapPriorityFunctions();
  RegisterDsGridFunctions();
}

}  // namespace hearth
