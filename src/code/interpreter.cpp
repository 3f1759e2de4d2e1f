// The tree-walking interpreter. Each routine returns a status; the first error is
// recorded with its position and unwinds everything up to ExecuteCode.
#include "code/interpreter.h"

#include <array>
#include <optional>
#include <string>

#include "code/error_report.h"
#include "code/instance_access.h"
#include "code/instructions.h"
#include "code/function_registry.h"
#include "code/operators.h"
#include "code/scripts.h"
#include "code/stack_guard.h"
#include "code/tokens.h"
#include "code/variable_scope.h"
#include "code/variables.h"
#include "base/runner_state.h"

namespace hearth {

namespace {

constexpr int32_t kMaxObjectIndex = 99999;

constexpr const char* kTooDeep = "Recursion too deep.";
constexpr const char* kNoSteps = "Step limit reached.";

bool OutOfSteps() { return OutOfExecutionSteps(); }

CodeEngine engine = CodeEngine::Instructions;

struct Context : VariableScope {
  const CCode* code;
};

using Target = VariableTarget;

int Fail(const Context& c, int32_t position, std::string_view message) {
  RecordCodeError(c.code, position, message);
  return kStatusError;
}

int Evaluate(Context& c, const RToken& node, RValue& out);
int Execute(Context& c, const RToken& node, RValue& result);

// Evaluates one array index (or the owner) into an integer.
int EvaluateIndex(Context& c, const RToken& node, int32_t& out) {
  RValue v;
  if (Evaluate(c, node, v) != kStatusNormal) return kStatusError;
  if (!v.IsReal()) return Fail(c, node.position, "Wrong type of array index");
  const int64_t i = RoundToInt64(v.real);
  if (i < 0) return Fail(c, node.position, "Negative array index");
  if (i >= kArrayRowLength) return Fail(c, node.position, "Array index >= 32000");
  out = static_cast<int32_t>(i);
  return kStatusNormal;
}

int ResolveTarget(Context& c, const RToken& node, Target& t) {
  t.id = node.index;
  t.index = 0;
  if (node.kind == tok::FixedVariable) {
    t.owner = node.owner;
    return kStatusNormal;
  }
  if (node.constantOwner) {
    t.owner = node.owner;
  } else {
    const RToken& ownerNode = node.children[0];
    RValue owner;
    if (Evaluate(c, ownerNode, owner) != kStatusNormal) return kStatusError;
    if (!owner.IsReal()) return Fail(c, ownerNode.position, "Wrong type of variable index");
    t.owner = RoundToInt32(owner.real);
  }
  if (node.children.size() >= 2) {
    int32_t first = 0;
    if (EvaluateIndex(c, node.children[1], first) != kStatusNormal) return kStatusError;
    t.index = first;
    if (node.children.size() >= 3) {
      int32_t second = 0;
      if (EvaluateIndex(c, node.children[2], second) != kStatusNormal) return kStatusError;
      t.index = first * kArrayRowLength + second;
    }
  }
  return kStatusNormal;
}

// Reads with the unknown-variable message placed at position.
int ReadChecked(Context& c, const Target& t, RValue& out, int32_t position, int32_t* hint) {
  if (ReadTarget(c, t, out, hint)) return kStatusNormal;
  if (Runner().GameSettings.UninitializedIsZero) {
    out.SetReal(0);
    return kStatusNormal;
  }
  std::string message = "Unknown variable " + VariableName(t.id);
  if (t.index != 0) message += " or array index out of bounds";
  return Fail(c, position, message);
}

int Call(Context& c, const RToken& node, RValue& out) {
  if (StackNearlyExhausted()) return Fail(c, node.position, kTooDeep);
  if (OutOfSteps()) return Fail(c, node.position, kNoSteps);
  const int count = static_cast<int>(node.children.size());
  const int32_t index = node.index;
  if (index >= kFirstScriptIndex && index < kFirstExtensionIndex) {
    // Arguments go straight into the script's own frame.
    std::array<RValue, kMaxFunctionArguments> frame;
    for (int i = 0; i < count; ++i) {
      if (Evaluate(c, node.children[static_cast<size_t>(i)], frame[static_cast<size_t>(i)]) != kStatusNormal) {
        return kStatusError;
      }
    }
    return RunScript(index - kFirstScriptIndex, c.self, c.other, out, frame) ? kStatusNormal : kStatusError;
  }
  RValue args[kMaxFunctionArguments];
  for (int i = 0; i < count; ++i) {
    if (Evaluate(c, node.children[static_cast<size_t>(i)], args[i]) != kStatusNormal) return kStatusError;
  }
  if (index < kFirstScriptIndex) {
    const auto& functions = RegisteredFunctions();
    out.SetReal(0);
    if (index >= 0 && static_cast<size_t>(index) < functions.size()) {
      RValue result;
      functions[static_cast<size_t>(index)].handler(c.self, c.other, count, args, result);
      out = std::move(result);
    }
    return kStatusNormal;
  }
  const auto& ext = ExtensionFunctions();
  RValue result;
  const bool ok = ext.call && ext.call(index - kFirstExtensionIndex, c.self, c.other, count, args, result);
  out = std::move(result);
  return ok ? kStatusNormal : kStatusError;
}

// The stored value of a plain variable (kind 8) held in a variable list, or nullptr
// when it is not one (built-in, other owners) or does not exist; the general read then
// gives the value or the message.
const RValue* PlainCell(Context& c, const RToken& node) {
  const int32_t id = node.index;
  switch (node.owner) {
    case kOwnerLocal: return c.locals ? c.locals->Find(id, 0, &node.hint) : nullptr;
    case kOwnerUnwritten:
      if (id <= kLastBuiltinInstanceId) return nullptr;
      if (IsGlobalVar(id)) return GlobalVariables().Find(id, 0, &node.hint);
      return c.selfVariables->Find(id, 0, &node.hint);
    case kOwnerSelf: return id > kLastBuiltinInstanceId ? c.selfVariables->Find(id, 0, &node.hint) : nullptr;
    case kOwnerGlobal: return GlobalVariables().Find(id, 0, &node.hint);
    default: return nullptr;
  }
}

// Real-only evaluation of a pure subtree; false whenever the full evaluation is needed
// (a string, a missing variable, an operator error), which then runs from the start
// and gives the exact outcome and message. Pure subtrees have no side effects.
bool EvaluateReal(Context& c, const RToken& node, double& out) {
  switch (node.kind) {
    case tok::Constant: out = node.value.real; return true;
    case tok::FixedVariable: {
      const RValue* v = PlainCell(c, node);
      if (!v || !v->IsReal()) return false;
      out = v->real;
      return true;
    }
    case tok::Unary: {
      if (!EvaluateReal(c, node.children[0], out)) return false;
      switch (node.index) {
        case tok::Not: out = out >= 0.5 ? 0 : 1; return true;
        case tok::Plus: return true;
        case tok::Minus: out = -out; return true;
        case tok::BitNot: out = static_cast<double>(~RoundToInt64(out)); return true;
        default: return false;
      }
    }
    case tok::Binary: {
      if (StackNearlyExhausted()) return false;
      double right = 0;
      return EvaluateReal(c, node.children[0], out) && EvaluateReal(c, node.children[1], right) &&
             ApplyRealBinary(node.index, right, out);
    }
    default: return false;
  }
}

int Evaluate(Context& c, const RToken& node, RValue& out) {
  if (node.pure && node.kind != tok::Constant) {
    double value = 0;
    if (EvaluateReal(c, node, value)) {
      out.SetReal(value);
      return kStatusNormal;
    }
  }
  switch (node.kind) {
    case tok::Constant: out = node.value; return kStatusNormal;
    case tok::FixedVariable:
      if (const RValue* v = PlainCell(c, node)) {
        out = *v;
        return kStatusNormal;
      }
      if (node.index >= 0 && node.index <= kLastBuiltinInstanceId &&
          (node.owner == kOwnerUnwritten || node.owner == kOwnerSelf)) {
        // A built-in variable of the running instance (ids below 100000 are never
        // globalvar-marked): its read handler directly.
        const auto& builtins = BuiltinVariables();
        const size_t id = static_cast<size_t>(node.index);
        if (id < builtins.size() && builtins[id].get && builtins[id].get(c.self, 0, out)) return kStatusNormal;
      }
      [[fallthrough]];
    case tok::Variable: {
      Target t;
      if (ResolveTarget(c, node, t) != kStatusNormal) return kStatusError;
      return ReadChecked(c, t, out, node.position, &node.hint);
    }
    case tok::Binary: {
      if (StackNearlyExhausted()) return Fail(c, node.position, kTooDeep);
      const RToken& right = node.children[1];
      if (Evaluate(c, node.children[0], out) != kStatusNormal) return kStatusError;
      // A constant or plain variable on the right is used where it is stored.
      const RValue* direct = right.kind == tok::Constant        ? &right.value
                             : right.kind == tok::FixedVariable ? PlainCell(c, right)
                                                                : nullptr;
      if (direct) {
        if (out.IsReal() && direct->IsReal() && ApplyRealBinary(node.index, direct->real, out.real)) {
          return kStatusNormal;
        }
        return ApplyBinary(c.code, right.position, node.index, *direct, out) ? kStatusNormal : kStatusError;
      }
      RValue r;
      if (Evaluate(c, right, r) != kStatusNormal) return kStatusError;
      if (out.IsReal() && r.IsReal() && ApplyRealBinary(node.index, r.real, out.real)) return kStatusNormal;
      return ApplyBinary(c.code, right.position, node.index, r, out) ? kStatusNormal : kStatusError;
    }
    case tok::Unary:
      if (StackNearlyExhausted()) return Fail(c, node.position, kTooDeep);
      if (Evaluate(c, node.children[0], out) != kStatusNormal) return kStatusError;
      return ApplyUnary(c.code, node.position, node.index, out) ? kStatusNormal : kStatusError;
    case tok::Function: return Call(c, node, out);
    default: return Fail(c, node.position, "(Sub-)expression expected.");
  }
}

int Assign(Context& c, const RToken& node, RValue& result) {
  const RToken& var = node.children[0];
  Target t;
  if (ResolveTarget(c, var, t) != kStatusNormal) return kStatusError;
  RValue value;
  if (Evaluate(c, node.children[1], value) != kStatusNormal) return kStatusError;
  if (node.index == tok::Assign) {
    result = std::move(value);
  } else {
    const int32_t op = CompoundOperator(node.index);
    if (RValue* cell = StoredCell(c, t, &var.hint)) {
      // Changed where it is stored: a string being built keeps a single reference and
      // grows in place. The outcome is the same as reading, combining and storing.
      result = RValue();
      if (!(cell->IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, cell->real)) &&
          !ApplyBinary(c.code, node.position, op, value, *cell)) {
        return kStatusError;
      }
      result = *cell;
      return kStatusNormal;
    }
    if (ReadChecked(c, t, result, node.position, &var.hint) != kStatusNormal) return kStatusError;
    if (!(result.IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, result.real)) &&
        !ApplyBinary(c.code, node.position, op, value, result)) {
      return kStatusError;
    }
  }
  if (!WriteTarget(c, t, result, &var.hint)) return Fail(c, node.position, "Cannot assign to the variable");
  return kStatusNormal;
}

