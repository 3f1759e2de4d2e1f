// Translates a checked code tree into register instructions. Expressions are placed in
// registers by a stack discipline: an expression compiled into register r uses only
// registers above r for its parts. Break and continue become jumps to the labels of
// the statement they leave, which reproduces how each statement passes them on.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "code/code.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/instructions.h"
#include "code/stack_guard.h"
#include "code/tokens.h"
#include "code/variable_scope.h"
#include "code/variables.h"

namespace hearth {

namespace {

// The number of the script argument a built-in variable of the running instance
// stands for ("argument0".."argument15"), or -1.
int32_t ArgumentNumber(const RToken& node) {
  if (node.owner != kOwnerUnwritten && node.owner != kOwnerSelf) return -1;
  if (node.index < 0 || node.index > kLastBuiltinInstanceId) return -1;
  const std::string name = VariableName(node.index);
  constexpr std::string_view prefix = "argument";
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0) {
    return -1;
  }
  int32_t n = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  if (name.size() == prefix.size() + 2 && name[prefix.size()] == '0') return -1;
  return n < 16 ? n : -1;
}

bool IsComparison(int32_t op) {
  return op == tok::Assign || op == tok::Equal || op == tok::NotEqual || op == tok::Less ||
         op == tok::LessEqual || op == tok::GreaterEqual || op == tok::Greater;
}

class InstructionCompiler {
 public:
  InstructionCompiler(const CCode* code, CompiledCode& out) : code_(code), out_(out) {}

  bool Program(const RToken& root) {
    Allocate(1);  // register 0 is the result
    PlaceLocals(root);
    const int32_t end = NewLabel();
    Targets top{end, end};
    if (root.kind == tok::Block) {
      Emit(Op::StackCheck, root.position);
      Statement(root, top);
    } else if (root.kind != tok::EmptyProgram) {
      EmitFail(root.position, "This is not a program.");
    }
    Place(end);
    Emit(Op::Exit, root.position);
    return Finish();
  }

  bool Expression(const RToken& root) {
    if (root.kind == tok::Binary || root.kind == tok::Unary) Emit(Op::StackCheck, root.position);
    // Built in the result itself: a failure leaves there what was computed so far.
    Allocate(1);
    PlaceLocals(root);
    Value(root, 0);
    Emit(Op::Exit, root.position);
    return Finish();
  }

 private:
  // Where break and continue go from the statement being compiled.
  struct Targets {
    int32_t breakLabel;
    int32_t continueLabel;
  };

  // Gives registers to the var locals that are only ever used whole (never with an
  // index), unless the code names an owner it computes: such an owner may turn out to
  // be the locals, which are then looked up by name.
  void PlaceLocals(const RToken& root) {
    std::vector<const RToken*> work{&root};
    std::vector<int32_t> whole;
    std::unordered_set<int32_t> seen;
    std::unordered_set<int32_t> indexed;
    while (!work.empty()) {
      const RToken* node = work.back();
      work.pop_back();
      if (node->kind == tok::Variable) {
        if (!node->constantOwner) return;
        if (node->owner == kOwnerLocal) indexed.insert(node->index);
      } else if (node->kind == tok::FixedVariable && node->owner == kOwnerLocal) {
        if (seen.insert(node->index).second) whole.push_back(node->index);
      }
      for (const RToken& child : node->children) work.push_back(&child);
    }
    for (int32_t id : whole) {
      if (indexed.count(id)) continue;
      localRegister_[id] = Allocate(1);
      out_.localIds.push_back(id);
    }
  }

  // The register of a local the node names, or -1.
  int32_t LocalRegister(const RToken& node) const {
    if (node.kind != tok::FixedVariable || node.owner != kOwnerLocal) return -1;
    auto it = localRegister_.find(node.index);
    return it == localRegister_.end() ? -1 : it->second;
  }

