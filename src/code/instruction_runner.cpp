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

RegisterStack& Registers() {
  static RegisterStack stack;
  return stack;
}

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
std::vector<WithState>& WithStack() {
  static std::vector<WithState> stack;
  return stack;
}

// Real 0, as a fresh value, letting go of any text.
inline void Clear(RValue& v) {
  v.kind = ValueKind::Real;
  v.real = 0;
  if (!v.string.empty()) v.string = RString();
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

// The stored value of a plain variable held in a variable list, or nullptr when it is
// not one (built-in, other owners) or does not exist; the general read then gives the
// value or the message.
const RValue* PlainCell(Machine& m, int32_t owner, int32_t id, int32_t* hint) {
  switch (owner) {
    case kOwnerLocal: return m.locals ? m.locals->Find(id, 0, hint) : nullptr;
    case kOwnerUnwritten:
      if (id <= kLastBuiltinInstanceId) return nullptr;
      if (IsGlobalVar(id)) return GlobalVariables().Find(id, 0, hint);
      return m.selfVariables->Find(id, 0, hint);
    case kOwnerSelf: return id > kLastBuiltinInstanceId ? m.selfVariables->Find(id, 0, hint) : nullptr;
    case kOwnerGlobal: return GlobalVariables().Find(id, 0, hint);
    default: return nullptr;
  }
}

Target TargetOf(const Instruction& in, const RValue* regs) {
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

const char* ConditionMessage(int16_t choice) {
  return choice == 0 ? "Expression expected" : "Boolean expression expected";
}

using ArgumentSlots = std::array<RValue, kMaxFunctionArguments>;
static_assert(sizeof(ArgumentSlots) == sizeof(RValue) * kMaxFunctionArguments);

bool Dispatch(const CCode* code, const CompiledCode& compiled, Machine& m, RValue* regs, size_t withBase) {
  RValue& result = regs[0];
  std::vector<WithState>& withs = WithStack();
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
        if (const RValue* v = PlainCell(m, in.c, in.b, &in.hint)) {
          out = *v;
          ++pc;
          continue;
        }
        // Reads that set only the kind and number keep the text part of what they write
        // over: a temporary starts empty, as the tree walker's fresh ones do.
        if (in.a != 0) Clear(out);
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
        if (in.a != 0) Clear(regs[in.a]);
        if (!ReadChecked(code, m, Target{kOwnerLocal, in.b, 0}, regs[in.a], compiled.positions[pc], &in.hint)) {
          return false;
        }
        ++pc;
        continue;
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
        const int64_t i = RoundToInt64(v.real);
        if (i < 0) {
          message = "Negative array index";
          break;
        }
        if (i >= kArrayRowLength) {
          message = "Array index >= 32000";
          break;
        }
        v.real = static_cast<double>(i);
        ++pc;
        continue;
      }
      case Op::ReadVar:
        if (in.a != 0) Clear(regs[in.a]);
        if (!ReadChecked(code, m, TargetOf(in, regs), regs[in.a], compiled.positions[pc], &in.hint)) return false;
        ++pc;
        continue;
      case Op::Store: {
        const Target t = TargetOf(in, regs);
        const bool constant = in.flags & kConstantValue;
        const RValue& value = constant ? constants[in.a] : regs[in.a];
        const int32_t position = compiled.positions[pc];
        if (in.sub == tok::Assign) {
          if (constant) {
            result = value;
          } else {
            result = std::move(regs[in.a]);
          }
        } else {
          const int32_t op = CompoundOperator(in.sub);
          if (RValue* cell = StoredCell(m, t, &in.hint)) {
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
          if (!ReadChecked(code, m, t, result, position, &in.hint)) return false;
          if (!(result.IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, result.real)) &&
              !ApplyBinary(code, position, op, value, result)) {
            return false;
          }
        }
        if (!WriteTarget(m, t, result, &in.hint)) {
          message = "Cannot assign to the variable";
          break;
        }
        ++pc;
        continue;
      }
      case Op::Binary: {
        RValue& l = regs[in.a];
        const RValue& r = regs[in.b];
        if (!(l.IsReal() && r.IsReal() && ApplyRealBinary(in.sub, r.real, l.real)) &&
            !ApplyBinary(code, compiled.positions[pc], in.sub, r, l)) {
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
        // Unused argument slots are real 0, as a fresh frame would be.
        for (int i = count; i < kMaxFunctionArguments; ++i) Clear(args[i]);
        RValue& out = regs[in.a];
        const int32_t index = in.b;
        if (index >= kFirstScriptIndex && index < kFirstExtensionIndex) {
          if (in.a != 0) Clear(out);  // the script's result starts as a fresh value
          if (!RunScript(index - kFirstScriptIndex, m.self, m.other, out, *reinterpret_cast<ArgumentSlots*>(args))) {
            return false;
          }
        } else if (index < kFirstScriptIndex) {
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
      case Op::LoopFalse:
      case Op::UntilFalse: {
        const RValue& v = regs[in.a];
        if (!v.IsReal()) {
          message = ConditionMessage(in.sub);
          break;
        }
        pc = v.real < 0.5 ? static_cast<size_t>(in.b) : pc + 1;
        continue;
      }
      case Op::CompareJump: {
        const RValue& l = regs[in.a];
        const RValue& r = (in.flags & kConstantRight) ? constants[in.b] : regs[in.b];
        double v = 0;
        if (l.IsReal() && r.IsReal()) {
          v = detail::CompareResult(in.sub, l.real - r.real);
        } else {
          RValue compared = l;
          if (!ApplyBinary(code, in.d, in.sub, r, compared)) return false;
          v = compared.real;
        }
        const bool jump = (in.flags & kJumpUnlessAbove) ? !(v > 0.5) : v < 0.5;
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
      case Op::RepeatNext:
        regs[in.a + 1].real += 1;
        pc = static_cast<size_t>(in.b);
        continue;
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
  Machine m{self, other, &access.variables(self), &access.variables(other), std::nullopt};
  RegisterStack& stack = Registers();
  RegisterStack::Mark mark;
  const size_t count = static_cast<size_t>(compiled.registers);
  RValue* regs = stack.Acquire(count, mark);
  std::vector<WithState>& withs = WithStack();
  const size_t withBase = withs.size();
  if (compiled.withDepth > 0) withs.resize(withBase + static_cast<size_t>(compiled.withDepth));
  regs[0] = std::move(result);
  const bool ok = Dispatch(code, compiled, m, regs, withBase);
  result = std::move(regs[0]);
  withs.resize(withBase);
  stack.Release(regs, count, mark);
  return ok;
}

}  // namespace hearth
