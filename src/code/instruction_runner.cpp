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

  [[gnu::always_inline]] RValue* Acquire(size_t n, Mark& mark) {
    mark = {current_, top_};
    if (top_ + n > size_) [[unlikely]] NextChunk(n);
    RValue* regs = base_ + top_;
    top_ += n;
    return regs;
  }

  // Strings left in registers are let go so that no text outlives its use.
  [[gnu::always_inline]] static void LetGoOfText(RValue* regs, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (!regs[i].string.empty()) regs[i].string = RString();
    }
  }
  [[gnu::always_inline]] void Release(RValue* regs, size_t n, const Mark& mark) {
    LetGoOfText(regs, n);
    if (mark.chunk != current_) [[unlikely]] Use(mark.chunk);
    top_ = mark.top;
  }

 private:
  // Registers hold no text once released, so a chunk's storage is given back without
  // running each value's destructor (4,096 of them at every exit otherwise).
  struct FreeStorage {
    void operator()(RValue* values) const { ::operator delete(values); }
  };
  struct Chunk {
    std::unique_ptr<RValue, FreeStorage> values;
    size_t size;
  };
  static RValue* MakeValues(size_t n) {
    auto* values = static_cast<RValue*>(::operator new(n * sizeof(RValue)));
    std::uninitialized_default_construct_n(values, n);
    return values;
  }
  // Moves on to a chunk with room for n registers (the first one, when there is none).
  void NextChunk(size_t n) {
    size_t next = chunks_.empty() ? 0 : current_ + 1;
    if (next == chunks_.size() || chunks_[next].size < n) {
      chunks_.resize(next);
      const size_t size = n > kChunkSize ? n : kChunkSize;
      chunks_.push_back({std::unique_ptr<RValue, FreeStorage>(MakeValues(size)), size});
    }
    Use(next);
    top_ = 0;
  }
  void Use(size_t chunk) {
    current_ = chunk;
    base_ = chunks_[chunk].values.get();
    size_ = chunks_[chunk].size;
  }
  static constexpr size_t kChunkSize = 4096;
  std::vector<Chunk> chunks_;
  size_t current_ = 0;
  size_t top_ = 0;
  // The chunk in use (none yet: no room).
  RValue* base_ = nullptr;
  size_t size_ = 0;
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

// A script called from running code runs in the same dispatch loop: the caller's place
// is kept here while it runs, instead of on the machine stack.
struct ScriptFrame {
  const CCode* code;
  const CompiledCode* compiled;
  RValue* regs;
  RValue* out;  // the caller's register for the script's value
  const Instruction* ip;  // the call
  size_t withBase;
  RegisterStack::Mark mark;  // where the script's registers were taken
  CInstance* self;
  CInstance* other;
  CVariableList* selfVariables;
  CVariableList* otherVariables;
  std::optional<CVariableList> locals;
  detail::ArgumentView arguments;
  // The arguments, once the script needs all sixteen.
  std::optional<ArgumentValues> spill;
  int32_t number;
};

// Frames are reused and never move: the argument view points into them.
std::vector<std::unique_ptr<ScriptFrame>> scriptFrames;
size_t scriptDepth = 0;

// Script calls nested in one another beyond this end with the recursion message, as a
// run out of machine stack would.
constexpr size_t kMaxScriptDepth = 10000;

[[gnu::always_inline]] inline ScriptFrame& PushScriptFrame() {
  if (scriptDepth == scriptFrames.size()) scriptFrames.push_back(std::make_unique<ScriptFrame>());
  return *scriptFrames[scriptDepth++];
}

// Real 0, as a fresh value, letting go of any text.
inline void Clear(RValue& v) {
  v.kind = ValueKind::Real;
  v.real = 0;
  if (!v.string.empty()) v.string = RString();
}

// A real, letting go of any text: the value of an update that combined reals.
inline void SetRealOnly(RValue& v, double real) {
  if (!v.string.empty()) v.string = RString();
  v.kind = ValueKind::Real;
  v.real = real;
}

// Register r about to receive a value by a write that sets only its kind and number (a
// built-in variable's handler, the general read, a script's result): a temporary starts
// as a fresh value, without the text of what it held before. Register 0, the result of
// the whole execution, carries the text it has, as results always have.
inline void FreshTemporary(RValue* regs, int32_t r) {
  if (r != 0) Clear(regs[r]);
}

using Machine = VariableScope;

// The real of a built-in variable that lies at that place in an instance.
[[gnu::always_inline]] inline double BuiltinField(const CInstance* self, int32_t field) {
  return *reinterpret_cast<const double*>(reinterpret_cast<const char*>(self) + field);
}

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

// The value read from an unset local where unset variables read as 0.
const RValue kZero;