  bool Finish() {
    if (tooDeep_) return false;
    for (const Patch& p : patches_) {
      int32_t& field = p.field == 0 ? out_.code[p.at].a : p.field == 1 ? out_.code[p.at].b : out_.code[p.at].c;
      field = labels_[static_cast<size_t>(p.label)];
    }
    Fuse();
    out_.locals = static_cast<int32_t>(out_.localIds.size());
    out_.callEntry = !out_.code.empty() && out_.code[0].op == Op::StackCheck ? 1 : 0;
    return true;
  }

  // Pairs that every loop pass runs, and a switch's run of case tests, become one
  // dispatch. Nothing moves and no instruction is removed, so jumps into the middle of a
  // pair still find the second one whole; a fused instruction that meets anything but
  // reals does its own part only and lets the next one run as usual.
  void Fuse() {
    std::vector<Instruction>& code = out_.code;
    const auto landsOnStep = [&](int32_t target) {
      return target >= 0 && static_cast<size_t>(target) < code.size() && code[static_cast<size_t>(target)].op == Op::Step;
    };
    for (size_t i = 0; i < code.size(); ++i) {
      Instruction& in = code[i];
      switch (in.op) {
        case Op::CompareJump:
          if (landsOnStep(in.c)) in.flags |= kStepAtTarget;
          break;
        case Op::LoopTrue:
        case Op::UntilFalse:
        case Op::RepeatNext:
          if (landsOnStep(in.b)) in.flags |= kStepAtTarget;
          break;
        default: break;
      }
    }
    for (size_t i = 0; i + 1 < code.size(); ++i) {
      Instruction& in = code[i];
      const Instruction& next = code[i + 1];
      switch (in.op) {
        case Op::UpdateReg:
          // A loop's step and test.
          if ((in.flags & kConstantValue) && next.op == Op::CompareJump && (next.flags & kLocalLeft) &&
              next.a == in.b) {
            in.op = Op::ForNext;
            // The counting loop, its step and test known here to be the usual ones.
            if (in.sub == tok::Plus && out_.constants[static_cast<size_t>(in.a)].IsReal() && next.sub == tok::Less &&
                (next.flags & kJumpWhenHolds) && (next.flags & kStepAtTarget) &&
                (!(next.flags & kConstantRight) || out_.constants[static_cast<size_t>(next.b)].IsReal())) {
              in.op = Op::ForLoop;
            }
          }
          break;
        case Op::ReadReg:
          // A local as the left operand of arithmetic.
          if ((next.op == Op::Binary || next.op == Op::BinaryK) && next.a == in.a) {
            in.op = Op::ReadRegBinary;
            if (next.op == Op::BinaryK) in.flags |= kConstantRight;
          }
          break;
        case Op::IndexReg: {
          // An array element read at indices that are all locals, or two such indices.
          const int32_t count = next.op == Op::IndexReg && next.a == in.a + 1 ? 2 : 1;
          if (i + static_cast<size_t>(count) >= code.size()) break;
          const Instruction& read = code[i + static_cast<size_t>(count)];
          if (!(read.op == Op::ReadVar && (read.flags & kConstantOwner) && read.d == in.a &&
                ((read.flags >> kIndexCountShift) & 3) == count)) {
            // Two indices, as an assignment to an element takes them.
            if (count == 2) {
              in.op = Op::IndexRegs;
              ++i;
            }
            break;
          }
          in.op = Op::IndexRead;
          in.d = count;
          // A compound assignment of a local whose value is the element.
          const size_t after = i + static_cast<size_t>(count) + 1;
          if (after < code.size() && code[after].op == Op::UpdateReg &&
              !(code[after].flags & (kConstantValue | kLocalRight)) && code[after].a == read.a) {
            in.flags |= kThenUpdate;
          }
          i += static_cast<size_t>(count);
          break;
        }
        case Op::Store:
          // An element given a value, its owner known.
          if (in.sub == tok::Assign && (in.flags & kConstantOwner) && !(in.flags & kConstantValue) &&
              ((in.flags >> kIndexCountShift) & 3) != 0) {
            in.op = Op::StoreCell;
          }
          break;
        case Op::ReadBuiltin:
          // A built-in variable tested against a value.
          if (in.e >= 0 && next.op == Op::CompareJump && !(next.flags & kLocalLeft) && next.a == in.a) {
            in.flags |= kThenCompare;
          }
          break;
        case Op::ReadArgument:
          // A script's argument as the left operand of arithmetic or of a test.
          if ((next.op == Op::Binary || next.op == Op::BinaryK) && next.a == in.a) {
            in.op = Op::ReadArgBinary;
            if (next.op == Op::BinaryK) in.flags |= kConstantRight;
          } else if (next.op == Op::CompareJump && !(next.flags & kLocalLeft) && next.a == in.a) {
            in.op = Op::ReadArgCompare;
          }
          break;
        case Op::CaseJump: {
          // A switch's cases that are all real constants, tested in one go.
          size_t end = i;
          while (end < code.size() && code[end].op == Op::CaseJump && code[end].a == in.a &&
                 (code[end].flags & kConstantRight) && out_.constants[static_cast<size_t>(code[end].b)].IsReal()) {
            ++end;
          }
          if (end - i >= 2) {
            in.op = Op::CaseTable;
            in.d = static_cast<int32_t>(end - i);
            i = end - 1;
          }
          break;
        }
        default: break;
      }
    }
  }

