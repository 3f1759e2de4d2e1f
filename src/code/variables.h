#pragma once
// Variable ids and names, the built-in variable table, instance variable access and
// the global scope with its globalvar marks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code/variable_list.h"

namespace hearth {

class CInstance;
class CStream;

inline constexpr int32_t kFirstUserVariableId = 100000;
inline constexpr int32_t kLastBuiltinInstanceId = 9999;  // the line drawn for instance access
inline constexpr int kMaxBuiltinVariables = 500;
inline constexpr int32_t kGlobalScopeVersion = 700;

using BuiltinVariableGetter = bool (*)(CInstance* instance, int32_t index, RValue& out);
using BuiltinVariableSetter = bool (*)(CInstance* instance, int32_t index, const RValue& value);

struct BuiltinVariable {
  std::string name;  // at most 64 characters
  BuiltinVariableGetter get = nullptr;
  BuiltinVariableSetter set = nullptr;
  bool writable = false;
  // Where in an instance the real the getter gives lies, when it gives a field as it is
  // (-1 otherwise): running code reads it there without calling the getter.
  int32_t realField = -1;
};

void RegisterBuiltinVariable(std::string_view name, BuiltinVariableGetter get, BuiltinVariableSetter set,
                             bool writable, int32_t realField = -1);
int FindBuiltinVariable(std::string_view name);
const std::vector<BuiltinVariable>& BuiltinVariables();

// The id of a name: the built-in index, otherwise the user id (new names are added).
int32_t FindVariableId(std::string_view name);
// The name for messages.
std::string VariableName(int32_t id);

bool GetInstanceVariable(CInstance* instance, int32_t id, int32_t index, RValue& out, int32_t* hint = nullptr);
bool SetInstanceVariable(CInstance* instance, int32_t id, int32_t index, const RValue& value,
                         int32_t* hint = nullptr);

namespace detail {
// Where the built-in table is, kept by every registration: running code reaches a
// built-in variable's handlers without a call through the table's owner.
struct BuiltinTable {
  const BuiltinVariable* entries;
  size_t count;
  // Per entry, the setter when the variable is writable and has one (nullptr otherwise).
  const BuiltinVariableSetter* setters;
};
extern BuiltinTable builtinTable;
}  // namespace detail

// The built-in variable id names, or nullptr.
[[gnu::always_inline]] inline const BuiltinVariable* FindBuiltin(int32_t id) {
  const detail::BuiltinTable t = detail::builtinTable;
  return static_cast<uint32_t>(id) < t.count ? t.entries + id : nullptr;
}

// A built-in variable of an instance through its handlers: false when there is no such
// variable, or (writing) it is read-only or its handler refuses the value.
[[gnu::always_inline]] inline bool GetBuiltinVariable(CInstance* instance, int32_t id, int32_t index, RValue& out) {
  const BuiltinVariable* v = FindBuiltin(id);
  if (!v) return false;
  if (v->realField >= 0 && instance) {
    out.SetReal(*reinterpret_cast<const double*>(reinterpret_cast<const char*>(instance) + v->realField));
    return true;
  }
  return v->get && v->get(instance, index, out);
}
[[gnu::always_inline]] inline bool SetBuiltinVariable(CInstance* instance, int32_t id, int32_t index,
                                                      const RValue& value) {
  const detail::BuiltinTable t = detail::builtinTable;
  if (static_cast<uint32_t>(id) >= t.count) return false;
  const BuiltinVariableSetter set = t.setters[id];
  return set && set(instance, index, value);
}

CVariableList& GlobalVariables();
void DeclareGlobalVar(int32_t id);
bool IsGlobalVar(int32_t id);
namespace detail {
// Changes whenever the globalvar marks may have changed (a declaration, a load, a new
// global scope), so that an answer of IsGlobalVar can be kept while it stays the same.
extern uint32_t globalVarGeneration;
}  // namespace detail
void SaveGlobalVariables(CStream& s);
void LoadGlobalVariables(CStream& s);

}  // namespace hearth
