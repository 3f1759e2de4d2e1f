#pragma once
// What every "ds_" handler shares: argument conversion, id lookup with its run-time
// error, and the handlers common to all six kinds.

#include <climits>
#include <cmath>
#include <stdexcept>

#include "code/error_report.h"
#include "code/function_registry.h"
#include "datastructures/ds_tables.h"

namespace hearth {

inline constexpr const char* kNoSuchDataStructure = "Data structure with index does not exist.";

// Integer arguments round halves to even; values beyond the int range clamp to it and
// NaN becomes INT_MIN, which no table accepts as an id.
inline int IntArg(const RValue& v) {
  double r = std::nearbyint(v.real);
  if (std::isnan(r)) return INT_MIN;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(r);
}
inline bool FlagArg(const RValue& v) { return v.real >= 0.5; }
inline void SetBool(RValue& result, bool b) { result.SetReal(b ? 1.0 : 0.0); }

template <typename T>
DsTable<T>& TableOf();
template <>
inline DsTable<CDS_Stack>& TableOf() { return DsTables().stacks; }
template <>
inline DsTable<CDS_Queue>& TableOf() { return DsTables().queues; }
template <>
inline DsTable<CDS_List>& TableOf() { return DsTables().lists; }
template <>
inline DsTable<CDS_Map>& TableOf() { return DsTables().maps; }
template <>
inline DsTable<CDS_Priority>& TableOf() { return DsTables().priorities; }
template <>
inline DsTable<CDS_Grid>& TableOf() { return DsTables().grids; }

// The structure an id argument names, or null after reporting the run-time error.
template <typename T>
T* FindDs(const RValue& id) {
  T* s = TableOf<T>().Get(IntArg(id));
  if (!s) ReportRunError(kNoSuchDataStructure, false);
  return s;
}

#define DS_HANDLER(name) void name(CInstance*, CInstance*, int, RValue* args, RValue& result)

template <typename T>
DS_HANDLER(DsCreate) {
  (void)args;
  result.SetReal(TableOf<T>().Create());
}

template <typename T>
DS_HANDLER(DsDestroy) {
  (void)result;
  if (!TableOf<T>().Destroy(IntArg(args[0]))) ReportRunError(kNoSuchDataStructure, false);
}

template <typename T>
DS_HANDLER(DsClear) {
  (void)result;
  if (T* s = FindDs<T>(args[0])) s->Clear();
}

template <typename T>
DS_HANDLER(DsCopy) {
  (void)result;
  T* dest = FindDs<T>(args[0]);
  if (!dest) return;
  T* source = FindDs<T>(args[1]);
  if (!source || source == dest) return;
  *dest = *source;
}

template <typename T>
DS_HANDLER(DsSize) {
  if (T* s = FindDs<T>(args[0])) result.SetReal(s->Size());
}

template <typename T>
DS_HANDLER(DsEmpty) {
  if (T* s = FindDs<T>(args[0])) SetBool(result, s->Size() == 0);
}

template <typename T>
DS_HANDLER(DsWrite) {
  if (T* s = FindDs<T>(args[0])) result.SetString(RString(s->Write()));
}

// A text that is not hexadecimal is reported and changes nothing; one that is for
// another kind, or damaged, is refused silently and changes nothing either.
template <typename T>
DS_HANDLER(DsRead) {
  (void)result;
  T* s = FindDs<T>(args[0]);
  if (!s) return;
  try {
    s->Read(args[1].string.view());
  } catch (const std::invalid_argument& e) {
    ReportRunError(e.what(), false);
  }
}

// The functions every kind but the grid opens with, under "ds_<kind>_<operation>".
template <typename T>
void RegisterCommonDsFunctions(const char* kind) {
  std::string prefix = std::string("ds_") + kind + "_";
  RegisterFunction(prefix + "create", DsCreate<T>, 0);
  RegisterFunction(prefix + "destroy", DsDestroy<T>, 1);
  RegisterFunction(prefix + "clear", DsClear<T>, 1);
  RegisterFunction(prefix + "copy", DsCopy<T>, 2);
  RegisterFunction(prefix + "size", DsSize<T>, 1);
  RegisterFunction(prefix + "empty", DsEmpty<T>, 1);
}

// The text functions every kind closes with.
template <typename T>
void RegisterDsTextFunctions(const char* kind) {
  std::string prefix = std::string("ds_") + kind + "_";
  RegisterFunction(prefix + "write", DsWrite<T>, 1);
  RegisterFunction(prefix + "read", DsRead<T>, 2);
}

void RegisterDsStackQueueListFunctions();
void RegisterDsMapPriorityFunctions();
void RegisterDsGridFunctions();

}  // namespace hearth