// Runs a loop body; true when the loop goes on, otherwise status holds its outcome.
bool LoopBody(Context& c, const RToken& body, RValue& result, int& status) {
  if (OutOfSteps()) {
    status = Fail(c, body.position, kNoSteps);
    return false;
  }
  const int s = Execute(c, body, result);
  if (s == kStatusNormal || s == kStatusContinue) return true;
  status = s == kStatusBreak ? kStatusNormal : s;
  return false;
}

int EvaluateCondition(Context& c, const RToken& node, double& value, const char* message) {
  if (node.pure && EvaluateReal(c, node, value)) return kStatusNormal;
  RValue v;
  if (Evaluate(c, node, v) != kStatusNormal) return kStatusError;
  if (!v.IsReal()) return Fail(c, node.position, message);
  value = v.real;
  return kStatusNormal;
}

int RunFor(Context& c, CInstance* instance, const RToken& body, RValue& result) {
  CInstance* savedSelf = c.self;
  CInstance* savedOther = c.other;
  CVariableList* savedSelfVariables = c.selfVariables;
  CVariableList* savedOtherVariables = c.otherVariables;
  c.other = c.self;
  c.otherVariables = c.selfVariables;
  c.self = instance;
  c.selfVariables = &Instances().variables(instance);
  const int s = Execute(c, body, result);
  c.self = savedSelf;
  c.other = savedOther;
  c.selfVariables = savedSelfVariables;
  c.otherVariables = savedOtherVariables;
  return s;
}

