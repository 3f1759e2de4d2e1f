/*
 * Keeps the registry of variable names and the global scope. Built-in variables go into vectors
 * whose storage is republished in detail::builtinTable after every registration, so the inline
 * lookups by index always see the current table. User names get ids from kFirstUserVariableId
 * upward the first time they are looked up. Instance access splits ids at kLastBuiltinInstanceId
 * between the instance's own variable list and the built-in handlers. The global scope is a
 * runtime part renewed at game start; it holds the global variable list and one globalvar mark per
 * user id, and changes to the marks bump detail::globalVarGeneration.
 */
#include "code/variables.h"

#include <unordered_map>

#include "base/game_runtime.h"
#include "code/instance_access.h"
#include "base/messages.h"
#include "base/stream.h"

namespace hearth {

namespace {

// Nothing in this code removes an entry or a name, so an id, once handed out, keeps the same name.
struct VariableNames {
  std::vector<BuiltinVariable> builtins;
  std::vector<BuiltinVariableSetter> setters;  // see detail::BuiltinTable
  std::unordered_map<std::string, int> builtinByName;  // first entry of each name
  // userNames[i] is the name of id kFirstUserVariableId + i, and userByName maps the name back to
  // that id.
  std::vector<std::string> userNames;
  std::unordered_map<std::string, int32_t> userByName;
};

// A function-local static, so the registry exists before the first registration, wherever that
// registration runs from.
VariableNames& Names() {
  static VariableNames names;
  return names;
}

// A game start begins with no global variables.
struct GlobalScope {
  static constexpr bool kRenewedAtGameStart = true;
  // Each new scope, including the one made at game start, bumps the generation, so IsGlobalVar
  // answers kept from the previous scope no longer match.
  GlobalScope() { ++detail::globalVarGeneration; }
  CVariableList variables;
  // Starts with 10000 marks, one per user id counted from kFirstUserVariableId; DeclareGlobalVar
  // grows the vector for higher ids.
  std::vector<bool> marks = std::vector<bool>(10000, false);
};

GlobalScope& Globals() {
  return RuntimePart<GlobalScope>();
}

}  // namespace

void RegisterBuiltinVariable(std::string_view name, BuiltinVariableGetter get, BuiltinVariableSetter set,
                             bool writable, int32_t realField) {
  VariableNames& n = Names();
  // Past 500 entries a registration is refused with a message, and nothing is added.
  if (n.builtins.size() >= kMaxBuiltinVariables) {
    ShowMessage("INTERNAL ERROR: Adding too many variables");
    return;
  }
  // Names are cut to 64 characters, so two names that share their first 64 characters resolve to
  // the index of the first one registered.
  std::string cut(name.substr(0, 64));
  n.builtinByName.try_emplace(cut, static_cast<int>(n.builtins.size()));
  n.builtins.push_back({std::move(cut), get, set, writable, realField});
  // A read-only variable keeps its setter in its entry but gets nullptr here, so
  // SetBuiltinVariable refuses writes to it.
  n.setters.push_back(writable ? set : nullptr);
  // Refreshed after every push_back, because growing the vectors can move their storage and leave
  // the old pointers dangling.
  detail::builtinTable = {n.builtins.data(), n.builtins.size(), n.setters.data()};
}

namespace detail {
// Empty until the first registration, so FindBuiltin returns nullptr for every id until then.
BuiltinTable builtinTable = {nullptr, 0, nullptr};
}  // namespace detail

int FindBuiltinVariable(std::string_view name) {
  const VariableNames& n = Names();
  auto it = n.builtinByName.find(std::string(name));
  return it == n.builtinByName.end() ? -1 : it->second;
}

const std::vector<BuiltinVariable>& BuiltinVariables() { return Names().builtins; }

int32_t FindVariableId(std::string_view name) {
  // Built-in names win, so a name that belongs to a built-in never gets a user id.
  const int builtin = FindBuiltinVariable(name);
  if (builtin >= 0) return builtin;
  VariableNames& n = Names();
  // A repeated name gets its earlier id back, so ids are stable. The first new name gets 100000
  // and the next one 100001.
  auto [it, added] = n.userByName.try_emplace(std::string(name), 0);
  if (added) {
    it->second = kFirstUserVariableId + static_cast<int32_t>(n.userNames.size());
    n.userNames.emplace_back(name);
  }
  return it->second;
}

std::string VariableName(int32_t id) {
  const VariableNames& n = Names();
  // Ids 0 to builtins.size()-1 are built-ins. Any other id below 100000, negatives included, gives
  // the unknown built-in text.
  if (id < kFirstUserVariableId) {
    if (id >= 0 && static_cast<size_t>(id) < n.builtins.size()) return n.builtins[static_cast<size_t>(id)].name;
    return "<unknown built-in variable>";
  }
  const size_t pos = static_cast<size_t>(id - kFirstUserVariableId);
  if (pos < n.userNames.size()) return n.userNames[pos];
  return "<unknown variable>";
}

bool GetInstanceVariable(CInstance* instance, int32_t id, int32_t index, RValue& out, int32_t* hint) {
  // Ids above 9999 go to the instance's variable list along with the hint. Lower ids go to the
  // built-in handlers, which take no hint.
  if (id > kLastBuiltinInstanceId) return Instances().variables(instance).GetValue(id, index, out, hint);
  return GetBuiltinVariable(instance, id, index, out);
}

bool SetInstanceVariable(CInstance* instance, int32_t id, int32_t index, const RValue& value, int32_t* hint) {
  if (id > kLastBuiltinInstanceId) {
    // A write to the list always reports success, so only built-in writes can return false.
    Instances().variables(instance).SetValue(id, index, value, hint);
    return true;
  }
  return SetBuiltinVariable(instance, id, index, value);
}

CVariableList& GlobalVariables() { return Globals().variables; }

namespace detail {
uint32_t globalVarGeneration = 1;
}  // namespace detail

void DeclareGlobalVar(int32_t id) {
  // Built-in ids cannot be globalvars, so they are ignored here.
  if (id < kFirstUserVariableId) return;
  auto& marks = Globals().marks;
  const size_t pos = static_cast<size_t>(id - kFirstUserVariableId);
  // Grows the vector to 1000 past pos: id 112000 gives pos 12000 and a new size of 13000.
  if (pos >= marks.size()) marks.resize(static_cast<size_t>(id - 99000), false);
  // The generation moves only when a mark turns on. Declaring the same id again still calls
  // Declare.
  if (!marks[pos]) ++detail::globalVarGeneration;
  marks[pos] = true;
  Globals().variables.Declare(id);
}

bool IsGlobalVar(int32_t id) {
  if (id < kFirstUserVariableId) return false;
  const auto& marks = Globals().marks;
  const size_t pos = static_cast<size_t>(id - kFirstUserVariableId);
  // Ids beyond the end of the marks are not globalvars.
  return pos < marks.size() && marks[pos];
}

void SaveGlobalVariables(CStream& s) {
  // The layout is the version, the variable list, the mark count, then one boolean per mark;
  // LoadGlobalVariables reads it back in this same order.
  s.WriteInteger(kGlobalScopeVersion);
  Globals().variables.SaveToStream(s);
  const auto& marks = Globals().marks;
  s.WriteInteger(static_cast<int32_t>(marks.size()));
  for (bool m : marks) s.WriteBoolean(m);
}

void LoadGlobalVariables(CStream& s) {
  // Any other version stops after reading that one integer, and the scope is left as it was.
  if (s.ReadInteger() != kGlobalScopeVersion) return;
  Globals().variables.LoadFromStream(s);
  const int32_t count = s.ReadInteger();
  // Grown as read, so a damaged count fails at the stream's end, not in allocation.
  std::vector<bool> marks;
  for (int32_t i = 0; i < count; ++i) marks.push_back(s.ReadBoolean());
  Globals().marks = std::move(marks);
  // The marks are replaced wholesale, so IsGlobalVar answers kept from before the load no longer
  // match.
  ++detail::globalVarGeneration;
}

}  // namespace hearth