// ReadUnsetLocal for a reader that takes kZero as the value read.
bool UnsetLocalReadsZero(const CCode* code, const CompiledCode& compiled, int32_t reg, int32_t position) {
  RValue zero;
  return ReadUnsetLocal(code, compiled, reg, zero, position);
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
  // An instance's own variables and var locals, far the most common, cost a compare each
  // before the switch's table jump.
  if (owner == kOwnerUnwritten) {
    if (id <= kLastBuiltinInstanceId) return nullptr;
    return GlobalVarAt(in) ? &GlobalVariables() : m.selfVariables;
  }
  if (owner == kOwnerLocal) return m.locals ? &*m.locals : nullptr;
  switch (owner) {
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

// The row and column the instruction's indices name (both 0 without indices).
struct Cell {
  int32_t row = 0;
  int32_t col = 0;
};
[[gnu::always_inline]] inline Cell CellOf(const Instruction& in, const RValue* regs) {
  switch ((in.flags >> kIndexCountShift) & 3) {
    case 1: return {0, static_cast<int32_t>(regs[in.d].real)};
    case 2: return {static_cast<int32_t>(regs[in.d].real), static_cast<int32_t>(regs[in.d + 1].real)};
    default: return {};
  }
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

// The integer a real array index rounds to; the message when it is out of range.
[[gnu::always_inline]] inline const char* ArrayIndexOf(double index, int32_t& out) {
#if defined(__SSE2__) && defined(__x86_64__)
  // A value in range converts as RoundToInt64 would convert it; one out of range or not a
  // number converts to the lowest integer, which takes the general way.
  const int64_t quick = _mm_cvtsd_si64(_mm_set_sd(index));
  if (static_cast<uint64_t>(quick) < static_cast<uint64_t>(kArrayRowLength)) [[likely]] {
    out = static_cast<int32_t>(quick);
    return nullptr;
  }
#endif
  const int64_t i = RoundToInt64(index);
  if (i < 0) return "Negative array index";
  if (i >= kArrayRowLength) return "Array index >= 32000";
  out = static_cast<int32_t>(i);
  return nullptr;
}

// Rounds a real array index in place; the message when it is out of range.
inline const char* ArrayIndex(double& index) {
  int32_t i = 0;
  const char* message = ArrayIndexOf(index, i);
  if (!message) index = static_cast<double>(i);
  return message;
}

const char* ConditionMessage(int16_t choice) {
  return choice == 0 ? "Expression expected" : "Boolean expression expected";
}

using ArgumentSlots = std::array<RValue, kMaxFunctionArguments>;
static_assert(sizeof(ArgumentSlots) == sizeof(RValue) * kMaxFunctionArguments);

// The var locals start an execution unset; registers given back hold only the two kinds
// of value, as later executions expect.
[[gnu::always_inline]] inline void UnsetLocals(const CompiledCode& compiled, RValue* regs) {
  const size_t locals = static_cast<size_t>(compiled.locals);
  for (size_t i = 1; i <= locals; ++i) regs[i].kind = kUnsetLocal;
}
[[gnu::always_inline]] inline void ResetLocals(const CompiledCode& compiled, RValue* regs) {
  const size_t locals = static_cast<size_t>(compiled.locals);
  for (size_t i = 1; i <= locals; ++i) regs[i].kind = ValueKind::Real;
}

// The registers and with states one execution of compiled code needs, taken on top of
// those of the executions under way; its locals start unset, register 0 is the caller's
// to set.
[[gnu::always_inline]] inline RValue* TakeRegisters(const CompiledCode& compiled, RegisterStack::Mark& mark,
                                                    size_t& withBase) {
  RValue* regs = registerStack.Acquire(static_cast<size_t>(compiled.registers), mark);
  // Only with statements use their base: code without them leaves the stack alone.
  withBase = 0;
  if (compiled.withDepth > 0) {
    withBase = withStack.size();
    withStack.resize(withBase + static_cast<size_t>(compiled.withDepth));
  }
  UnsetLocals(compiled, regs);
  return regs;
}

// Gives back what TakeRegisters took (register 0 is left to the caller to move out first).
[[gnu::always_inline]] inline void GiveBackRegisters(const CompiledCode& compiled, RValue* regs,
                                                     const RegisterStack::Mark& mark, size_t withBase) {
  ResetLocals(compiled, regs);
  if (compiled.withDepth > 0) withStack.resize(withBase);
  registerStack.Release(regs, static_cast<size_t>(compiled.registers), mark);
}

// Gives back what a script called from the loop took and puts its caller back in place.
[[gnu::always_inline]] inline void LeaveScript(ScriptFrame& f, Machine& m, const CCode*& code,
                                               const CompiledCode*& compiled, RValue*& regs, size_t& withBase,
                                               const Instruction*& ip) {
  GiveBackRegisters(*compiled, regs, f.mark, withBase);
  detail::currentArguments = f.arguments;
  f.spill.reset();
  // Only a with statement changes self and other; a script without one leaves them as
  // they were.
  if (compiled->withDepth > 0) {
    m.self = f.self;
    m.other = f.other;
    m.selfVariables = f.selfVariables;
    m.otherVariables = f.otherVariables;
  }
  if (m.locals || f.locals) {
    m.locals = std::move(f.locals);
    f.locals.reset();
  }
  code = f.code;
  compiled = f.compiled;
  regs = f.regs;
  withBase = f.withBase;
  ip = f.ip;
}

// A value read into out and combined there by the Binary or BinaryK that follows the read
// (its right operand a constant when constantRight), as the two would leave out; false,
// with nothing changed, unless both operands are reals and the operation succeeds.
[[gnu::always_inline]] inline bool ReadAndCombine(const RValue& v, const Instruction& binary, bool constantRight,
                                                  const RValue* constants, const RValue* regs, RValue& out) {
  const RValue& r = constantRight ? constants[binary.b] : regs[binary.b];
  double left = v.real;
  if (!(v.IsReal() && r.IsReal() && ApplyRealBinary(binary.sub, r.real, left))) return false;
  out.string = v.string;  // as the read would copy it; almost always no text at all
  out.kind = ValueKind::Real;
  out.real = left;
  return true;
}

// A pass under way in the loop (RunEach): between two runs the loop that runs with the
// pass's registers asks for the next instance itself instead of returning. Found through
// passUnderWay, so that the loop keeps no more values at hand than before.
struct PassRun {
  PassInstances* instances;
  bool* errorFlag;
  RValue* regs;
  size_t entry;  // where each run after the first starts
};
PassRun* passUnderWay = nullptr;

// A runner's run for self, its own other, starts with registers and machine as freshly
// taken: locals unset, the result a real 0 (no held register holds text between runs).
[[gnu::always_inline]] inline void StartRun(const CompiledCode& compiled, Machine& m, RValue* regs, CInstance* self,
                                            CVariableList* variables, bool* errorFlag) {
  m.self = self;
  m.other = self;
  m.selfVariables = variables;
  m.otherVariables = variables;
  UnsetLocals(compiled, regs);
  regs[0].kind = ValueKind::Real;
  regs[0].real = 0;
  *errorFlag = false;
}
// What a run leaves in the registers and the machine, taken away as a run that gave its
// registers back would.
[[gnu::always_inline]] inline void EndRun(const CompiledCode& compiled, Machine& m, RValue* regs) {
  ResetLocals(compiled, regs);
  RegisterStack::LetGoOfText(regs, static_cast<size_t>(compiled.registers));
  // Few runs make a var local list: the test spares the call.
  if (m.locals) [[unlikely]] m.locals.reset();
}

// The run that has just ended is put away and the next one set up: false when the pass
// is over. Inline: the loop keeps what it needs at hand anyway.
[[gnu::always_inline]] inline bool NextPassRun(const CompiledCode& compiled, PassRun& pass, Machine& m, RValue* regs) {
  EndRun(compiled, m, regs);
  CVariableList* variables = nullptr;
  CInstance* self = pass.instances->Next(variables);
  if (!self) return false;
  StartRun(compiled, m, regs, self, variables, pass.errorFlag);
  return true;
}

bool Dispatch(const CCode* code, const CompiledCode* compiled, Machine& m, RValue* regs, size_t withBase) {
  const size_t entryDepth = scriptDepth;
  std::vector<WithState>& withs = withStack;
  const Instruction* program = compiled->code.data();
  const RValue* constants = compiled->constants.data();
  const char* message = nullptr;
  // The error flag every script call clears, found at the first one: the game's runtime
  // does not change while code runs.
  bool* errorFlag = nullptr;
  // Each handler jumps straight to the next one's (a branch per handler predicts far
  // better than the switch's single shared one); the switch only starts the run and
  // takes the failures its handlers break out with. Such a jump runs no destructors, so
  // no value that has one may be alive where a handler jumps on.
  static const void* const kHandlers[] = {
      &&L_Const,
      &&L_ReadFixed,
      &&L_ReadBuiltin,
      &&L_ReadLocal,
      &&L_ReadReg,
      &&L_ReadRegBinary,
      &&L_ReadArgument,
      &&L_ReadArgBinary,
      &&L_ReadArgCompare,
      &&L_StoreReg,
      &&L_StoreRegK,
      &&L_UpdateReg,
      &&L_ForNext,
      &&L_ForLoop,
      &&L_Owner,
      &&L_Index,
      &&L_IndexReg,
      &&L_IndexRegs,
      &&L_IndexRead,
      &&L_ReadVar,
      &&L_Store,
      &&L_StoreCell,
      &&L_StoreBuiltin,
      &&L_Binary,
      &&L_BinaryK,
      &&L_Unary,
      &&L_CallEnter,
      &&L_Call,
      &&L_Jump,
      &&L_IfFalse,
      &&L_LoopTrue,
      &&L_UntilFalse,
      &&L_CompareJump,
      &&L_Step,
      &&L_RepeatInit,
      &&L_RepeatTest,
      &&L_RepeatNext,
      &&L_WithBegin,
      &&L_WithNext,
      &&L_WithBreak,
      &&L_CaseJump,
      &&L_CaseTable,
      &&L_DeclareGlobal,
      &&L_StackCheck,
      &&L_Fail,
      &&L_Exit};
  static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == static_cast<size_t>(Op::Exit) + 1);
  const Instruction* ip = program;
// The instruction under way is ip; its index, for its text position, is PC().
#define NEXT() goto* kHandlers[static_cast<size_t>(ip->op)]
#define PC() static_cast<size_t>(ip - program)
// Goes on to the next instruction, or when `taken` jumps to `target`. A jump that lands on
// a Step spends the step as the Step would, failing there, and goes on past it.
#define BRANCH(taken, target)                          \
  if (!(taken)) {                                      \
    ++ip;                                              \
    NEXT();                                            \
  }                                                    \
  if (ip->flags & kStepAtTarget) {                     \
    ip = program + (target);                           \
    if (OutOfExecutionSteps()) {                       \
      message = kNoSteps;                              \
      goto report;                                     \
    }                                                  \
    ++ip;                                              \
  } else {                                             \
    ip = program + (target);                           \
  }                                                    \
  NEXT()
  for (;;) {
    switch (ip->op) {
      case Op::Const: L_Const: regs[ip->a] = constants[ip->b]; ++ip; NEXT();
      case Op::ReadFixed: L_ReadFixed: {
        RValue& out = regs[ip->a];
        if (const RValue* v = PlainCell(m, *ip, ip->c, ip->b, &ip->hint)) {
          out = *v;
          ++ip;
          NEXT();
        }
        FreshTemporary(regs, ip->a);
        if (!ReadChecked(code, m, Target{ip->c, ip->b, 0}, out, compiled->positions[PC()], &ip->hint)) goto failed;
        ++ip;
        NEXT();
      }
      case Op::ReadBuiltin: L_ReadBuiltin: {
        // A built-in variable of the running instance (ids below 100000 are never
        // globalvar-marked; ReadFixed has every other one): its field or its read handler
        // directly.
        RValue& out = regs[ip->a];
        if (ip->e >= 0 && m.self) [[likely]] {
          const double v = BuiltinField(m.self, ip->e);
          if (ip->flags & kThenCompare) {
            const Instruction& test = ip[1];
            const RValue& r = (test.flags & kConstantRight) ? constants[test.b] : regs[test.b];
            if (r.IsReal()) {
              // The test's left register is a temporary only the test reads: not written.
              const bool holds = detail::CompareResult(test.sub, v - r.real) > 0.5;
              ++ip;  // on to the test, which the branch completes
              BRANCH((ip->flags & kJumpWhenHolds) ? holds : !holds, ip->c);
            }
          }
          FreshTemporary(regs, ip->a);
          out.SetReal(v);
          ++ip;
          NEXT();
        }
        FreshTemporary(regs, ip->a);
        if (GetBuiltinVariable(m.self, ip->b, 0, out)) {
          ++ip;
          NEXT();
        }
        if (!ReadChecked(code, m, Target{ip->c, ip->b, 0}, out, compiled->positions[PC()], &ip->hint)) goto failed;
        ++ip;
        NEXT();
      }
      case Op::ReadLocal: L_ReadLocal:
        if (m.locals) {
          if (const RValue* v = m.locals->Find(ip->b, 0, &ip->hint)) {
            regs[ip->a] = *v;
            ++ip;
            NEXT();
          }
        }
        FreshTemporary(regs, ip->a);
        if (!ReadChecked(code, m, Target{kOwnerLocal, ip->b, 0}, regs[ip->a], compiled->positions[PC()], &ip->hint)) {
          goto failed;
        }
        ++ip;
        NEXT();
      case Op::ReadReg: L_ReadReg: {
        const RValue& v = regs[ip->b];
        if (v.kind != kUnsetLocal) {
          regs[ip->a] = v;
        } else {
          FreshTemporary(regs, ip->a);
          if (!ReadUnsetLocal(code, *compiled, ip->b, regs[ip->a], compiled->positions[PC()])) goto failed;
        }
        ++ip;
        NEXT();
      }
      case Op::ReadRegBinary: L_ReadRegBinary:
        // A local as the left operand of arithmetic: read and combined in one step.
        if (!ReadAndCombine(regs[ip->b], ip[1], ip->flags & kConstantRight, constants, regs, regs[ip->a])) {
          goto L_ReadReg;  // nothing changed yet: each part on its own, with its messages
        }
        ip += 2;
        NEXT();
      case Op::ReadArgument: L_ReadArgument: ReadScriptArgument(ip->b, regs[ip->a]); ++ip; NEXT();
      case Op::ReadArgBinary: L_ReadArgBinary: {
        // An argument as the left operand of arithmetic: read and combined in one step.
        const detail::ArgumentView& view = detail::currentArguments;
        if (ip->b < view.count && ReadAndCombine((*view.values)[static_cast<size_t>(ip->b)], ip[1],
                                                 ip->flags & kConstantRight, constants, regs, regs[ip->a])) {
          ip += 2;
          NEXT();
        }
        goto L_ReadArgument;  // nothing changed yet: each part on its own, with its messages
      }
      case Op::ReadArgCompare: L_ReadArgCompare: {
        // An argument tested against a value: read, compared and jumped on in one step.
        const detail::ArgumentView& view = detail::currentArguments;
        if (ip->b < view.count) {
          const RValue& v = (*view.values)[static_cast<size_t>(ip->b)];
          const Instruction& test = ip[1];
          const RValue& r = (test.flags & kConstantRight) ? constants[test.b] : regs[test.b];
          if (v.IsReal() && r.IsReal()) {
            // The test's left register is a temporary only the test reads: not written.
            const bool holds = detail::CompareResult(test.sub, v.real - r.real) > 0.5;
            ++ip;  // on to the test, which the branch completes
            BRANCH((ip->flags & kJumpWhenHolds) ? holds : !holds, ip->c);
          }
        }
        goto L_ReadArgument;
      }
      case Op::StoreReg: L_StoreReg:
        regs[0] = std::move(regs[ip->a]);
        regs[ip->b] = regs[0];
        ++ip;
        NEXT();
      case Op::StoreRegK: L_StoreRegK:
        regs[0] = constants[ip->a];
        regs[ip->b] = regs[0];
        ++ip;
        NEXT();
      case Op::UpdateReg: L_UpdateReg: {
        RValue& cell = regs[ip->b];
        const RValue* valueAt = (ip->flags & kConstantValue) ? &constants[ip->a] : &regs[ip->a];
        const int32_t op = ip->sub;
        if (cell.IsReal() && valueAt->IsReal() && ApplyRealBinary(op, valueAt->real, cell.real)) {
          SetRealOnly(regs[0], cell.real);
          ++ip;
          NEXT();
        }
        // A value taken from a local not given one yet: read first, as on its own.
        if (valueAt->kind == kUnsetLocal) {
          if (!UnsetLocalReadsZero(code, *compiled, ip->a, ip->e)) goto failed;
          valueAt = &kZero;
        }
        const RValue& value = *valueAt;
        if (cell.kind != kUnsetLocal) {
          // Changed in place: a string being built keeps a single reference and grows.
          regs[0] = RValue();
          if (!(cell.IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, cell.real)) &&
              !ApplyBinary(code, compiled->positions[PC()], op, value, cell)) {
            goto failed;
          }
          regs[0] = cell;
          ++ip;
          NEXT();
        }
        const int32_t position = compiled->positions[PC()];
        RValue& result = regs[0];
        if (!ReadUnsetLocal(code, *compiled, ip->b, result, position)) goto failed;
        if (!(result.IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, result.real)) &&
            !ApplyBinary(code, position, op, value, result)) {
          goto failed;
        }
        cell = result;
        ++ip;
        NEXT();
      }
      case Op::ForNext: L_ForNext: {
        // A loop's step and test: the local changed by a constant, then compared.
        RValue& cell = regs[ip->b];
        const RValue& value = constants[ip->a];
        if (!(cell.IsReal() && value.IsReal() && ApplyRealBinary(ip->sub, value.real, cell.real))) {
          goto L_UpdateReg;  // nothing changed yet: the general update, then the test on its own
        }
        SetRealOnly(regs[0], cell.real);
        ++ip;  // on to the test, which the branch completes
        const RValue& r = (ip->flags & kConstantRight) ? constants[ip->b] : regs[ip->b];
        if (!r.IsReal()) NEXT();
        const bool holds = detail::CompareResult(ip->sub, cell.real - r.real) > 0.5;
        BRANCH(holds == ((ip->flags & kJumpWhenHolds) != 0), ip->c);
      }
      case Op::ForLoop: L_ForLoop: {
        // ForNext with its step, test and jump fixed when compiled: only the kinds of the
        // local and of the limit are left to check.
        RValue& cell = regs[ip->b];
        const Instruction& test = ip[1];
        // A constant limit is a real: the loop is made a ForLoop only then.
        double limit;
        if (test.flags & kConstantRight) {
          limit = constants[test.b].real;
        } else {
          const RValue& l = regs[test.b];
          if (!l.IsReal()) goto L_ForNext;
          limit = l.real;
        }
        if (!cell.IsReal()) goto L_ForNext;
        const double value = cell.real + constants[ip->a].real;
        cell.real = value;
        SetRealOnly(regs[0], value);
        if (!(value - limit < 0)) {
          ip += 2;
          NEXT();
        }
        ip = program + test.c;  // the Step at the top of the loop, spent here
        if (OutOfExecutionSteps()) {
          message = kNoSteps;
          goto report;
        }
        ++ip;
        NEXT();
      }
      case Op::Owner: L_Owner: {
        RValue& v = regs[ip->a];
        if (!v.IsReal()) {
          message = "Wrong type of variable index";
          break;
        }
        v.real = RoundToInt32(v.real);
        ++ip;
        NEXT();
      }
      case Op::Index: L_Index: {
        RValue& v = regs[ip->a];
        if (!v.IsReal()) {
          message = "Wrong type of array index";
          break;
        }
        message = ArrayIndex(v.real);
        if (message) break;
        ++ip;
        NEXT();
      }
      case Op::IndexReg: L_IndexReg: {
        const RValue& v = regs[ip->b];
        double index = v.real;
        if (!v.IsReal()) {
          if (v.kind != kUnsetLocal) {
            message = "Wrong type of array index";
            break;
          }
          RValue zero;
          if (!ReadUnsetLocal(code, *compiled, ip->b, zero, compiled->positions[PC()])) goto failed;
          index = 0;
        }
        message = ArrayIndex(index);
        if (message) break;
        regs[ip->a].SetReal(index);
        ++ip;
        NEXT();
      }
      case Op::IndexRegs: L_IndexRegs: {
        // Both indices valid: each becomes its integer. Otherwise each on its own, from
        // the first, with nothing changed yet.
        const RValue& first = regs[ip->b];
        const RValue& second = regs[ip[1].b];
        double row = first.real;
        double col = second.real;
        if (first.IsReal() && second.IsReal() && !ArrayIndex(row) && !ArrayIndex(col)) {
          regs[ip->a].SetReal(row);
          regs[ip[1].a].SetReal(col);
          ip += 2;
          NEXT();
        }
        goto L_IndexReg;
      }
      case Op::IndexRead: L_IndexRead: {
        // A stored cell at indices held in locals, read in one step. A bad index, a missing
        // cell or an owner the general read handles goes the way of the parts, from the
        // first, with nothing changed yet.
        const Instruction& read = ip[ip->d];
        const RValue& first = regs[ip->b];
        int32_t row = 0;
        int32_t col = 0;
        if (first.IsReal() && !ArrayIndexOf(first.real, col)) {
          bool valid = true;
          if (ip->d == 2) {
            const RValue& second = regs[ip[1].b];
            row = col;
            valid = second.IsReal() && !ArrayIndexOf(second.real, col);
          }
          if (valid) {
            if (const CVariableList* list = StoredList(m, read, read.c, read.b)) {
              if (const RValue* v = list->FindCell(read.b, row, col, &read.hint)) {
                // The index registers are temporaries only the skipped ReadVar reads, and
                // the element's register one only the UpdateReg reads: neither is written
                // when nothing reads it.
                if (ip->flags & kThenUpdate) {
                  // The element combined into a local by the UpdateReg after the read.
                  const Instruction& update = ip[ip->d + 1];
                  RValue& cell = regs[update.b];
                  if (cell.IsReal() && v->IsReal() && ApplyRealBinary(update.sub, v->real, cell.real)) {
                    SetRealOnly(regs[0], cell.real);
                    ip += ip->d + 2;
                    NEXT();
                  }
                }
                regs[read.a] = *v;
                ip += ip->d + 1;
                NEXT();
              }
            }
          }
        }
        goto L_IndexReg;
      }
      case Op::ReadVar: L_ReadVar: {
        if (ip->flags & kConstantOwner) {
          // A stored cell that exists is read where it is.
          if (const CVariableList* list = StoredList(m, *ip, ip->c, ip->b)) {
            const Cell cell = CellOf(*ip, regs);
            if (const RValue* v = list->FindCell(ip->b, cell.row, cell.col, &ip->hint)) {
              regs[ip->a] = *v;
              ++ip;
              NEXT();
            }
          }
        }
        const Target t = TargetOf(*ip, regs);
        FreshTemporary(regs, ip->a);
        if (!ReadChecked(code, m, t, regs[ip->a], compiled->positions[PC()], &ip->hint)) goto failed;
        ++ip;
        NEXT();
      }
      case Op::Store: L_Store: {
        const bool constant = ip->flags & kConstantValue;
        if (ip->sub == tok::Assign) {
          if (constant) {
            regs[0] = constants[ip->a];
          } else {
            regs[0] = std::move(regs[ip->a]);
          }
          if (ip->flags & kConstantOwner) {
            // The cell is written where it is stored, made first when new, in the list the
            // general write would reach.
            if (CVariableList* list = StoredList(m, *ip, ip->c, ip->b)) {
              const Cell at = CellOf(*ip, regs);
              list->CellForWrite(ip->b, at.row, at.col, &ip->hint) = regs[0];
              ++ip;
              NEXT();
            }
          }
        }
        // The owner and index registers are apart from the value's, which the plain
        // assignment above has moved on already.
        const Target t = TargetOf(*ip, regs);
        const RValue& value = constant ? constants[ip->a] : regs[ip->a];
        const int32_t position = compiled->positions[PC()];
        // A built-in variable of the running instance (never globalvar-marked): read and
        // written through its handlers directly, as the general path would reach them.
        const bool builtinOfSelf = (ip->flags & kConstantOwner) && t.id >= 0 && t.id <= kLastBuiltinInstanceId &&
                                   (t.owner == kOwnerUnwritten || t.owner == kOwnerSelf);
        if (ip->sub != tok::Assign) {
          const int32_t op = ip->sub;
          CVariableList* list = StoredList(m, *ip, t.owner, t.id);
          if (RValue* cell = list ? list->FindMutable(t.id, t.index, &ip->hint) : nullptr) {
            if (cell->IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, cell->real)) {
              RValue& result = regs[0];
              result.string = cell->string;  // as the copy below would; almost always none
              result.kind = ValueKind::Real;
              result.real = cell->real;
              ++ip;
              NEXT();
            }
            // Changed where it is stored: a string being built keeps a single reference
            // and grows in place. The outcome is the same as reading, combining and
            // storing.
            regs[0] = RValue();
            if (!(cell->IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, cell->real)) &&
                !ApplyBinary(code, position, op, value, *cell)) {
              goto failed;
            }
            regs[0] = *cell;
            ++ip;
            NEXT();
          }
          if (!(builtinOfSelf && GetBuiltinVariable(m.self, t.id, t.index, regs[0])) &&
              !ReadChecked(code, m, t, regs[0], position, &ip->hint)) {
            goto failed;
          }
          if (!(regs[0].IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, regs[0].real)) &&
              !ApplyBinary(code, position, op, value, regs[0])) {
            goto failed;
          }
        }
        if (builtinOfSelf ? !SetBuiltinVariable(m.self, t.id, t.index, regs[0])
                          : !WriteTarget(m, t, regs[0], &ip->hint)) {
          message = "Cannot assign to the variable";
          break;
        }
        ++ip;
        NEXT();
      }
      case Op::StoreCell: L_StoreCell:
        // The element is written where it is stored, made first when new, in the list the
        // general write would reach; any other owner goes the general way.
        if (CVariableList* list = StoredList(m, *ip, ip->c, ip->b)) {
          const Cell at = CellOf(*ip, regs);
          RValue& cell = list->CellForWrite(ip->b, at.row, at.col, &ip->hint);
          regs[0] = std::move(regs[ip->a]);
          cell = regs[0];
          ++ip;
          NEXT();
        }
        goto L_Store;
      case Op::StoreBuiltin: L_StoreBuiltin: {
        // As Store does for a built-in variable of the running instance: no list holds it.
        const bool constant = ip->flags & kConstantValue;
        const RValue& value = constant ? constants[ip->a] : regs[ip->a];
        if (ip->sub == tok::Assign) {
          if (constant) {
            regs[0] = value;
          } else {
            regs[0] = std::move(regs[ip->a]);
          }
        } else {
          const int32_t op = ip->sub;
          if (ip->e >= 0 && m.self) [[likely]] {
            // A real field combined with a real where it is read; anything else (text, a
            // failing operator) the general way, from the field's value.
            const double field = BuiltinField(m.self, ip->e);
            double combined = field;
            if (value.IsReal() && ApplyRealBinary(op, value.real, combined)) [[likely]] {
              regs[0].SetReal(combined);
              goto L_SetBuiltin;
            }
            regs[0].SetReal(field);
          } else if (!GetBuiltinVariable(m.self, ip->b, 0, regs[0]) &&
              !ReadChecked(code, m, Target{ip->c, ip->b, 0}, regs[0], compiled->positions[PC()], &ip->hint)) {
            goto failed;
          }
          if (!(regs[0].IsReal() && value.IsReal() && ApplyRealBinary(op, value.real, regs[0].real)) &&
              !ApplyBinary(code, compiled->positions[PC()], op, value, regs[0])) {
            goto failed;
          }
        }
      L_SetBuiltin:
        if (!SetBuiltinVariable(m.self, ip->b, 0, regs[0])) {
          message = "Cannot assign to the variable";
          break;
        }
        ++ip;
        NEXT();
      }
      case Op::Binary: L_Binary: {
        RValue& l = regs[ip->a];
        const RValue& r = regs[ip->b];
        if (l.IsReal() && r.IsReal() && ApplyRealBinary(ip->sub, r.real, l.real)) {
          ++ip;
          NEXT();
        }
        const int32_t position = compiled->positions[PC()];
        if (r.kind == kUnsetLocal) {
          RValue zero;
          if (!ReadUnsetLocal(code, *compiled, ip->b, zero, position) || !ApplyBinary(code, position, ip->sub, zero, l)) {
            goto failed;
          }
        } else if (!ApplyBinary(code, position, ip->sub, r, l)) {
          goto failed;
        }
        ++ip;
        NEXT();
      }
      case Op::BinaryK: L_BinaryK: {
        RValue& l = regs[ip->a];
        const RValue& r = constants[ip->b];
        if (!(l.IsReal() && r.IsReal() && ApplyRealBinary(ip->sub, r.real, l.real)) &&
            !ApplyBinary(code, compiled->positions[PC()], ip->sub, r, l)) {
          goto failed;
        }
        ++ip;
        NEXT();
      }
      case Op::Unary: L_Unary:
        if (!ApplyUnary(code, compiled->positions[PC()], ip->sub, regs[ip->a])) goto failed;
        ++ip;
        NEXT();
      case Op::CallEnter: L_CallEnter:
        if (StackNearlyExhausted()) {
          message = kTooDeep;
          break;
        }
        if (OutOfExecutionSteps()) {
          message = kNoSteps;
          break;
        }
        ++ip;
        NEXT();
      case Op::Call: L_Call: {
        RValue* args = regs + ip->d;
        const int count = ip->c;
        RValue& out = regs[ip->a];
        const int32_t index = ip->b;
        if (index >= kFirstScriptIndex && index < kFirstExtensionIndex) {
          // The script runs for the same self and other, with the argument registers as
          // its arguments; the unused ones read as real 0 without being cleared.
          const int32_t number = index - kFirstScriptIndex;
          const CCode* callee = ScriptCode(number);
          if (callee && callee->Compiled() && callee->Kind() == 1 && scriptDepth < kMaxScriptDepth) [[likely]] {
            ScriptFrame& f = PushScriptFrame();
            f.code = code;
            f.compiled = compiled;
            f.regs = regs;
            f.out = &out;
            f.ip = ip;
            f.withBase = withBase;
            if (callee->Instructions().withDepth > 0) {  // see LeaveScript
              f.self = m.self;
              f.other = m.other;
              f.selfVariables = m.selfVariables;
              f.otherVariables = m.otherVariables;
            }
            if (m.locals) {
              f.locals = std::move(m.locals);
              m.locals.reset();
            }
            f.arguments = detail::currentArguments;
            f.number = number;
            // The caller keeps registers for the passed arguments only; all sixteen are
            // made only when the script needs them.
            detail::currentArguments = {reinterpret_cast<ArgumentSlots*>(args), count, &f.spill};
            if (!errorFlag) errorFlag = &CodeErrorFlag();
            *errorFlag = false;
            code = callee;
            compiled = &callee->Instructions();
            program = compiled->code.data();
            constants = compiled->constants.data();
            RValue* calleeRegs = TakeRegisters(*compiled, f.mark, withBase);
            // The script's result starts as real 0. Registers not in use hold no text, so
            // only a call whose value is the caller's own result brings the text that one
            // has, as results always do; the caller's register gets the value at the end.
            if (ip->a == 0) {
              out.SetReal(0);
              calleeRegs[0] = std::move(out);
            } else {
              calleeRegs[0].kind = ValueKind::Real;
              calleeRegs[0].real = 0;
            }
            regs = calleeRegs;
            ip = program + compiled->callEntry;
            NEXT();
          }
          FreshTemporary(regs, ip->a);
          out.SetReal(0);
          if (!callee) goto failed;
          if (callee->Compiled() && callee->Kind() == 1) {
            message = kTooDeep;
            break;
          }
          bool ok = false;
          {
            // Its own scope: no value with a destructor may be alive where a handler
            // jumps on to the next one.
            std::optional<ArgumentValues> spill;
            const ArgumentScope scope({reinterpret_cast<ArgumentSlots*>(args), count, &spill});
            ok = ExecuteCode(m.self, m.other, callee, out);
          }
          if (!ok) {
            out = RValue("ERROR");
            NameScriptInError(number);
            goto failed;
          }
          ++ip;
          NEXT();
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
          if (!ok) goto failed;
        }
        ++ip;
        NEXT();
      }
      case Op::Jump: L_Jump: ip = program + ip->a; NEXT();
      case Op::IfFalse: L_IfFalse: {
        const RValue& v = regs[ip->a];
        if (!v.IsReal()) {
          message = "Expression expected";
          break;
        }
        ip = v.real > 0.5 ? ip + 1 : program + ip->b;
        NEXT();
      }
      case Op::LoopTrue: L_LoopTrue: {
        // A condition below one half ends the loop; one that is not a number goes on.
        const RValue& v = regs[ip->a];
        if (!v.IsReal()) {
          message = ConditionMessage(ip->sub);
          break;
        }
        BRANCH(!(v.real < 0.5), ip->b);
      }
      case Op::UntilFalse: L_UntilFalse: {
        // Only a condition of at least one half ends the loop; one that is not a
        // number goes back.
        const RValue& v = regs[ip->a];
        if (!v.IsReal()) {
          message = ConditionMessage(ip->sub);
          break;
        }
        BRANCH(!(v.real >= 0.5), ip->b);
      }
      case Op::CompareJump: L_CompareJump: {
        const RValue& l = regs[ip->a];
        const RValue& r = (ip->flags & kConstantRight) ? constants[ip->b] : regs[ip->b];
        double v = 0;
        if (l.IsReal() && r.IsReal()) {
          v = detail::CompareResult(ip->sub, l.real - r.real);
        } else {
          RValue compared;
          if (l.kind != kUnsetLocal) {
            compared = l;
          } else if (!ReadUnsetLocal(code, *compiled, ip->a, compared, ip->e)) {
            goto failed;
          }
          RValue zero;
          const RValue* right = &r;
          if (r.kind == kUnsetLocal) {
            if (!ReadUnsetLocal(code, *compiled, ip->b, zero, ip->d)) goto failed;
            right = &zero;
          }
          if (!ApplyBinary(code, ip->d, ip->sub, *right, compared)) goto failed;
          v = compared.real;
        }
        const bool holds = v > 0.5;  // a comparison gives 0 or 1
        BRANCH((ip->flags & kJumpWhenHolds) ? holds : !holds, ip->c);
      }
      case Op::Step: L_Step:
        if (OutOfExecutionSteps()) {
          message = kNoSteps;
          break;
        }
        ++ip;
        NEXT();
      case Op::RepeatInit: L_RepeatInit: {
        RValue& count = regs[ip->a];
        if (!count.IsReal()) {
          message = "Repeat count must be a number";
          break;
        }
        count.real = static_cast<double>(RoundToInt64(count.real));
        Clear(regs[ip->a + 1]);
        ++ip;
        NEXT();
      }
      case Op::RepeatTest: L_RepeatTest:
        ip = regs[ip->a + 1].real < regs[ip->a].real ? ip + 1 : program + ip->b;
        NEXT();
      case Op::RepeatNext: L_RepeatNext: {
        RValue& done = regs[ip->a + 1];
        done.real += 1;
        BRANCH(done.real < regs[ip->a].real, ip->b);
      }
      case Op::WithBegin: L_WithBegin: {
        const RValue& v = regs[ip->a];
        if (!v.IsReal()) {
          message = "Object id expected";
          break;
        }
        const int32_t w = RoundToInt32(v.real);
        if (w == kOwnerLocal || w == kOwnerGlobal) {
          RecordCodeError(code, ip->d,
                          w == kOwnerLocal ? "Cannot use local in with statement."
                                           : "Cannot use global in with statement.");
          goto failed;
        }
        WithState& s = withs[withBase + static_cast<size_t>(ip->b)];
        s = WithState{};
        s.savedSelf = m.self;
        s.savedOther = m.other;
        s.savedSelfVariables = m.selfVariables;
        s.savedOtherVariables = m.otherVariables;
        if (w == kOwnerNoone) {
          ip = program + ip->c;
          NEXT();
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
            ip = program + ip->c;
            NEXT();
          }
        } else {
          s.list = &Instances().ofObject(w);
        }
        if (s.list) s.count = s.list->size();
        ++ip;
        NEXT();
      }
      case Op::WithNext: L_WithNext: {
        WithState& s = withs[withBase + static_cast<size_t>(ip->a)];
        if (!s.list) {
          if (!s.done) {
            s.done = true;
            Enter(m, s, s.single);
            ++ip;
            NEXT();
          }
          Leave(m, s);
          ip = program + ip->b;
          NEXT();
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
          ++ip;
        } else {
          Leave(m, s);
          ip = program + ip->b;
        }
        NEXT();
      }
      case Op::WithBreak: L_WithBreak: {
        const WithState& s = withs[withBase + static_cast<size_t>(ip->a)];
        Leave(m, s);
        // Leaving a with over one instance passes the break on, as leaving a block does.
        ip = program + (s.list ? ip->c : ip->b);
        NEXT();
      }
      case Op::CaseJump: L_CaseJump: {
        const RValue& v = regs[ip->a];
        const RValue& cv = (ip->flags & kConstantRight) ? constants[ip->b] : regs[ip->b];
        const bool same = cv.kind == v.kind && (v.IsReal() ? v.real == cv.real : v.string == cv.string);
        ip = same ? program + ip->c : ip + 1;
        NEXT();
      }
      case Op::CaseTable: L_CaseTable: {
        // The first case of the run whose value equals r[a]; text matches none of them.
        const RValue& v = regs[ip->a];
        if (v.IsReal()) {
          for (int32_t j = 0; j < ip->d; ++j) {
            if (constants[ip[j].b].real == v.real) {
              ip = program + ip[j].c;
              NEXT();
            }
          }
        }
        ip += ip->d;
        NEXT();
      }
      case Op::DeclareGlobal: L_DeclareGlobal: DeclareGlobalVar(ip->a); ++ip; NEXT();
      case Op::StackCheck: L_StackCheck:
        if (StackNearlyExhausted()) {
          message = kTooDeep;
          break;
        }
        ++ip;
        NEXT();
      case Op::Fail: L_Fail: message = constants[ip->a].string.data(); break;
      case Op::Exit: L_Exit: {
        if (scriptDepth == entryDepth) {
          // Code that runs inside a pass's run (a nested event) has registers of its own.
          if (PassRun* pass = passUnderWay; pass && pass->regs == regs) [[unlikely]] {
            if (NextPassRun(*compiled, *pass, m, regs)) {
              ip = program + pass->entry;
              NEXT();
            }
          }
          return true;
        }
        // The script called from this loop ends: its value goes to the caller's register
        // before its own registers are given back.
        ScriptFrame& f = *scriptFrames[--scriptDepth];
        *f.out = std::move(regs[0]);
        LeaveScript(f, m, code, compiled, regs, withBase, ip);
        program = compiled->code.data();
        constants = compiled->constants.data();
        ++ip;
        NEXT();
      }
    }
  report:
    RecordCodeError(code, compiled->positions[PC()], message);
    goto failed;
  }
