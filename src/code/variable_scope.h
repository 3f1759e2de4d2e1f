#pragma once
// Where a running piece of code finds its variables: self and other with their variable
// lists, and its `var` locals. Running code reads, writes and changes variables through
// these, so that owner resolution is one rule: the fixed owners, an instance id, or every
// instance of an object (the first live one when reading).

#include <cstdint>
#include <optional>
#include <vector>

#include "code/instance_access.h"
#include "code/tokens.h"
#include "code/variables.h"

namespace hearth {

// The owners a variable can have besides an object index or an instance id.
inline constexpr int32_t kOwnerSelf = -1;
inline constexpr int32_t kOwnerOther = -2;
inline constexpr int32_t kOwnerAll = -3;
inline constexpr int32_t kOwnerNoone = -4;
inline constexpr int32_t kOwnerGlobal = -5;
inline constexpr int32_t kOwnerUnwritten = -6;  // no owner written: global var, else self
inline constexpr int32_t kOwnerLocal = -7;      // a `var` local
inline constexpr int32_t kFirstInstanceId = 100000;

struct VariableScope {
  CInstance* self;
  CInstance* other;
  // The variables of self and other, looked up once whenever they change.
  CVariableList* selfVariables;
  CVariableList* otherVariables;
  std::optional<CVariableList> locals;
};

// A variable as an assignment or a read names it: its owner (fixed owner, instance id or
// object), its name and its array position.
struct VariableTarget {
  int32_t owner;
  int32_t id;
  int32_t index;
};

inline bool LiveInstance(const CInstance* inst) { return Instances().live(inst); }

inline CInstance* FirstLive(const std::vector<CInstance*>& list) {
  for (CInstance* inst : list) {
    if (LiveInstance(inst)) return inst;
  }
  return nullptr;
}

// False when the variable does not exist (the caller reports it).
inline bool ReadTarget(VariableScope& s, const VariableTarget& t, RValue& out, int32_t* hint) {
  switch (t.owner) {
    case kOwnerLocal: return s.locals && s.locals->GetValue(t.id, t.index, out, hint);
    case kOwnerUnwritten:
      if (IsGlobalVar(t.id)) return GlobalVariables().GetValue(t.id, t.index, out, hint);
      return GetInstanceVariable(s.self, t.id, t.index, out, hint);
    case kOwnerGlobal: return GlobalVariables().GetValue(t.id, t.index, out, hint);
    case kOwnerOther: return GetInstanceVariable(s.other, t.id, t.index, out, hint);
    case kOwnerSelf: return GetInstanceVariable(s.self, t.id, t.index, out, hint);
    case kOwnerAll: {
      CInstance* inst = FirstLive(Instances().all());
      return inst && GetInstanceVariable(inst, t.id, t.index, out, hint);
    }
    default: break;
  }
  if (t.owner < 0) return false;
  CInstance* inst = nullptr;
  if (t.owner >= kFirstInstanceId) {
    inst = Instances().findById(t.owner, false);
    if (inst && !LiveInstance(inst)) inst = nullptr;
  } else {
    inst = FirstLive(Instances().ofObject(t.owner));
  }
  return inst && GetInstanceVariable(inst, t.id, t.index, out, hint);
}

inline bool WriteEach(const std::vector<CInstance*>& list, const VariableTarget& t, const RValue& value) {
  bool ok = true;
  // Setting a built-in variable may change the list; instances added meanwhile are not
  // written, and the loop never reads past its end.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    CInstance* inst = list[i];
    if (LiveInstance(inst)) ok = SetInstanceVariable(inst, t.id, t.index, value);
  }
  return ok;
}

// False when the value cannot be stored there (the caller reports it).
inline bool WriteTarget(VariableScope& s, const VariableTarget& t, const RValue& value, int32_t* hint) {
  switch (t.owner) {
    case kOwnerLocal:
      if (!s.locals) s.locals.emplace();
      s.locals->SetValue(t.id, t.index, value, hint);
      return true;
    case kOwnerUnwritten:
      if (IsGlobalVar(t.id)) {
        GlobalVariables().SetValue(t.id, t.index, value, hint);
        return true;
      }
      return SetInstanceVariable(s.self, t.id, t.index, value, hint);
    case kOwnerGlobal: GlobalVariables().SetValue(t.id, t.index, value, hint); return true;
    case kOwnerNoone: return false;
    case kOwnerOther: return SetInstanceVariable(s.other, t.id, t.index, value, hint);
    case kOwnerSelf: return SetInstanceVariable(s.self, t.id, t.index, value, hint);
    case kOwnerAll: return WriteEach(Instances().all(), t, value);
    default: break;
  }
  if (t.owner < 0) return false;
  if (t.owner >= kFirstInstanceId) {
    CInstance* inst = Instances().findById(t.owner, true);
    if (!inst || !LiveInstance(inst)) return true;
    return SetInstanceVariable(inst, t.id, t.index, value);
  }
  return WriteEach(Instances().ofObject(t.owner), t, value);
}

// The stored cell a compound assignment can change in place, or nullptr when the
// target is not a plain stored variable (built-in, other scopes, missing).
inline RValue* StoredCell(VariableScope& s, const VariableTarget& t, int32_t* hint) {
  CVariableList* list = nullptr;
  switch (t.owner) {
    case kOwnerLocal: list = s.locals ? &*s.locals : nullptr; break;
    case kOwnerUnwritten:
      if (IsGlobalVar(t.id)) {
        list = &GlobalVariables();
      } else if (t.id > kLastBuiltinInstanceId) {
        list = s.selfVariables;
      }
      break;
    case kOwnerGlobal: list = &GlobalVariables(); break;
    case kOwnerSelf:
      if (t.id > kLastBuiltinInstanceId) list = s.selfVariables;
      break;
    case kOwnerOther:
      if (t.id > kLastBuiltinInstanceId) list = s.otherVariables;
      break;
    default: break;
  }
  return list ? list->FindMutable(t.id, t.index, hint) : nullptr;
}

// The operator a compound assignment applies (`+=` is plus, and so on).
inline int32_t CompoundOperator(int32_t assignment) {
  switch (assignment) {
    case tok::SubAssign: return tok::Minus;
    case tok::MulAssign: return tok::Times;
    case tok::DivAssign: return tok::Divide;
    case tok::OrAssign: return tok::BitOr;
    case tok::AndAssign: return tok::BitAnd;
    case tok::XorAssign: return tok::BitXor;
    default: return tok::Plus;
  }
}

}  // namespace hearth