int WithEach(Context& c, const std::vector<CInstance*>& list, const RToken& body, RValue& result) {
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    if (OutOfSteps()) return Fail(c, body.position, kNoSteps);
    CInstance* inst = list[i];
    if (!LiveInstance(inst)) continue;
    const int s = RunFor(c, inst, body, result);
    if (s == kStatusNormal || s == kStatusContinue) continue;
    return s == kStatusBreak ? kStatusNormal : s;
  }
  return kStatusNormal;
}

int With(Context& c, const RToken& node, RValue& result) {
  RValue v;
  if (Evaluate(c, node.children[0], v) != kStatusNormal) return kStatusError;
  if (!v.IsReal()) return Fail(c, node.children[0].position, "Object id expected");
  const int32_t w = RoundToInt32(v.real);
  const RToken& body = node.children[1];
  int s = kStatusNormal;
  if (w == kOwnerLocal) return Fail(c, node.position, "Cannot use local in with statement.");
  if (w == kOwnerGlobal) return Fail(c, node.position, "Cannot use global in with statement.");
  if (w == kOwnerNoone) return kStatusNormal;
  if (w == kOwnerSelf || w == kOwnerUnwritten) {
    s = RunFor(c, c.self, body, result);
  } else if (w == kOwnerOther) {
    s = RunFor(c, c.other, body, result);
  } else if (w == kOwnerAll) {
    s = WithEach(c, Instances().all(), body, result);
  } else if (w >= kFirstInstanceId) {
    for (CInstance* inst : Instances().all()) {
      if (Instances().id(inst) != w) continue;
      if (LiveInstance(inst)) s = RunFor(c, inst, body, result);
      break;
    }
  } else {
    s = WithEach(c, Instances().ofObject(w), body, result);
  }
  return s == kStatusContinue ? kStatusNormal : s;
}