  Instruction& Emit(Op op, int32_t position) {
    out_.code.push_back(Instruction{op});
    out_.positions.push_back(position);
    return out_.code.back();
  }

  int32_t Here() const { return static_cast<int32_t>(out_.code.size()); }

  int32_t NewLabel() {
    labels_.push_back(-1);
    return static_cast<int32_t>(labels_.size()) - 1;
  }
  void Place(int32_t label) { labels_[static_cast<size_t>(label)] = Here(); }
  // Field 0, 1 or 2 (a, b, c) of the last instruction jumps to the label.
  void JumpField(int field, int32_t label) { patches_.push_back({Here() - 1, field, label}); }

  void EmitJump(int32_t position, int32_t label) {
    Emit(Op::Jump, position);
    JumpField(0, label);
  }

  void EmitFail(int32_t position, const char* message) { Emit(Op::Fail, position).a = Constant(RValue(message)); }

  int32_t Constant(const RValue& v) {
    out_.constants.push_back(v);
    return static_cast<int32_t>(out_.constants.size()) - 1;
  }

  int32_t Allocate(int32_t n) {
    const int32_t r = next_;
    next_ += n;
    if (next_ > out_.registers) out_.registers = next_;
    return r;
  }

  bool Deep(const RToken& node) {
    if (!StackNearlyExhausted()) return false;
    if (!tooDeep_) RecordCodeError(code_, node.position, "Code is nested too deeply.");
    tooDeep_ = true;
    return true;
  }

  // Evaluates owner and indices of a variable node into registers above next_; sets
  // the owner, index register and flags of the instruction that uses them.
  struct Place_ {
    int32_t owner = 0;
    int32_t indexRegister = 0;
    uint8_t flags = 0;
  };
  Place_ VariablePlace(const RToken& node) {
    Place_ p;
    if (node.kind == tok::FixedVariable) {
      p.owner = node.owner;
      p.flags = kConstantOwner;
      return p;
    }
    if (node.constantOwner) {
      p.owner = node.owner;
      p.flags = kConstantOwner;
    } else {
      const RToken& ownerNode = node.children[0];
      p.owner = Allocate(1);
      Value(ownerNode, p.owner);
      Emit(Op::Owner, ownerNode.position).a = p.owner;
    }
    const int32_t indices = static_cast<int32_t>(node.children.size()) - 1;
    if (indices > 0) {
      p.indexRegister = Allocate(2);
      for (int32_t i = 0; i < indices && i < 2; ++i) {
        const RToken& index = node.children[static_cast<size_t>(i + 1)];
        if (const int32_t local = LocalRegister(index); local >= 0) {
          Instruction& in = Emit(Op::IndexReg, index.position);
          in.a = p.indexRegister + i;
          in.b = local;
          continue;
        }
        const int32_t saved = next_;
        next_ = p.indexRegister + 2;
        Value(index, p.indexRegister + i);
        next_ = saved;
        Emit(Op::Index, index.position).a = p.indexRegister + i;
      }
      p.flags = static_cast<uint8_t>(p.flags | ((indices > 2 ? 2 : indices) << kIndexCountShift));
    }
    return p;
  }