failed:
  if (scriptDepth > entryDepth) {
    // Every script under way in this loop fails in turn, innermost first: its call gives
    // "ERROR" and the message names it, outermost script first.
    std::vector<int32_t> failedScripts;
    while (scriptDepth > entryDepth) {
      ScriptFrame& f = *scriptFrames[--scriptDepth];
      LeaveScript(f, m, code, compiled, regs, withBase, ip);
      regs[ip->a] = RValue("ERROR");
      failedScripts.push_back(f.number);
    }
    NameScriptsInError(failedScripts);
  }
  return false;
}
#undef NEXT
#undef PC
#undef BRANCH

[[gnu::always_inline]] inline bool RunCompiled(const CCode* code, const CompiledCode& compiled, CInstance* self,
                                               CInstance* other, CVariableList* selfVariables,
                                               CVariableList* otherVariables, RValue& result) {
  // Set field by field: brace-initialising would zero the locals list's whole storage on
  // every execution, where only its engaged flag matters.
  Machine m;
  m.self = self;
  m.other = other;
  m.selfVariables = selfVariables;
  m.otherVariables = otherVariables;
  RegisterStack::Mark mark;
  size_t withBase = 0;
  RValue* regs = TakeRegisters(compiled, mark, withBase);
  regs[0] = std::move(result);
  const bool ok = Dispatch(code, &compiled, m, regs, withBase);
  result = std::move(regs[0]);
  GiveBackRegisters(compiled, regs, mark, withBase);
  return ok;
}

