// "ds_map_" and "ds_priority_" functions.
#include "datastructures/ds_function_support.h"

namespace hearth {

namespace {

DS_HANDLER(MapAdd) {
  (void)result;
  if (auto* m = FindDs<CDS_Map>(args[0])) m->Add(args[1], args[2]);
}
DS_HANDLER(MapReplace) {
  (void)result;
  if (auto* m = FindDs<CDS_Map>(args[0])) m->Replace(args[1], args[2]);
}
DS_HANDLER(MapDelete) {
  (void)result;
  if (auto* m = FindDs<CDS_Map>(args[0])) m->Delete(args[1]);
}
DS_HANDLER(MapExists) {
  if (auto* m = FindDs<CDS_Map>(args[0])) SetBool(result, m->Exists(args[1]));
}
DS_HANDLER(MapFindValue) {
  if (auto* m = FindDs<CDS_Map>(args[0])) result = m->FindValue(args[1]);
}
DS_HANDLER(MapFindPrevious) {
  if (auto* m = FindDs<CDS_Map>(args[0])) result = m->FindPrevious(args[1]);
}
DS_HANDLER(MapFindNext) {
  if (auto* m = FindDs<CDS_Map>(args[0])) result = m->FindNext(args[1]);
}
DS_HANDLER(MapFindFirst) {
  if (auto* m = FindDs<CDS_Map>(args[0])) result = m->FindFirst();
}
DS_HANDLER(MapFindLast) {
  if (auto* m = FindDs<CDS_Map>(args[0])) result = m->FindLast();
}

DS_HANDLER(PriorityAdd) {
  (void)result;
  if (auto* p = FindDs<CDS_Priority>(args[0])) p->Add(args[1], args[2]);
}
DS_HANDLER(PriorityChangePriority) {
  (void)result;
  if (auto* p = FindDs<CDS_Priority>(args[0])) p->ChangePriority(args[1], args[2]);
}
DS_HANDLER(PriorityFindPriority) {
  if (auto* p = FindDs<CDS_Priority>(args[0])) result = p->FindPriority(args[1]);
}
DS_HANDLER(PriorityDeleteValue) {
  (void)result;
  if (auto* p = FindDs<CDS_Priority>(args[0])) p->DeleteValue(args[1]);
}
DS_HANDLER(PriorityDeleteMin) {
  if (auto* p = FindDs<CDS_Priority>(args[0])) result = p->DeleteMin();
}
DS_HANDLER(PriorityFindMin) {
  if (auto* p = FindDs<CDS_Priority>(args[0])) result = p->FindMin();
}
DS_HANDLER(PriorityDeleteMax) {
  if (auto* p = FindDs<CDS_Priority>(args[0])) result = p->DeleteMax();
}
DS_HANDLER(PriorityFindMax) {
  if (auto* p = FindDs<CDS_Priority>(args[0])) result = p->FindMax();
}

}  // namespace

void RegisterDsMapPriorityFunctions() {
  RegisterCommonDsFunctions<CDS_Map>("map");
  RegisterFunction("ds_map_add", MapAdd, 3);
  RegisterFunction("ds_map_replace", MapReplace, 3);
  RegisterFunction("ds_map_delete", MapDelete, 2);
  RegisterFunction("ds_map_exists", MapExists, 2);
  RegisterFunction("ds_map_find_value", MapFindValue, 2);
  RegisterFunction("ds_map_find_previous", MapFindPrevious, 2);
  RegisterFunction("ds_map_find_next", MapFindNext, 2);
  RegisterFunction("ds_map_find_first", MapFindFirst, 1);
  RegisterFunction("ds_map_find_last", MapFindLast, 1);
  RegisterDsTextFunctions<CDS_Map>("map");

  RegisterCommonDsFunctions<CDS_Priority>("priority");
  RegisterFunction("ds_priority_add", PriorityAdd, 3);
  RegisterFunction("ds_priority_change_priority", PriorityChangePriority, 3);
  RegisterFunction("ds_priority_find_priority", PriorityFindPriority, 2);
  RegisterFunction("ds_priority_delete_value", PriorityDeleteValue, 2);
  RegisterFunction("ds_priority_delete_min", PriorityDeleteMin, 1);
  RegisterFunction("ds_priority_find_min", PriorityFindMin, 1);
  RegisterFunction("ds_priority_delete_max", PriorityDeleteMax, 1);
  RegisterFunction("ds_priority_find_max", PriorityFindMax, 1);
  RegisterDsTextFunctions<CDS_Priority>("priority");
}

}  // namespace hearth