  void CallInto(const RToken& node, int32_t dst) {
    Emit(Op::CallEnter, node.position);
    const int32_t count = static_cast<int32_t>(node.children.size());
    const int32_t saved = next_;
    // A script gets registers for the arguments passed; a function all of them.
    const bool script = node.index >= kFirstScriptIndex && node.index < kFirstExtensionIndex;
    const int32_t base = Allocate(script ? count : kMaxFunctionArguments);
    for (int32_t i = 0; i < count; ++i) {
      next_ = base + i + 1;
      Value(node.children[static_cast<size_t>(i)], base + i);
    }
    next_ = saved;
    Instruction& in = Emit(Op::Call, node.position);
    in.a = dst;
    in.b = node.index;
    in.c = count;
    in.d = base;
  }

  void Value(const RToken& node, int32_t dst) {
    if (Deep(node)) return;
    const int32_t saved = next_;
    if (next_ <= dst) next_ = dst + 1;
    switch (node.kind) {
      case tok::Constant: {
        Instruction& in = Emit(Op::Const, node.position);
        in.a = dst;
        in.b = Constant(node.value);
        break;
      }
      case tok::FixedVariable: {
        if (const int32_t local = LocalRegister(node); local >= 0) {
          Instruction& in = Emit(Op::ReadReg, node.position);
          in.a = dst;
          in.b = local;
          break;
        }
        if (const int32_t argument = ArgumentNumber(node); argument >= 0) {
          Instruction& in = Emit(Op::ReadArgument, node.position);
          in.a = dst;
          in.b = argument;
          break;
        }
        const Op op = node.owner == kOwnerLocal       ? Op::ReadLocal
                      : BuiltinOfSelf(node.owner, node.index) ? Op::ReadBuiltin
                                                              : Op::ReadFixed;
        Instruction& in = Emit(op, node.position);
        in.a = dst;
        in.b = node.index;
        in.c = node.owner;
        if (op == Op::ReadBuiltin) in.e = RealFieldOf(node.index);
        break;
      }
      case tok::Variable: {
        const Place_ p = VariablePlace(node);
        Instruction& in = Emit(Op::ReadVar, node.position);
        in.a = dst;
        in.b = node.index;
        in.c = p.owner;
        in.d = p.indexRegister;
        in.flags = p.flags;
        break;
      }
      case tok::Binary: {
        const RToken& right = node.children[1];
        Value(node.children[0], dst);
        if (right.kind == tok::Constant) {
          Instruction& in = Emit(Op::BinaryK, right.position);
          in.a = dst;
          in.b = Constant(right.value);
          in.sub = static_cast<int16_t>(node.index);
        } else if (const int32_t local = LocalRegister(right); local >= 0) {
          Instruction& in = Emit(Op::Binary, right.position);
          in.a = dst;
          in.b = local;
          in.flags = kLocalRight;
          in.sub = static_cast<int16_t>(node.index);
        } else {
          const int32_t r = Allocate(1);
          Value(right, r);
          Instruction& in = Emit(Op::Binary, right.position);
          in.a = dst;
          in.b = r;
          in.sub = static_cast<int16_t>(node.index);
        }
        break;
      }
      case tok::Unary: {
        Value(node.children[0], dst);
        Instruction& in = Emit(Op::Unary, node.position);
        in.a = dst;
        in.sub = static_cast<int16_t>(node.index);
        break;
      }
      case tok::Function: CallInto(node, dst); break;
      default: EmitFail(node.position, "(Sub-)expression expected."); break;
    }
    next_ = saved;
  }