int Switch(Context& c, const RToken& node, RValue& result) {
  RValue v;
  if (Evaluate(c, node.children[0], v) != kStatusNormal) return kStatusError;
  const size_t n = node.children.size();
  size_t selected = n;
  for (size_t i = 1; i < n && selected == n; ++i) {
    const RToken& child = node.children[i];
    if (child.kind == tok::Default) {
      selected = i;
    } else if (child.kind == tok::Case) {
      RValue cv;
      if (Evaluate(c, child.children[0], cv) != kStatusNormal) return kStatusError;
      if (cv.kind == v.kind && (v.IsReal() ? v.real == cv.real : v.string == cv.string)) selected = i;
    }
  }
  for (size_t i = selected + 1; i < n; ++i) {
    const RToken& child = node.children[i];
    if (child.kind == tok::Case || child.kind == tok::Default) continue;
    const int s = Execute(c, child, result);
    if (s == kStatusBreak) return kStatusNormal;
    if (s != kStatusNormal) return s;
  }
  return kStatusNormal;
}

int Execute(Context& c, const RToken& node, RValue& result) {
  if (StackNearlyExhausted()) return Fail(c, node.position, kTooDeep);
  switch (node.kind) {
    case tok::Function: return Call(c, node, result);
    case tok::Assign: return Assign(c, node, result);
    case tok::Block:
      for (const RToken& child : node.children) {
        const int s = Execute(c, child, result);
        if (s != kStatusNormal) return s;
      }
      return kStatusNormal;
    case tok::If: {
      double cond = 0;
      if (EvaluateCondition(c, node.children[0], cond, "Expression expected") != kStatusNormal) return kStatusError;
      if (cond > 0.5) return Execute(c, node.children[1], result);
      if (node.children.size() > 2) return Execute(c, node.children[2], result);
      return kStatusNormal;
    }
    case tok::While: {
      int status = kStatusNormal;
      for (;;) {
        double cond = 0;
        if (EvaluateCondition(c, node.children[0], cond, "Boolean expression expected") != kStatusNormal) {
          return kStatusError;
        }
        if (cond < 0.5) return kStatusNormal;
        if (!LoopBody(c, node.children[1], result, status)) return status;
      }
    }
    case tok::Do: {
      int status = kStatusNormal;
      for (;;) {
        if (!LoopBody(c, node.children[0], result, status)) return status;
        double cond = 0;
        if (EvaluateCondition(c, node.children[1], cond, "Boolean expression expected") != kStatusNormal) {
          return kStatusError;
        }
        if (cond >= 0.5) return kStatusNormal;
      }
    }
    case tok::For: {
      int s = Execute(c, node.children[0], result);
      if (s != kStatusNormal) return s;
      int status = kStatusNormal;
      for (;;) {
        double cond = 0;
        if (EvaluateCondition(c, node.children[1], cond, "Expression expected") != kStatusNormal) {
          return kStatusError;
        }
        if (cond < 0.5) return kStatusNormal;
        if (!LoopBody(c, node.children[3], result, status)) return status;
        s = Execute(c, node.children[2], result);
        if (s != kStatusNormal) return s;
      }
    }
    case tok::Repeat: {
      RValue count;
      if (Evaluate(c, node.children[0], count) != kStatusNormal) return kStatusError;
      if (!count.IsReal()) return Fail(c, node.children[0].position, "Repeat count must be a number");
      const int64_t n = RoundToInt64(count.real);
      int status = kStatusNormal;
      for (int64_t i = 0; i < n; ++i) {
        if (!LoopBody(c, node.children[1], result, status)) return status;
      }
      return kStatusNormal;
    }
    case tok::Exit: return kStatusExit;
    case tok::Break: return kStatusBreak;
    case tok::Continue: return kStatusContinue;
    case tok::Return:
      if (Evaluate(c, node.children[0], result) != kStatusNormal) return kStatusError;
      return kStatusExit;
    case tok::With: return With(c, node, result);
    case tok::Switch: return Switch(c, node, result);
    case tok::Case: return Fail(c, node.position, "Case statement only allowed inside switch statement.");
    case tok::Default: return Fail(c, node.position, "Default statement only allowed inside switch statement.");
    case tok::Var: return kStatusNormal;
    case tok::GlobalVar:
      for (const RToken& child : node.children) DeclareGlobalVar(child.index);
      return kStatusNormal;
    default: return Fail(c, node.position, "Statement expected.");
  }
}

}  // namespace

