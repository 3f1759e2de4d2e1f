// The dispatch loop over compiled instructions. The first error is recorded with the
// position of the instruction that met it and ends the whole execution.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/instance_access.h"
#include "code/instructions.h"
#include "code/interpreter.h"
#include "code/operators.h"
#include "code/scripts.h"
#include "code/stack_guard.h"
#include "code/tokens.h"
#include "code/variable_scope.h"
#include "code/variables.h"
#include "base/runner_state.h"

namespace hearth {

namespace {


constexpr const char* kTooDeep = "Recursion too deep.";
constexpr const char* kNoSteps = "Step limit reached.";

// Registers of the executions under way, taken and given back in stack order. Chunks
// never move, so a running execution keeps its register pointer across calls that run
// other code.
class RegisterStack {
 public:
  struct Mark {
    size_t chunk;
    size_t top;
  };

  RValue* Acquire(size_t n, Mark& mark) {
    mark = {current_, top_};
    if (chunks_.empty()) AddChunk(n);
    if (top_ + n > chunks_[current_].size) {
      ++current_;
      if (current_ == chunks_.size() || chunks_[current_].size < n) {
        chunks_.resize(current_);
        AddChunk(n);
      }
      top_ = 0;
    }
    RValue* regs = chunks_[current_].values.get() + top_;
    top_ += n;
    return regs;
  }

  // Strings left in registers are let go so that no text outlives its use.
  void Release(RValue* regs, size_t n, const Mark& mark) {
    for (size_t i = 0; i < n; ++i) {
      if (!regs[i].string.empty()) regs[i].string = RString();
    }
    current_ = mark.chunk;
    top_ = mark.top;
  }