// ExecuteCode's checks and run, inlined into the entry points every event goes through.
[[gnu::always_inline]] inline bool Execute(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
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
  const InstanceAccess& access = Instances();
  // Events run with other the instance itself: its variables are looked up once.
  CVariableList* selfVariables = &access.variables(self);
  CVariableList* otherVariables = other == self ? selfVariables : &access.variables(other);
  return RunCompiled(code, code->Instructions(), self, other, selfVariables, otherVariables, result);
}

}  // namespace

bool ExecuteCode(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  return Execute(self, other, code, result);
}

bool ExecuteCodeReported(CInstance* self, CInstance* other, const CCode* code, RValue& result) {
  if (Execute(self, other, code, result)) return true;
  ReportRunError(ErrorText(), false);
  CodeErrorFlag() = false;
  return false;
}

void InstanceCodeRunner::RunGeneral(CInstance* self, const CCode* code) {
  RValue unused;
  ExecuteCodeReported(self, self, code, unused);
}

bool InstanceCodeRunner::Prepare(const CCode* code) {
  // Code that is not plainly compiled, a constant and with statements (whose states sit
  // on a stack of their own) go the general way.
  if (!code->Compiled() || code->Kind() == 3 || code->Instructions().withDepth > 0) return false;
  const size_t registers = static_cast<size_t>(code->Instructions().registers);
  if (registers > held_) {
    // Nothing runs above the held registers between two runs: they are given back and
    // taken anew, more of them, at the same place.
    LetGo();
    RegisterStack::Mark mark;
    regs_ = registerStack.Acquire(registers, mark);
    held_ = registers;
    markChunk_ = mark.chunk;
    markTop_ = mark.top;
    errorFlag_ = &CodeErrorFlag();
  }
  return true;
}

