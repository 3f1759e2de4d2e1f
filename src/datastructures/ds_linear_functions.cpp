// "ds_stack_", "ds_queue_" and "ds_list_" functions.
#include "datastructures/ds_function_support.h"

namespace hearth {

namespace {

DS_HANDLER(StackPush) {
  (void)result;
  if (auto* s = FindDs<CDS_Stack>(args[0])) s->Push(args[1]);
}
DS_HANDLER(StackPop) {
  if (auto* s = FindDs<CDS_Stack>(args[0])) result = s->Pop();
}
DS_HANDLER(StackTop) {
  if (auto* s = FindDs<CDS_Stack>(args[0])) result = s->Top();
}

DS_HANDLER(QueueEnqueue) {
  (void)result;
  if (auto* q = FindDs<CDS_Queue>(args[0])) q->Enqueue(args[1]);
}
DS_HANDLER(QueueDequeue) {
  if (auto* q = FindDs<CDS_Queue>(args[0])) result = q->Dequeue();
}
DS_HANDLER(QueueHead) {
  if (auto* q = FindDs<CDS_Queue>(args[0])) result = q->Head();
}
DS_HANDLER(QueueTail) {
  if (auto* q = FindDs<CDS_Queue>(args[0])) result = q->Tail();
}

DS_HANDLER(ListAdd) {
  (void)result;
  if (auto* l = FindDs<CDS_List>(args[0])) l->Add(args[1]);
}
DS_HANDLER(ListInsert) {
  (void)result;
  if (auto* l = FindDs<CDS_List>(args[0])) l->Insert(IntArg(args[1]), args[2]);
}
DS_HANDLER(ListReplace) {
  (void)result;
  if (auto* l = FindDs<CDS_List>(args[0])) l->Replace(IntArg(args[1]), args[2]);
}
DS_HANDLER(ListDelete) {
  (void)result;
  if (auto* l = FindDs<CDS_List>(args[0])) l->Delete(IntArg(args[1]));
}
DS_HANDLER(ListFindIndex) {
  if (auto* l = FindDs<CDS_List>(args[0])) result.SetReal(l->FindIndex(args[1]));
}
DS_HANDLER(ListFindValue) {
  if (auto* l = FindDs<CDS_List>(args[0])) result = l->FindValue(IntArg(args[1]));
}
DS_HANDLER(ListSort) {
  (void)result;
  if (auto* l = FindDs<CDS_List>(args[0])) l->Sort(FlagArg(args[1]));
}
DS_HANDLER(ListShuffle) {
  (void)result;
  if (auto* l = FindDs<CDS_List>(args[0])) l->Shuffle();
}

}  // namespace

void RegisterDsStackQueueListFunctions() {
  RegisterCommonDsFunctions<CDS_Stack>("stack");
  RegisterFunction("ds_stack_push", StackPush, 2);
  RegisterFunction("ds_stack_pop", StackPop, 1);
  RegisterFunction("ds_stack_top", StackTop, 1);
  RegisterDsTextFunctions<CDS_Stack>("stack");

  RegisterCommonDsFunctions<CDS_Queue>("queue");
  RegisterFunction("ds_queue_enqueue", QueueEnqueue, 2);
  RegisterFunction("ds_queue_dequeue", QueueDequeue, 1);
  RegisterFunction("ds_queue_head", QueueHead, 1);
  RegisterFunction("ds_queue_tail", QueueTail, 1);
  RegisterDsTextFunctions<CDS_Queue>("queue");

  RegisterCommonDsFunctions<CDS_List>("list");
  RegisterFunction("ds_list_add", ListAdd, 2);
  RegisterFunction("ds_list_insert", ListInsert, 3);
  RegisterFunction("ds_list_replace", ListReplace, 3);
  RegisterFunction("ds_list_delete", ListDelete, 2);
  RegisterFunction("ds_list_find_index", ListFindIndex, 2);
  RegisterFunction("ds_list_find_value", ListFindValue, 2);
  RegisterFunction("ds_list_sort", ListSort, 2);
  RegisterFunction("ds_list_shuffle", ListShuffle, 1);
  RegisterDsTextFunctions<CDS_List>("list");
}

}  // namespace hearth