 private:
  struct Chunk {
    std::unique_ptr<RValue[]> values;
    size_t size;
  };
  void AddChunk(size_t atLeast) {
    const size_t size = atLeast > kChunkSize ? atLeast : kChunkSize;
    chunks_.push_back({std::make_unique<RValue[]>(size), size});
  }
  static constexpr size_t kChunkSize = 4096;
  std::vector<Chunk> chunks_;
  size_t current_ = 0;
  size_t top_ = 0;
};

// Namespace-scope rather than function-local: every call uses them, and they need no
// guarded first-use construction (both start empty).
RegisterStack registerStack;

using Target = VariableTarget;

// The instances a with statement runs its body for, and who self and other were.
struct WithState {
  const std::vector<CInstance*>* list = nullptr;  // null: one instance
  CInstance* single = nullptr;
  bool done = false;
  size_t next = 0;
  size_t count = 0;
  CInstance* savedSelf = nullptr;
  CInstance* savedOther = nullptr;
  CVariableList* savedSelfVariables = nullptr;
  CVariableList* savedOtherVariables = nullptr;
};

// The with states of the executions under way, in stack order.
std::vector<WithState> withStack;

// Real 0, as a fresh value, letting go of any text.
inline void Clear(RValue& v) {
  v.kind = ValueKind::Real;
  v.real = 0;
  if (!v.string.empty()) v.string = RString();
}

// Register r about to receive a value by a write that sets only its kind and number (a
// built-in variable's handler, the general read, a script's result): a temporary starts
// as a fresh value, without the text of what it held before. Register 0, the result of
// the whole execution, carries the text it has, as results always have.
inline void FreshTemporary(RValue* regs, int32_t r) {
  if (r != 0) Clear(regs[r]);
}

using Machine = VariableScope;

// Reads with the unknown-variable message placed at position.
bool ReadChecked(const CCode* code, Machine& m, const Target& t, RValue& out, int32_t position, int32_t* hint) {
  if (ReadTarget(m, t, out, hint)) return true;
  if (Runner().GameSettings.UninitializedIsZero) {
    out.SetReal(0);
    return true;
  }
  std::string message = "Unknown variable " + VariableName(t.id);
  if (t.index != 0) message += " or array index out of bounds";
  RecordCodeError(code, position, message);
  return false;
}

// The value a local that was never given one reads as, or the message at position.
bool ReadUnsetLocal(const CCode* code, const CompiledCode& compiled, int32_t reg, RValue& out, int32_t position) {
  if (Runner().GameSettings.UninitializedIsZero) {
    out.SetReal(0);
    return true;
  }
  RecordCodeError(code, position, "Unknown variable " + VariableName(compiled.localIds[static_cast<size_t>(reg - 1)]));
  return false;
}

// Whether the variable the instruction names is globalvar-marked; the answer is kept
// while the marks stay as they were.
inline bool GlobalVarAt(const Instruction& in) {
  if (in.globalGeneration != detail::globalVarGeneration) {
    in.global = IsGlobalVar(in.b);
    in.globalGeneration = detail::globalVarGeneration;
  }
  return in.global;
}

// The variable list that holds a stored (not built-in) variable of a fixed owner, or
// nullptr for the owners and variables the general read and write handle.
[[gnu::always_inline]] inline CVariableList* StoredList(Machine& m, const Instruction& in, int32_t owner, int32_t id) {
  switch (owner) {
    case kOwnerLocal: return m.locals ? &*m.locals : nullptr;
    case kOwnerUnwritten:
      if (id <= kLastBuiltinInstanceId) return nullptr;
      return GlobalVarAt(in) ? &GlobalVariables() : m.selfVariables;
    case kOwnerSelf: return id > kLastBuiltinInstanceId ? m.selfVariables : nullptr;
    case kOwnerOther: return id > kLastBuiltinInstanceId ? m.otherVariables : nullptr;
    case kOwnerGlobal: return &GlobalVariables();
    default: return nullptr;
  }
}

// The stored value of a plain (not built-in, not indexed) variable of a fixed owner, or
// nullptr when there is none; the general read then gives the value or the message.
[[gnu::always_inline]] inline const RValue* PlainCell(Machine& m, const Instruction& in, int32_t owner, int32_t id,
                                                      int32_t* hint) {
  const CVariableList* list = StoredList(m, in, owner, id);
  return list ? list->Find(id, 0, hint) : nullptr;
}

[[gnu::always_inline]] inline Target TargetOf(const Instruction& in, const RValue* regs) {
  Target t{in.c, in.b, 0};
  if (!(in.flags & kConstantOwner)) t.owner = static_cast<int32_t>(regs[in.c].real);
  switch ((in.flags >> kIndexCountShift) & 3) {
    case 1: t.index = static_cast<int32_t>(regs[in.d].real); break;
    case 2:
      t.index = static_cast<int32_t>(regs[in.d].real) * kArrayRowLength + static_cast<int32_t>(regs[in.d + 1].real);
      break;
    default: break;
  }
  return t;
}

void Enter(Machine& m, const WithState& s, CInstance* inst) {
  m.other = s.savedSelf;
  m.otherVariables = s.savedSelfVariables;
  m.self = inst;
  m.selfVariables = &Instances().variables(inst);
}

void Leave(Machine& m, const WithState& s) {
  m.self = s.savedSelf;
  m.other = s.savedOther;
  m.selfVariables = s.savedSelfVariables;
  m.otherVariables = s.savedOtherVariables;
}

// Rounds a real array index in place; the message when it is out of range.
inline const char* ArrayIndex(double& index) {
  const int64_t i = RoundToInt64(index);
  if (i < 0) return "Negative array index";
  if (i >= kArrayRowLength) return "Array index >= 32000";
  index = static_cast<double>(i);
  return nullptr;
}

const char* ConditionMessage(int16_t choice) {
  return choice == 0 ? "Expression expected" : "Boolean expression expected";
}

using ArgumentSlots = std::array<RValue, kMaxFunctionArguments>;
static_assert(sizeof(ArgumentSlots) == sizeof(RValue) * kMaxFunctionArguments);

bool RunCompiled(const CCode* code, const CompiledCode& compiled, CInstance* self, CInstance* other,
                 CVariableList* selfVariables, CVariableList* otherVariables, RValue& result);

bool Dispatch(const CCode* code, const CompiledCode& compiled, Machine& m, RValue* regs, size_t withBase) {
  RValue& result = regs[0];
  std::vector<WithState>& withs = withStack;
  const Instruction* const program = compiled.code.data();
  const RValue* const constants = compiled.constants.data();
  size_t pc = 0;
  const char* message = nullptr;
  for (;;) {
    const Instruction& in = program[pc];
    switch (in.op) {
      case Op::Const: regs[in.a] = constants[in.b]; ++pc; continue;
      case Op::ReadFixed: {
        RValue& out = regs[in.a];
        if (const RValue* v = PlainCell(m, in, in.c, in.b, &in.hint)) {
          out = *v;
          ++pc;
          continue;
        }
        FreshTemporary(regs, in.a);
        if (in.b >= 0 && in.b <= kLastBuiltinInstanceId && (in.c == kOwnerUnwritten || in.c == kOwnerSelf)) {
          // A built-in variable of the running instance (ids below 100000 are never
          // globalvar-marked): its read handler directly.
          const auto& builtins = BuiltinVariables();
          const size_t id = static_cast<size_t>(in.b);
          if (id < builtins.size() && builtins[id].get && builtins[id].get(m.self, 0, out)) {
            ++pc;
            continue;
          }
        }
        if (!ReadChecked(code, m, Target{in.c, in.b, 0}, out, compiled.positions[pc], &in.hint)) return false;
        ++pc;
        continue;
      }
      case Op::ReadLocal:
        if (m.locals) {
          if (const RValue* v = m.locals->Find(in.b, 0, &in.hint)) {
            regs[in.a] = *v;
            ++pc;
            continue;
          }
        }
        FreshTemporary(regs, in.a);
        if (!ReadChecked(code, m, Target{kOwnerLocal, in.b, 0}, regs[in.a], compiled.positions[pc], &in.hint)) {
          return false;
        }
        ++pc;
        continue;
      case Op::ReadReg: {
        const RValue& v = regs[in.b];
        if (v.kind != kUnsetLocal) {
          regs[in.a] = v;
        } else {
          FreshTemporary(regs, in.a);
          if (!ReadUnsetLocal(code, compiled, in.b, regs[in.a], compiled.positions[pc])) return false;
        }
        ++pc;
        continue;
      }
      case Op::ReadArgument: ReadScriptArgument(in.b, regs[in.a]); ++pc; continue;
      case Op::StoreReg: {
        RValue& cell = regs[in.b];
        const bool constant = in.flags & kConstantValue;
        if (in.sub == tok::Assign) {
          if (constant) {
            result = constants[in.a];
          } else {
            result = std::move(regs[in.a]);
          }
          cell = result;
          ++pc;
          continue;
        }
        const RValue& value = constant ? constants[in.a] : regs[in.a];
        const int32_t op = CompoundOperator(in.sub);
        if (cell.IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, cell.real)) {
          if (!result.string.empty()) result.string = RString();
          result.kind = ValueKind::Real;
          result.real = cell.real;
          ++pc;
          continue;
        }
        if (cell.kind != kUnsetLocal) {
          // Changed in place: a string being built keeps a single reference and grows.
          result = RValue();
          if (!(cell.IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, cell.real)) &&
              !ApplyBinary(code, compiled.positions[pc], op, value, cell)) {
            return false;
          }
          result = cell;
          ++pc;
          continue;
        }
        const int32_t position = compiled.positions[pc];
        if (!ReadUnsetLocal(code, compiled, in.b, result, position)) return false;
        if (!(result.IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, result.real)) &&
            !ApplyBinary(code, position, op, value, result)) {
          return false;
        }
        cell = result;
        ++pc;
        continue;
      }
      case Op::Owner: {
        RValue& v = regs[in.a];
        if (!v.IsReal()) {
          message = "Wrong type of variable index";
          break;
        }
        v.real = RoundToInt32(v.real);
        ++pc;
        continue;
      }
      case Op::Index: {
        RValue& v = regs[in.a];
        if (!v.IsReal()) {
          message = "Wrong type of array index";
          break;
        }
        message = ArrayIndex(v.real);
        if (message) break;
        ++pc;
        continue;
      }
      case Op::IndexReg: {
        const RValue& v = regs[in.b];
        double index = v.real;
        if (!v.IsReal()) {
          if (v.kind != kUnsetLocal) {
            message = "Wrong type of array index";
            break;
          }
          RValue zero;
          if (!ReadUnsetLocal(code, compiled, in.b, zero, compiled.positions[pc])) return false;
          index = 0;
        }
        message = ArrayIndex(index);
        if (message) break;
        regs[in.a].SetReal(index);
        ++pc;
        continue;
      }
      case Op::ReadVar: {
        const Target t = TargetOf(in, regs);
        if (in.flags & kConstantOwner) {
          // A stored cell that exists is read where it is.
          if (const CVariableList* list = StoredList(m, in, t.owner, t.id)) {
            if (const RValue* v = list->Find(t.id, t.index, &in.hint)) {
              regs[in.a] = *v;
              ++pc;
              continue;
            }
          }
        }
        FreshTemporary(regs, in.a);
        if (!ReadChecked(code, m, t, regs[in.a], compiled.positions[pc], &in.hint)) return false;
        ++pc;
        continue;
      }
      case Op::Store: {
        const Target t = TargetOf(in, regs);
        const bool constant = in.flags & kConstantValue;
        const RValue& value = constant ? constants[in.a] : regs[in.a];
        const int32_t position = compiled.positions[pc];
        // A built-in variable of the running instance (never globalvar-marked): read and
        // written through its handlers directly, as the general path would reach them.
        const bool builtinOfSelf = (in.flags & kConstantOwner) && t.id >= 0 && t.id <= kLastBuiltinInstanceId &&
                                   (t.owner == kOwnerUnwritten || t.owner == kOwnerSelf);
        if (in.sub == tok::Assign) {
          if (constant) {
            result = value;
          } else {
            result = std::move(regs[in.a]);
          }
          if (in.flags & kConstantOwner) {
            // A stored cell that exists is written where it is.
            if (CVariableList* list = StoredList(m, in, t.owner, t.id)) {
              if (RValue* cell = list->FindMutable(t.id, t.index, &in.hint)) {
                *cell = result;
                ++pc;
                continue;
              }
            }
          }
        } else {
          const int32_t op = CompoundOperator(in.sub);
          CVariableList* list = StoredList(m, in, t.owner, t.id);
          if (RValue* cell = list ? list->FindMutable(t.id, t.index, &in.hint) : nullptr) {
            // Changed where it is stored: a string being built keeps a single reference
            // and grows in place. The outcome is the same as reading, combining and
            // storing.
            result = RValue();
            if (!(cell->IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, cell->real)) &&
                !ApplyBinary(code, position, op, value, *cell)) {
              return false;
            }
            result = *cell;
            ++pc;
            continue;
          }
          if (!(builtinOfSelf && GetInstanceVariable(m.self, t.id, t.index, result, &in.hint)) &&
              !ReadChecked(code, m, t, result, position, &in.hint)) {
            return false;
          }
          if (!(result.IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, result.real)) &&
              !ApplyBinary(code, position, op, value, result)) {
            return false;
          }
        }
        if (builtinOfSelf ? !SetInstanceVariable(m.self, t.id, t.index, result, &in.hint)
                          : !WriteTarget(m, t, result, &in.hint)) {
          message = "Cannot assign to the variable";
          break;
        }
        ++pc;
        continue;
      }
      case Op::Binary: {
        RValue& l = regs[in.a];
        const RValue& r = regs[in.b];
        if (l.IsReal() && r.IsReal() && ApplyRealBinary(in.sub, r.real, l.real)) {
          ++pc;
          continue;
        }
        const int32_t position = compiled.positions[pc];
        if (r.kind == kUnsetLocal) {
          RValue zero;
          if (!ReadUnsetLocal(code, compiled, in.b, zero, position) || !ApplyBinary(code, position, in.sub, zero, l)) {
            return false;
          }
        } else if (!ApplyBinary(code, position, in.sub, r, l)) {
          return false;
        }
        ++pc;
        continue;
      }
      case Op::BinaryK: {
        RValue& l = regs[in.a];
        const RValue& r = constants[in.b];
        if (!(l.IsReal() && r.IsReal() && ApplyRealBinary(in.sub, r.real, l.real)) &&
            !ApplyBinary(code, compiled.positions[pc], in.sub, r, l)) {
          return false;
        }
        ++pc;
        continue;
      }
      case Op::Unary:
        if (!ApplyUnary(code, compiled.positions[pc], in.sub, regs[in.a])) return false;
        ++pc;
        continue;
      case Op::CallEnter:
        if (StackNearlyExhausted()) {
          message = kTooDeep;
          break;
        }
        if (OutOfExecutionSteps()) {
          message = kNoSteps;
          break;
        }
        ++pc;
        continue;
      case Op::Call: {
        RValue* args = regs + in.d;
        const int count = in.c;
        RValue& out = regs[in.a];
        const int32_t index = in.b;
        if (index >= kFirstScriptIndex && index < kFirstExtensionIndex) {
          // The script runs here for the same self and other, with the argument
          // registers as its arguments; the unused ones read as real 0 without being
          // cleared.
          const int32_t number = index - kFirstScriptIndex;
          const CCode* callee = ScriptCode(number);
          FreshTemporary(regs, in.a);
          out.SetReal(0);
          if (!callee) return false;
          // The caller keeps registers for the passed arguments only; all sixteen are
          // made only when the script needs them.
          std::optional<ArgumentValues> spill;
          const detail::ArgumentView previous = detail::currentArguments;
          detail::currentArguments = {reinterpret_cast<ArgumentSlots*>(args), count, &spill};
          bool ok = false;
          if (callee->Compiled() && callee->Kind() == 1) {
            CodeErrorFlag() = false;
            ok = RunCompiled(callee, callee->Instructions(), m.self, m.other, m.selfVariables, m.otherVariables, out);
          } else {
            ok = ExecuteCode(m.self, m.other, callee, out);
          }
          detail::currentArguments = previous;
          if (!ok) {
            out = RValue("ERROR");
            NameScriptInError(number);
            return false;
          }
          ++pc;
          continue;
        }
        // Functions see unused arguments as real 0, as a fresh frame would be.
        for (int i = count; i < kMaxFunctionArguments; ++i) Clear(args[i]);
        if (index < kFirstScriptIndex) {
          const auto& functions = RegisteredFunctions();
          out.SetReal(0);
          if (index >= 0 && static_cast<size_t>(index) < functions.size()) {
            RValue value;
            functions[static_cast<size_t>(index)].handler(m.self, m.other, count, args, value);
            out = std::move(value);
          }
        } else {
          const auto& ext = ExtensionFunctions();
          RValue value;
          const bool ok = ext.call && ext.call(index - kFirstExtensionIndex, m.self, m.other, count, args, value);
          out = std::move(value);
          if (!ok) return false;
        }
        ++pc;
        continue;
      }
      case Op::Jump: pc = static_cast<size_t>(in.a); continue;
      case Op::IfFalse: {
        const RValue& v = regs[in.a];
        if (!v.IsReal()) {
          message = "Expression expected";
          break;
        }
        pc = v.real > 0.5 ? pc + 1 : static_cast<size_t>(in.b);
        continue;
      }
      case Op::LoopTrue: {
        // A condition below one half ends the loop; one that is not a number goes on.
        const RValue& v = regs[in.a];
        if (!v.IsReal()) {
          message = ConditionMessage(in.sub);
          break;
        }
        pc = v.real < 0.5 ? pc + 1 : static_cast<size_t>(in.b);
        continue;
      }
      case Op::UntilFalse: {
        // Only a condition of at least one half ends the loop; one that is not a
        // number goes back.
        const RValue& v = regs[in.a];
        if (!v.IsReal()) {
          message = ConditionMessage(in.sub);
          break;
        }
        pc = v.real >= 0.5 ? pc + 1 : static_cast<size_t>(in.b);
        continue;
      }
      case Op::CompareJump: {
        const RValue& l = regs[in.a];
        const RValue& r = (in.flags & kConstantRight) ? constants[in.b] : regs[in.b];
        double v = 0;
        if (l.IsReal() && r.IsReal()) {
          v = detail::CompareResult(in.sub, l.real - r.real);
        } else {
          RValue compared;
          if (l.kind != kUnsetLocal) {
            compared = l;
          } else if (!ReadUnsetLocal(code, compiled, in.a, compared, in.e)) {
            return false;
          }
          RValue zero;
          const RValue* right = &r;
          if (r.kind == kUnsetLocal) {
            if (!ReadUnsetLocal(code, compiled, in.b, zero, in.d)) return false;
            right = &zero;
          }
          if (!ApplyBinary(code, in.d, in.sub, *right, compared)) return false;
          v = compared.real;
        }
        const bool holds = v > 0.5;  // a comparison gives 0 or 1
        const bool jump = (in.flags & kJumpWhenHolds) ? holds : !holds;
        pc = jump ? static_cast<size_t>(in.c) : pc + 1;
        continue;
      }
      case Op::Step:
        if (OutOfExecutionSteps()) {
          message = kNoSteps;
          break;
        }
        ++pc;
        continue;
      case Op::RepeatInit: {
        RValue& count = regs[in.a];
        if (!count.IsReal()) {
          message = "Repeat count must be a number";
          break;
        }
        count.real = static_cast<double>(RoundToInt64(count.real));
        Clear(regs[in.a + 1]);
        ++pc;
        continue;
      }
      case Op::RepeatTest:
        pc = regs[in.a + 1].real < regs[in.a].real ? pc + 1 : static_cast<size_t>(in.b);
        continue;
      case Op::RepeatNext: {
        RValue& done = regs[in.a + 1];
        done.real += 1;
        pc = done.real < regs[in.a].real ? static_cast<size_t>(in.b) : pc + 1;
        continue;
      }
      case Op::WithBegin: {
        const RValue& v = regs[in.a];
        if (!v.IsReal()) {
          message = "Object id expected";
          break;
        }
        const int32_t w = RoundToInt32(v.real);
        if (w == kOwnerLocal || w == kOwnerGlobal) {
          RecordCodeError(code, in.d,
                          w == kOwnerLocal ? "Cannot use local in with statement."
                                           : "Cannot use global in with statement.");
          return false;
        }
        WithState& s = withs[withBase + static_cast<size_t>(in.b)];
        s = WithState{};
        s.savedSelf = m.self;
        s.savedOther = m.other;
        s.savedSelfVariables = m.selfVariables;
        s.savedOtherVariables = m.otherVariables;
        if (w == kOwnerNoone) {
          pc = static_cast<size_t>(in.c);
          continue;
        }
        if (w == kOwnerSelf || w == kOwnerUnwritten) {
          s.single = m.self;
        } else if (w == kOwnerOther) {
          s.single = m.other;
        } else if (w == kOwnerAll) {
          s.list = &Instances().all();
        } else if (w >= kFirstInstanceId) {
          for (CInstance* inst : Instances().all()) {
            if (Instances().id(inst) != w) continue;
            if (LiveInstance(inst)) s.single = inst;
            break;
          }
          if (!s.single) {
            pc = static_cast<size_t>(in.c);
            continue;
          }
        } else {
          s.list = &Instances().ofObject(w);
        }
        if (s.list) s.count = s.list->size();
        ++pc;
        continue;
      }
      case Op::WithNext: {
        WithState& s = withs[withBase + static_cast<size_t>(in.a)];
        if (!s.list) {
          if (!s.done) {
            s.done = true;
            Enter(m, s, s.single);
            ++pc;
            continue;
          }
          Leave(m, s);
          pc = static_cast<size_t>(in.b);
          continue;
        }
        CInstance* found = nullptr;
        while (s.next < s.count && s.next < s.list->size()) {
          if (OutOfExecutionSteps()) {
            message = kNoSteps;
            break;
          }
          CInstance* inst = (*s.list)[s.next++];
          if (LiveInstance(inst)) {
            found = inst;
            break;
          }
        }
        if (message) break;
        if (found) {
          Enter(m, s, found);
          ++pc;
        } else {
          Leave(m, s);
          pc = static_cast<size_t>(in.b);
        }
        continue;
      }
      case Op::WithBreak: {
        const WithState& s = withs[withBase + static_cast<size_t>(in.a)];
        Leave(m, s);
        // Leaving a with over one instance passes the break on, as leaving a block does.
        pc = static_cast<size_t>(s.list ? in.c : in.b);
        continue;
      }
      case Op::CaseJump: {
        const RValue& v = regs[in.a];
        const RValue& cv = (in.flags & kConstantRight) ? constants[in.b] : regs[in.b];
        const bool same = cv.kind == v.kind && (v.IsReal() ? v.real == cv.real : v.string == cv.string);
        pc = same ? static_cast<size_t>(in.c) : pc + 1;
        continue;
      }
      case Op::DeclareGlobal: DeclareGlobalVar(in.a); ++pc; continue;
      case Op::StackCheck:
        if (StackNearlyExhausted()) {
          message = kTooDeep;
          break;
        }
        ++pc;
        continue;
      case Op::Fail: message = constants[in.a].string.data(); break;
      case Op::Exit: return true;
    }
    RecordCodeError(code, compiled.positions[pc], message);
    return false;
  }
}

}  // namespace