void InstanceCodeRunner::RunPrepared(CInstance* self, const CCode* code) {
  const CompiledCode& compiled = code->Instructions();
  Machine m;
  StartRun(compiled, m, regs_, self, &Instances().variables(self), errorFlag_);
  const bool ok = Dispatch(code, &compiled, m, regs_, 0);
  EndRun(compiled, m, regs_);
  if (!ok) ReportFailedRun();
}

void InstanceCodeRunner::ReportFailedRun() {
  ReportRunError(ErrorText(), false);
  *errorFlag_ = false;
}

void InstanceCodeRunner::RunEach(const CCode* code, PassInstances& instances) {
  const CompiledCode& compiled = code->Instructions();
  RValue* regs = regs_;
  // Every run starts at the same depth of the machine stack, and the code's opening
  // stack check would look at a frame a little below this one: well away from the end of
  // the stack it cannot fail, and the runs after the first pass over it.
  PassRun pass{&instances, errorFlag_, regs,
               StackNearlyExhausted(kStackCheckMargin) ? 0 : static_cast<size_t>(compiled.callEntry)};
  struct UnderWay {
    PassRun* const outer = passUnderWay;
    explicit UnderWay(PassRun* pass) { passUnderWay = pass; }
    ~UnderWay() { passUnderWay = outer; }
  } underWay(&pass);
  Machine m;
  for (;;) {
    CVariableList* variables = nullptr;
    CInstance* self = instances.Next(variables);
    if (!self) return;
    StartRun(compiled, m, regs, self, variables, errorFlag_);
    // Runs on until the pass is over, or until a run fails.
    if (Dispatch(code, &compiled, m, regs, 0)) return;
    EndRun(compiled, m, regs);
    ReportFailedRun();
  }
}

void InstanceCodeRunner::LetGo() {
  if (!regs_) return;
  registerStack.Release(regs_, held_, RegisterStack::Mark{markChunk_, markTop_});
  regs_ = nullptr;
  held_ = 0;
}

}  // namespace hearth