bool ExecuteCode(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  CodeErrorFlag() = false;
  if (!code->Compiled()) {
    RecordCodeError(code, 0, "Internal Error: Executing non-compiled code.");
    return false;
  }
  if (code->Kind() == 3) {
    result = code->Constant();
    return true;
  }
  if (!self || !other) {
    RecordCodeError(code, 0, "Internal Error: Executing code for nil instance.");
    return false;
  }
  if (engine == CodeEngine::Instructions) return RunInstructions(code, code->Instructions(), self, other, result);
  const InstanceAccess& access = Instances();
  Context c{{self, other, &access.variables(self), &access.variables(other), std::nullopt}, code};
  const RToken& root = code->Root();
  int status = kStatusNormal;
  if (code->Kind() == 2) {
    status = Evaluate(c, root, result);
  } else if (root.kind == tok::Block) {
    status = Execute(c, root, result);
  } else if (root.kind != tok::EmptyProgram) {
    status = Fail(c, root.position, "This is not a program.");
  }
  return status != kStatusError;
}

bool ExecuteCodeReported(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  if (ExecuteCode(self, other, code, result)) return true;
  ReportRunError(ErrorText(), false);
  CodeErrorFlag() = false;
  return false;
}

bool ExecuteCodeValue(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  if (ExecuteCode(self, other, code, result)) return true;
  result = RValue("ERROR");
  return false;
}

namespace detail {
// Without a bound the count starts so high that no run can spend it.
int64_t stepsLeft = INT64_MAX;
}  // namespace detail

void SetCodeEngine(CodeEngine e) { engine = e; }
CodeEngine CurrentCodeEngine() { return engine; }

void SetExecutionStepLimit(int64_t steps) {
  detail::stepsLeft = steps >= 0 ? steps : INT64_MAX;
}

CInstance* FindInstanceById(int32_t id) {
  CInstance* inst = Instances().findById(id, false);
  return inst && LiveInstance(inst) ? inst : nullptr;
}

}  // namespace hearth
