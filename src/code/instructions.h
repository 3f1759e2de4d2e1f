#pragma once
// The compiled form of a piece of code: a flat array of register instructions made once
// from the checked code tree, with the text position of each instruction beside it and
// the constants in a table. One dispatch loop (instruction_runner.cpp) runs it.
// Register 0 holds the result of the execution: the value of the last assignment, call
// or return of a program, the value of an expression.

#include <cstdint>
#include <memory>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

class CCode;
struct RToken;

enum class Op : uint8_t {
  Const,          // r[a] = k[b]
  ReadFixed,      // r[a] = variable b of the fixed owner c
  ReadBuiltin,    // r[a] = built-in variable b of the running instance (owner c: unwritten or self); e: where
                  // in an instance the real it gives lies, or -1. With kThenCompare the CompareJump after it
                  // on register a too, in one step
  ReadLocal,      // r[a] = the var local b
  ReadReg,        // r[a] = the var local held in register b
  ReadRegBinary,  // ReadReg, then the Binary or BinaryK after it on register a, in one step
  ReadArgument,   // r[a] = script argument b of the running code
  ReadArgBinary,  // ReadArgument, then the Binary or BinaryK after it on register a, in one step
  ReadArgCompare, // ReadArgument, then the CompareJump after it with register a on the left, in one step
  StoreReg,       // the var local in register b gets r[a]; r[0] too
  StoreRegK,      // the var local in register b gets k[a]; r[0] too
  UpdateReg,      // the var local in register b is combined with r[a] (or k[a]) by operator sub; r[0] too.
                  // With kLocalRight r[a] is a local's register, whose text position is e
  ForNext,        // UpdateReg by a constant, then the CompareJump after it on that local, in one step
  ForLoop,        // ForNext of the counting loop: a real constant added, < tested, back to a Step when it holds
  Owner,          // r[a] must be real: it becomes the integer owner
  Index,          // r[a] must be a valid array index: it becomes that integer
  IndexReg,       // r[a] = the local in register b, which must be a valid array index, as that integer
  IndexRegs,      // IndexReg and the one after it, on the next register, in one step
  IndexRead,      // IndexReg, with the one after it when d is 2, then the ReadVar at d, in one step; with
                  // kThenUpdate the UpdateReg after the ReadVar too, when both values are reals
  ReadVar,        // r[a] = variable b of owner (c, or r[c]) at the indices r[d], r[d+1]
  Store,          // variable b of owner (c, or r[c]) at r[d].. gets r[a] (or k[a]), combined by operator
                  // sub unless it is Assign; r[0] too
  StoreCell,      // Store of r[a] into an element of a fixed owner's variable: an assignment by one or two indices
  StoreBuiltin,   // built-in variable b of the running instance gets r[a] (or k[a]), combined by operator
                  // sub unless it is Assign; r[0] too. e as for ReadBuiltin
  Binary,         // r[a] = r[a] sub r[b] (b may be a local's register)
  BinaryK,        // r[a] = r[a] sub k[b]
  Unary,          // r[a] = sub r[a]
  CallEnter,      // the depth and step checks every call makes before its arguments
  Call,           // r[a] = function b with the c arguments from r[d]
  Jump,           // to a
  IfFalse,        // r[a] must be real; to b unless it is > 0.5
  LoopTrue,       // r[a] must be real (message sub); to b (back) unless it is < 0.5
  UntilFalse,     // r[a] must be real; to b (back) unless it is >= 0.5
  CompareJump,    // compares r[a] with r[b] (or k[b]) by sub, then jumps to c as flags say
  Step,           // one loop pass or with pass costs a step
  RepeatInit,     // r[a] must be real: the count; r[a+1] = 0
  RepeatTest,     // to b unless r[a+1] < r[a]
  RepeatNext,     // r[a+1] += 1, to b (back) while r[a+1] < r[a]
  WithBegin,      // r[a] names the instances; with state b; to c when there are none
  WithNext,       // the next instance of with state a as self, or restore and to b
  WithBreak,      // restore with state a; to b, or to c when the with ran one instance
  CaseJump,       // to c when r[b] (or k[b]) is of the kind and value of r[a]
  CaseTable,      // the run of d CaseJumps from here, all on r[a] against real constants, in one step
  DeclareGlobal,  // globalvar a
  StackCheck,     // the machine stack must have room
  Fail,           // the message k[a]
  Exit,
};

// Flags of ReadVar and Store.
inline constexpr uint8_t kConstantOwner = 1;
inline constexpr uint8_t kIndexCountShift = 1;  // bits 1-2: number of indices
inline constexpr uint8_t kConstantValue = 8;    // Store, UpdateReg: the value is k[a]
// Flags of CompareJump (and CaseJump): the right operand is a constant; the jump is taken when the
// comparison holds (back to the top of a loop), else unless it holds.
inline constexpr uint8_t kConstantRight = 1;
inline constexpr uint8_t kJumpWhenHolds = 2;
// Operands read straight from a local's register (Binary, CompareJump, the value of
// UpdateReg): it may not have been given a value yet.
inline constexpr uint8_t kLocalLeft = 4;
inline constexpr uint8_t kLocalRight = 16;
// IndexRead: the element read is the value of the UpdateReg after the ReadVar.
inline constexpr uint8_t kThenUpdate = 64;
// ReadBuiltin: the value read is tested by the CompareJump after it.
inline constexpr uint8_t kThenCompare = 64;
// Jumps of CompareJump, LoopTrue, UntilFalse and RepeatNext that land on a Step: the jump
// spends the step itself and goes on past it.
inline constexpr uint8_t kStepAtTarget = 32;

// The kind a local's register has until the local is given a value; it never leaves
// the register.
inline constexpr ValueKind kUnsetLocal = static_cast<ValueKind>(2);

struct Instruction {
  Op op;
  uint8_t flags = 0;
  int16_t sub = 0;  // operator code or message choice
  int32_t a = 0, b = 0, c = 0, d = 0;  // d of CompareJump: position of its message
  int32_t e = 0;  // CompareJump, UpdateReg: position of an operand read from a local's register
  // Where the variable was last found in its list; only a hint, checked on each use.
  mutable int32_t hint = -1;
  // Whether the variable b is globalvar-marked, as found while the marks had this generation.
  mutable uint32_t globalGeneration = 0;
  mutable bool global = false;
};

struct CompiledCode {
  std::vector<Instruction> code;
  std::vector<int32_t> positions;  // text position of each instruction, for messages
  std::vector<RValue> constants;
  int32_t registers = 0;
  // The var locals held in registers 1, 2, ...: their variable ids.
  std::vector<int32_t> localIds;
  int32_t withDepth = 0;  // nested with statements: states needed at once
  int32_t locals = 0;     // localIds.size(), kept for the call path
  // Where a script called from running code starts: past the opening stack check, which
  // the call has just made on the same machine stack.
  int32_t callEntry = 0;
};

// Builds the compiled form of a checked tree; false (with the error recorded) when the
// tree is nested too deeply to translate.
bool CompileInstructions(const CCode* code, const RToken& root, bool expression, CompiledCode& out);

namespace detail {
extern int64_t stepsLeft;
}  // namespace detail

// Spends one step of the execution step limit; true when none was left.
inline bool OutOfExecutionSteps() { return --detail::stepsLeft < 0; }

}  // namespace hearth
