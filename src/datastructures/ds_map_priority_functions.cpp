// "ds_map_" and "ds_priority_" functions.
#include "datastructures/ds_function_support.h"

namespace hearth {

// Registers the map builtins, then the priority builtins, each kind framed the same way: its
// shared functions, then its own functions under kDsFamily, then its text functions.
void RegisterDsMapPriorityFunctions() {
  RegisterCommonDsFunctions<CDS_Map>("map");
  // Each lambda takes the map by non-const reference where it edits it and by const reference
  // where it only reads. The finds pass on the map's result, the real 0 when no key qualifies.
  // Replace and delete do nothing for an absent key.
  RegisterFunctions(kDsFamily, {
      Builtin("ds_map_add", [](CDS_Map& map, const RValue& key, const RValue& value) { map.Add(key, value); }),
      Builtin("ds_map_replace",
              [](CDS_Map& map, const RValue& key, const RValue& value) { map.Replace(key, value); }),
      Builtin("ds_map_delete", [](CDS_Map& map, const RValue& key) { map.Delete(key); }),
      Builtin("ds_map_exists", [](const CDS_Map& map, const RValue& key) { return map.Exists(key); }),
      Builtin("ds_map_find_value", [](const CDS_Map& map, const RValue& key) { return map.FindValue(key); }),
      Builtin("ds_map_find_previous", [](const CDS_Map& map, const RValue& key) { return map.FindPrevious(key); }),
      Builtin("ds_map_find_next", [](const CDS_Map& map, const RValue& key) { return map.FindNext(key); }),
      Builtin("ds_map_find_first", [](const CDS_Map& map) { return map.FindFirst(); }),
      Builtin("ds_map_find_last", [](const CDS_Map& map) { return map.FindLast(); }),
  });
  RegisterDsTextFunctions<CDS_Map>("map");

  RegisterCommonDsFunctions<CDS_Priority>("priority");
  // ds_priority_delete_min and ds_priority_delete_max return the value they remove, or the real 0
  // on an empty queue; among tied priorities the lowest position is taken.
  RegisterFunctions(kDsFamily, {
      Builtin("ds_priority_add",
              [](CDS_Priority& queue, const RValue& value, const RValue& priority) { queue.Add(value, priority); }),
      Builtin("ds_priority_change_priority",
              [](CDS_Priority& queue, const RValue& value, const RValue& priority) {
                // Does nothing when no stored value equals value; the first equal one in storage
                // order is changed.
                queue.ChangePriority(value, priority);
              }),
      Builtin("ds_priority_find_priority",
              [](const CDS_Priority& queue, const RValue& value) { return queue.FindPriority(value); }),
      Builtin("ds_priority_delete_value", [](CDS_Priority& queue, const RValue& value) { queue.DeleteValue(value); }),
      Builtin("ds_priority_delete_min", [](CDS_Priority& queue) { return queue.DeleteMin(); }),
      Builtin("ds_priority_find_min", [](const CDS_Priority& queue) { return queue.FindMin(); }),
      Builtin("ds_priority_delete_max", [](CDS_Priority& queue) { return queue.DeleteMax(); }),
      Builtin("ds_priority_find_max", [](const CDS_Priority& queue) { return queue.FindMax(); }),
  });
  RegisterDsTextFunctions<CDS_Priority>("priority");
}

}  // namespace hearth
