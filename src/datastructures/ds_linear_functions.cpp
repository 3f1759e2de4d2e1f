// "ds_stack_", "ds_queue_" and "ds_list_" functions.
#include "datastructures/ds_function_support.h"

namespace hearth {

// Each kind registers the six common functions, then its own operations, then write and read.
// Every structure argument is looked up by id in that kind's own table, so an unknown id, or an id
// of another kind, is reported and the lambda never runs.
void RegisterDsStackQueueListFunctions() {
  RegisterCommonDsFunctions<CDS_Stack>("stack");
  RegisterFunctions(kDsFamily, {
      Builtin("ds_stack_push", [](CDS_Stack& stack, const RValue& value) { stack.Push(value); }),
      Builtin("ds_stack_pop", [](CDS_Stack& stack) { return stack.Pop(); }),
      Builtin("ds_stack_top", [](const CDS_Stack& stack) { return stack.Top(); }),
  });
  RegisterDsTextFunctions<CDS_Stack>("stack");

  // A queue id reaches only the queue table, so the same number can name a stack and a queue at
  // once.
  RegisterCommonDsFunctions<CDS_Queue>("queue");
  RegisterFunctions(kDsFamily, {
      Builtin("ds_queue_enqueue", [](CDS_Queue& queue, const RValue& value) { queue.Enqueue(value); }),
      Builtin("ds_queue_dequeue", [](CDS_Queue& queue) { return queue.Dequeue(); }),
      Builtin("ds_queue_head", [](const CDS_Queue& queue) { return queue.Head(); }),
      Builtin("ds_queue_tail", [](const CDS_Queue& queue) { return queue.Tail(); }),
  });
  RegisterDsTextFunctions<CDS_Queue>("queue");

  // List positions arrive as int32_t, rounded like any other integer argument before the list sees
  // them.
  RegisterCommonDsFunctions<CDS_List>("list");
  RegisterFunctions(kDsFamily, {
      Builtin("ds_list_add", [](CDS_List& list, const RValue& value) { list.Add(value); }),
      Builtin("ds_list_insert",
              [](CDS_List& list, int32_t pos, const RValue& value) { list.Insert(pos, value); }),
      Builtin("ds_list_replace",
              [](CDS_List& list, int32_t pos, const RValue& value) { list.Replace(pos, value); }),
      Builtin("ds_list_delete", [](CDS_List& list, int32_t pos) { list.Delete(pos); }),
      Builtin("ds_list_find_index", [](const CDS_List& list, const RValue& value) { return list.FindIndex(value); }),
      Builtin("ds_list_find_value", [](const CDS_List& list, int32_t pos) { return list.FindValue(pos); }),
      Builtin("ds_list_sort", [](CDS_List& list, bool ascending) { list.Sort(ascending); }),
      Builtin("ds_list_shuffle", [](CDS_List& list) { list.Shuffle(); }),
  });
  RegisterDsTextFunctions<CDS_List>("list");
}

}  // namespace hearth