  // A value that only decides a jump, in a scratch register.
  int32_t Scratch(const RToken& node) {
    const int32_t r = Allocate(1);
    Value(node, r);
    next_ = r;
    return r;
  }

  void Assign(const RToken& node) {
    const int32_t saved = next_;
    const RToken& var = node.children[0];
    const RToken& valueNode = node.children[1];
    if (const int32_t local = LocalRegister(var); local >= 0) {
      const bool constant = valueNode.kind == tok::Constant;
      const bool plain = node.index == tok::Assign;
      // A compound assignment takes a local's value straight from its register.
      const int32_t valueLocal = plain || constant ? -1 : LocalRegister(valueNode);
      int32_t value = 0;
      if (constant) {
        value = Constant(valueNode.value);
      } else if (valueLocal >= 0) {
        value = valueLocal;
      } else {
        value = Allocate(1);
        Value(valueNode, value);
      }
      // A plain assignment only moves the value; a compound one is compiled with the
      // operator it applies.
      Instruction& in = Emit(plain ? (constant ? Op::StoreRegK : Op::StoreReg) : Op::UpdateReg, node.position);
      in.a = value;
      in.b = local;
      in.flags = constant ? kConstantValue : valueLocal >= 0 ? kLocalRight : 0;
      in.e = valueNode.position;
      in.sub = static_cast<int16_t>(plain ? node.index : CompoundOperator(node.index));
      next_ = saved;
      return;
    }
    const Place_ p = VariablePlace(var);
    int32_t value = 0;
    uint8_t flags = p.flags;
    if (valueNode.kind == tok::Constant) {
      value = Constant(valueNode.value);
      flags |= kConstantValue;
    } else {
      value = Allocate(1);
      Value(valueNode, value);
    }
    // A built-in variable of the running instance without indices goes straight to its
    // handlers. A compound assignment's operator is fixed here.
    const bool builtin = (p.flags & kConstantOwner) && ((p.flags >> kIndexCountShift) & 3) == 0 &&
                         BuiltinOfSelf(p.owner, var.index);
    Instruction& in = Emit(builtin ? Op::StoreBuiltin : Op::Store, node.position);
    in.a = value;
    in.b = var.index;
    in.c = p.owner;
    in.d = p.indexRegister;
    in.flags = flags;
    in.sub = static_cast<int16_t>(node.index == tok::Assign ? node.index : CompoundOperator(node.index));
    if (builtin) in.e = RealFieldOf(var.index);
    next_ = saved;
  }

  // Where the real a built-in variable gives lies in an instance, or -1: the table is
  // complete before any code is compiled.
  static int32_t RealFieldOf(int32_t id) {
    const BuiltinVariable* v = FindBuiltin(id);
    return v ? v->realField : -1;
  }

  // Ids below the first user variable's are built-in and never globalvar-marked.
  static bool BuiltinOfSelf(int32_t owner, int32_t id) {
    return id >= 0 && id <= kLastBuiltinInstanceId && (owner == kOwnerUnwritten || owner == kOwnerSelf);
  }