bool RunInstructions(const CCode* code, const CompiledCode& compiled, CInstance* self, CInstance* other,
                     RValue& result) {
  const InstanceAccess& access = Instances();
  return RunCompiled(code, compiled, self, other, &access.variables(self), &access.variables(other), result);
}

namespace {

bool RunCompiled(const CCode* code, const CompiledCode& compiled, CInstance* self, CInstance* other,
                 CVariableList* selfVariables, CVariableList* otherVariables, RValue& result) {
  // Set field by field: brace-initialising would zero the locals list's whole storage on
  // every execution, where only its engaged flag matters.
  Machine m;
  m.self = self;
  m.other = other;
  m.selfVariables = selfVariables;
  m.otherVariables = otherVariables;
  RegisterStack& stack = registerStack;
  RegisterStack::Mark mark;
  const size_t count = static_cast<size_t>(compiled.registers);
  RValue* regs = stack.Acquire(count, mark);
  std::vector<WithState>& withs = withStack;
  const size_t withBase = withs.size();
  if (compiled.withDepth > 0) withs.resize(withBase + static_cast<size_t>(compiled.withDepth));
  regs[0] = std::move(result);
  const size_t locals = compiled.localIds.size();
  for (size_t i = 1; i <= locals; ++i) regs[i].kind = kUnsetLocal;
  const bool ok = Dispatch(code, compiled, m, regs, withBase);
  result = std::move(regs[0]);
  // Registers are shared with later executions, which expect only the two kinds.
  for (size_t i = 1; i <= locals; ++i) regs[i].kind = ValueKind::Real;
  if (compiled.withDepth > 0) withs.resize(withBase);
  stack.Release(regs, count, mark);
  return ok;
}

}  // namespace

}  // namespace hearth
