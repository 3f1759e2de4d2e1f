#pragma once
// What every "ds_" function shares: the id arguments with their run-time error, and
// the functions common to all six kinds.

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "code/builtin.h"
#include "code/error_report.h"
#include "datastructures/ds_tables.h"

namespace hearth {

inline constexpr const char* kNoSuchDataStructure = "Data structure with index does not exist.";
inline constexpr std::string_view kDsFamily = "data structures";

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

template <typename T>
concept DataStructure = std::is_same_v<T, CDS_Stack> || std::is_same_v<T, CDS_Queue> ||
                        std::is_same_v<T, CDS_List> || std::is_same_v<T, CDS_Map> ||
                        std::is_same_v<T, CDS_Priority> || std::is_same_v<T, CDS_Grid>;

// An id as the game gives it, rounded like any integer argument. NaN would round to 0
// and quietly reach the first structure; it names none instead.
inline int DsIdOf(double v) { return std::isnan(v) ? -1 : RoundToInt32(v); }

// An id parameter that need not name a structure (destroying reports on its own).
struct DsId {
  int value;
};

template <>
struct Argument<DsId> {
  static constexpr int kValues = 1;
  using Held = DsId;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = DsId{DsIdOf(c.args[i].real)};
    return true;
  }
  static DsId Pass(Held h) { return h; }
};

// A structure parameter (`CDS_List&`, `const CDS_Map&`) reads an id of its kind; an
// id that names nothing is reported and the function does nothing.
template <DataStructure T>
struct Argument<T&> {
  static constexpr int kValues = 1;
  using Held = T*;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = TableOf<T>().Get(DsIdOf(c.args[i].real));
    if (!out) ReportRunError(kNoSuchDataStructure, false);
    return out != nullptr;
  }
  static T& Pass(Held h) { return *h; }
};
template <DataStructure T>
struct Argument<const T&> : Argument<T&> {};

template <typename T>
int DsCreate() {
  return TableOf<T>().Create();
}

template <typename T>
void DsDestroy(DsId id) {
  if (!TableOf<T>().Destroy(id.value)) ReportRunError(kNoSuchDataStructure, false);
}

template <typename T>
void DsClear(T& s) {
  s.Clear();
}

template <typename T>
void DsCopy(T& dest, const T& source) {
  if (&source != &dest) dest = source;
}

template <typename T>
int DsSize(const T& s) {
  return s.Size();
}

template <typename T>
bool DsEmpty(const T& s) {
  return s.Size() == 0;
}

template <typename T>
std::string DsWrite(const T& s) {
  return s.Write();
}

// A text that is not hexadecimal is reported and changes nothing; one that is for
// another kind, or damaged, is refused silently and changes nothing either.
template <typename T>
void DsRead(T& s, std::string_view text) {
  try {
    s.Read(text);
  } catch (const std::invalid_argument& e) {
    ReportRunError(e.what(), false);
  }
}

// The functions every kind but the grid opens with, under "ds_<kind>_<operation>".
template <typename T>
void RegisterCommonDsFunctions(std::string_view kind) {
  const std::string prefix = "ds_" + std::string(kind) + "_";
  RegisterFunctions(kDsFamily, {
      Builtin<&DsCreate<T>>(prefix + "create"),
      Builtin<&DsDestroy<T>>(prefix + "destroy"),
      Builtin<&DsClear<T>>(prefix + "clear"),
      Builtin<&DsCopy<T>>(prefix + "copy"),
      Builtin<&DsSize<T>>(prefix + "size"),
      Builtin<&DsEmpty<T>>(prefix + "empty"),
  });
}

// The text functions every kind closes with.
template <typename T>
void RegisterDsTextFunctions(std::string_view kind) {
  const std::string prefix = "ds_" + std::string(kind) + "_";
  RegisterFunctions(kDsFamily, {
      Builtin<&DsWrite<T>>(prefix + "write"),
      Builtin<&DsRead<T>>(prefix + "read"),
  });
}

void RegisterDsStackQueueListFunctions();
void RegisterDsMapPriorityFunctions();
void RegisterDsGridFunctions();

}  // namespace hearth