  // Emits the value of cond into a scratch register, then a test jumping to label. A
  // comparison is tested where it is made: its value is always a real.
  void Test(Op op, const RToken& cond, int16_t message, int32_t label) {
    if (cond.kind == tok::Binary && IsComparison(cond.index) && !Deep(cond)) {
      const RToken& right = cond.children[1];
      const int32_t saved = next_;
      const RToken& leftNode = cond.children[0];
      const int32_t rightLocal = LocalRegister(right);
      uint8_t flags = op == Op::LoopTrue ? kJumpWhenHolds : 0;
      // A local on the left is read where it is kept when nothing on the right can
      // fail or act before it would have been read.
      int32_t left = LocalRegister(leftNode);
      if (left >= 0 && (right.kind == tok::Constant || rightLocal >= 0)) {
        flags |= kLocalLeft;
      } else {
        left = Allocate(1);
        Value(leftNode, left);
      }
      int32_t operand = 0;
      if (right.kind == tok::Constant) {
        operand = Constant(right.value);
        flags |= kConstantRight;
      } else if (rightLocal >= 0) {
        operand = rightLocal;
        flags |= kLocalRight;
      } else {
        operand = Allocate(1);
        Value(right, operand);
      }
      next_ = saved;
      Instruction& in = Emit(Op::CompareJump, cond.position);
      in.a = left;
      in.b = operand;
      in.d = right.position;
      in.e = leftNode.position;
      in.sub = static_cast<int16_t>(cond.index);
      in.flags = flags;
      JumpField(2, label);
      return;
    }
    const int32_t r = Scratch(cond);
    Instruction& in = Emit(op, cond.position);
    in.a = r;
    in.sub = message;
    JumpField(1, label);
  }

  void Statement(const RToken& node, Targets t) {
    if (Deep(node)) return;
    switch (node.kind) {
      case tok::Function: CallInto(node, 0); break;
      case tok::Assign: Assign(node); break;
      case tok::Block:
        for (const RToken& child : node.children) Statement(child, t);
        break;
      case tok::If: {
        const int32_t otherwise = NewLabel();
        const int32_t end = NewLabel();
        Test(Op::IfFalse, node.children[0], 0, otherwise);
        Statement(node.children[1], t);
        if (node.children.size() > 2) {
          EmitJump(node.position, end);
          Place(otherwise);
          Statement(node.children[2], t);
        } else {
          Place(otherwise);
        }
        Place(end);
        break;
      }
      // Loops test their condition after the body, so that a pass costs one jump; the
      // first test is reached by a jump over the body.
      case tok::While: {
        const RToken& body = node.children[1];
        const int32_t top = NewLabel();
        const int32_t test = NewLabel();
        const int32_t end = NewLabel();
        EmitJump(node.position, test);
        Place(top);
        Emit(Op::Step, body.position);
        Statement(body, {end, test});
        Place(test);
        Test(Op::LoopTrue, node.children[0], 1, top);
        Place(end);
        break;
      }
      case tok::Do: {
        const RToken& body = node.children[0];
        const int32_t start = NewLabel();
        const int32_t next = NewLabel();
        const int32_t end = NewLabel();
        Place(start);
        Emit(Op::Step, body.position);
        Statement(body, {end, next});
        Place(next);
        Test(Op::UntilFalse, node.children[1], 1, start);
        Place(end);
        break;
      }
      case tok::For: {
        const RToken& body = node.children[3];
        const int32_t top = NewLabel();
        const int32_t next = NewLabel();
        const int32_t test = NewLabel();
        const int32_t end = NewLabel();
        Statement(node.children[0], t);
        EmitJump(node.position, test);
        Place(top);
        Emit(Op::Step, body.position);
        Statement(body, {end, next});
        Place(next);
        Statement(node.children[2], t);
        Place(test);
        Test(Op::LoopTrue, node.children[1], 0, top);
        Place(end);
        break;
      }
      case tok::Repeat: {
        const RToken& body = node.children[1];
        const int32_t saved = next_;
        const int32_t counter = Allocate(2);
        Value(node.children[0], counter);
        Emit(Op::RepeatInit, node.children[0].position).a = counter;
        const int32_t top = NewLabel();
        const int32_t next = NewLabel();
        const int32_t end = NewLabel();
        Emit(Op::RepeatTest, body.position).a = counter;
        JumpField(1, end);
        Place(top);
        Emit(Op::Step, body.position);
        Statement(body, {end, next});
        Place(next);
        Emit(Op::RepeatNext, body.position).a = counter;
        JumpField(1, top);
        Place(end);
        next_ = saved;
        break;
      }
      case tok::Exit: Emit(Op::Exit, node.position); break;
      case tok::Break: EmitJump(node.position, t.breakLabel); break;
      case tok::Continue: EmitJump(node.position, t.continueLabel); break;
      case tok::Return:
        Value(node.children[0], 0);
        Emit(Op::Exit, node.position);
        break;
      case tok::With: With(node, t); break;
      case tok::Switch: Switch(node, t); break;
      case tok::Case: EmitFail(node.position, "Case statement only allowed inside switch statement."); break;
      case tok::Default: EmitFail(node.position, "Default statement only allowed inside switch statement."); break;
      case tok::Var: break;
      case tok::GlobalVar:
        for (const RToken& child : node.children) Emit(Op::DeclareGlobal, child.position).a = child.index;
        break;
      default: EmitFail(node.position, "Statement expected."); break;
    }
  }

  void With(const RToken& node, Targets outer) {
    const RToken& body = node.children[1];
    const int32_t slot = withDepth_++;
    if (withDepth_ > out_.withDepth) out_.withDepth = withDepth_;
    const int32_t next = NewLabel();
    const int32_t broken = NewLabel();
    const int32_t end = NewLabel();
    const int32_t r = Scratch(node.children[0]);
    Instruction& begin = Emit(Op::WithBegin, node.children[0].position);
    begin.a = r;
    begin.b = slot;
    begin.d = node.position;
    JumpField(2, end);
    Place(next);
    Emit(Op::WithNext, body.position).a = slot;
    JumpField(1, end);
    Statement(body, {broken, next});
    EmitJump(body.position, next);
    Place(broken);
    Emit(Op::WithBreak, body.position).a = slot;
    JumpField(1, outer.breakLabel);
    JumpField(2, end);
    Place(end);
    --withDepth_;
  }

  void Switch(const RToken& node, Targets outer) {
    const size_t n = node.children.size();
    const int32_t end = NewLabel();
    std::vector<int32_t> labels(n, -1);
    const int32_t saved = next_;
    const int32_t value = Allocate(1);
    Value(node.children[0], value);
    int32_t chosen = end;
    for (size_t i = 1; i < n; ++i) {
      const RToken& child = node.children[i];
      if (child.kind != tok::Case && child.kind != tok::Default) continue;
      labels[i] = NewLabel();
      if (chosen != end) continue;
      if (child.kind == tok::Default) {
        chosen = labels[i];
        continue;
      }
      const RToken& label = child.children[0];
      const bool constant = label.kind == tok::Constant;
      const int32_t r = constant ? Constant(label.value) : Scratch(label);
      Instruction& in = Emit(Op::CaseJump, child.position);
      in.a = value;
      in.b = r;
      in.flags = constant ? kConstantRight : 0;
      JumpField(2, labels[i]);
    }
    next_ = saved;
    EmitJump(node.position, chosen);
    for (size_t i = 1; i < n; ++i) {
      const RToken& child = node.children[i];
      if (labels[i] >= 0) {
        Place(labels[i]);
      } else {
        Statement(child, {end, outer.continueLabel});
      }
    }
    Place(end);
  }

  struct Patch {
    int32_t at;
    int field;
    int32_t label;
  };

  const CCode* code_;
  CompiledCode& out_;
  std::vector<int32_t> labels_;
  std::vector<Patch> patches_;
  std::unordered_map<int32_t, int32_t> localRegister_;  // variable id -> register
  int32_t next_ = 0;
  int32_t withDepth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

bool CompileInstructions(const CCode* code, const RToken& root, bool expression, CompiledCode& out) {
  out = CompiledCode{};
  InstructionCompiler compiler(code, out);
  return expression ? compiler.Expression(root) : compiler.Program(root);
}

}  // namespace hearth
