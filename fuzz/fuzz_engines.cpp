// Runs arbitrary text on the compiled instructions and on the tree walker, each from the
// same fresh state and with the same step budget, and stops on any difference in
// success, error text (with its position), result, what was printed or reported, the
// instances and their variables (built-in ones too), the globals and the arguments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "base/game_runtime.h"
#include "code/builtin_variables.h"
#include "code/code.h"
#include "code/code_functions.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/instance_access.h"
#include "code/interpreter.h"
#include "code/random_generator.h"
#include "code/scripts.h"
#include "code/variables.h"
#include "base/runner_state.h"
#include "world/instance_lists.h"
#include "runner/assemble.h"
#include "quiet_language.h"

namespace {

using namespace hearth;

// Everything shown or printed during a run, in order.
std::string& Printed() {
  static std::string text;
  return text;
}

void KeepDebugText(std::string_view text) {
  Printed() += "debug: ";
  Printed() += text;
  Printed() += '\n';
}

// Functions of these families only run: the rest would touch files, programs, windows,
// sound or the network, or wait; they are called but do nothing.
bool Harmless(const RegisteredFunction& f) {
  for (std::string_view family : {"math", "string", "misc", "code", "date", "instances", "motion", "script resources",
                                  "object resources", "events"}) {
    if (f.family == family) return f.name != "set_program_priority" && f.name.rfind("clipboard_", 0) != 0;
  }
  return false;
}

// The scripts fuzzed code may call.
void SetScripts() {
  SetScriptsFromSources(
      {ScriptSource{"down", "if (argument0 > 0 && argument0 < 40) return down(argument0 - 1, argument1); x = argument1"},
       ScriptSource{"twice", "return argument0 + argument0"},
       // Arguments by name and by array, changed inside (the caller's come back).
       ScriptSource{"args", "argument0 = 'in'; argument[2] += 1; return string(argument1) + string(argument[2])"},
       // Fails for a real argument, so the error passes through the call.
       ScriptSource{"fail", "a = argument0; b = argument0 + 'x'; return b"},
       // A with over its own argument; exit ends the script with the last value.
       ScriptSource{"each", "with (argument0) { n += 1; if (n > argument1) exit; other.m = n }"},
       ScriptSource{"run", "return execute_string(argument0, argument1)"}});
  if (!CompileScripts()) std::abort();
}

bool Setup() {
  RegisterAllFunctions();
  PrepareQuietLanguage();
  SetScripts();
  SetErrorPresenter([](std::string_view text, bool fatal) {
    Printed() += fatal ? "fatal: " : "error: ";
    Printed() += text;
    Printed() += '\n';
    return ErrorAnswer::Ignore;
  });
  SetDebugTextSink(&KeepDebugText);
  auto& functions = const_cast<std::vector<RegisteredFunction>&>(RegisteredFunctions());
  for (RegisteredFunction& f : functions) {
    if (!Harmless(f)) f.handler = [](CInstance*, CInstance*, int, RValue*, RValue&) {};
  }
  return true;
}

void Write(std::ostringstream& out, const RValue& v) {
  if (v.IsReal()) {
    out << v.real;
  } else {
    out << '"' << v.string.view() << '"';
  }
}

void Write(std::ostringstream& out, const CVariableList& vars) {
  for (const RVariable& e : vars.Entries()) {
    out << ' ' << e.id << '=';
    Write(out, e.value);
    for (const auto& row : e.array) {
      out << " [";
      for (const RValue& v : row) Write(out, v);
    }
  }
}

// The built-in variables of an instance that code may change.
void WriteBuiltins(std::ostringstream& out, CInstance* inst) {
  static const char* names[] = {"x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed",
                                "direction", "speed", "friction", "gravity", "gravity_direction", "solid",
                                "visible", "persistent", "depth", "sprite_index", "image_index", "image_xscale",
                                "image_yscale", "image_angle", "image_alpha", "image_blend", "image_speed",
                                "mask_index", "path_speed", "timeline_index", "timeline_position"};
  const auto& builtins = BuiltinVariables();
  for (const char* name : names) {
    const int id = FindBuiltinVariable(name);
    if (id < 0 || !builtins[static_cast<size_t>(id)].get) continue;
    RValue v;
    builtins[static_cast<size_t>(id)].get(inst, 0, v);
    out << ' ' << name << '=';
    Write(out, v);
  }
  const int alarm = FindBuiltinVariable("alarm");
  for (int32_t i = 0; alarm >= 0 && i < 12; ++i) {
    RValue v;
    builtins[static_cast<size_t>(alarm)].get(inst, i, v);
    out << ' ';
    Write(out, v);
  }
}

std::string RunOn(CodeEngine engine, const std::string& text, bool expression) {
  RenewGameStartParts();
  for (auto& a : ScriptArguments()) a = RValue();
  SetRandomSeed(12345);
  Printed().clear();
  InstanceLists& room = RoomInstances();
  room.Clear();
  CInstance* self = room.Add(std::make_unique<CInstance>(100001, 0));
  CInstance* other = room.Add(std::make_unique<CInstance>(100002, 1));
  room.Add(std::make_unique<CInstance>(100003, 1));
  std::ostringstream out;
  out.precision(17);
  CCode code(text, expression);
  if (!code.Compile()) return "compile: " + ErrorText();
  SetCodeEngine(engine);
  SetExecutionStepLimit(20000);
  RValue result;
  const bool ok = ExecuteCode(self, other, &code, result);
  SetExecutionStepLimit(-1);
  SetCodeEngine(CodeEngine::Instructions);
  // How deep recursion may go depends on each engine's use of the machine stack.
  if (!ok && ErrorText().find("Recursion too deep.") != std::string::npos) return "too deep";
  if (Printed().find("Recursion too deep.") != std::string::npos) return "too deep";
  out << ok << ' ' << (ok ? std::string() : ErrorText()) << ' ';
  Write(out, result);
  out << "\nprinted:\n" << Printed();
  for (CInstance* inst : Instances().all()) {
    out << "\ninstance " << Instances().id(inst) << (Instances().live(inst) ? "" : " (destroyed)") << ':';
    Write(out, Instances().variables(inst));
    WriteBuiltins(out, inst);
  }
  out << "\nglobal:";
  Write(out, GlobalVariables());
  out << "\narguments:";
  for (const RValue& a : ScriptArguments()) {
    out << ' ';
    Write(out, a);
  }
  out << "\nrandom: " << RandomSeed();
  room.Clear();
  return out.str();
}


// Programs made from the input's bytes, each byte choosing the next piece of a small
// grammar over every statement, operator and owner: the fuzzer steers whole programs
// that compile, where its changes to plain text mostly make ones that do not.
class ProgramFromBytes {
 public:
  ProgramFromBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  std::string Program() {
    std::string text = Pick(4) == 0 ? "var l, m; " : "";
    while (pos_ < size_ && text.size() < 4000) text += Statement(3) + "\n";
    return text;
  }

 private:
  int Pick(int n) { return pos_ < size_ ? data_[pos_++] % n : 0; }

  template <size_t N>
  const char* From(const char* const (&list)[N]) {
    return list[Pick(static_cast<int>(N))];
  }

  std::string Variable(int depth) {
    static const char* const plain[] = {"a", "b", "c", "l", "m", "n", "s", "x", "y", "speed", "direction", "id",
                                        "other.a", "other.x", "global.g", "(100003).b", "all.c", "noone.a",
                                        "self.b", "local.l", "argument0", "argument1", "argument[1]", "alarm[1]",
                                        "visible", "depth", "g", "object_index"};
    if (depth <= 0) return From(plain);
    switch (Pick(8)) {
      case 0: return "arr[" + Expression(depth - 1) + "]";
      case 1: return "arr[" + Expression(depth - 1) + ", " + Expression(depth - 1) + "]";
      case 2: return "(" + Expression(depth - 1) + ")." + From({"a", "x", "b"});
      case 3: return std::string(From({"other", "global", "(100002)", "self", "all"})) + ".arr[" +
                     Expression(depth - 1) + "]";
      default: return From(plain);
    }
  }

  std::string Expression(int depth) {
    static const char* const binary[] = {"+", "-", "*", "/", "div", "mod", "&&", "||", "^^", "|", "&", "^", "<<",
                                         ">>", "<", "<=", "==", "!=", ">=", ">", "=", "and", "or", "xor", "<>"};
    static const char* const unary[] = {"!", "-", "~", "+", "not "};
    static const char* const constants[] = {"0", "1", "2", "0.5", "-1", "3", "'s'", "''", "'ab'", "100002", "all",
                                            "noone", "other", "self", "1.5", "7", "100003", "1", "-0.5", "\"q\"",
                                            "32000", "global", "local", "true", "pi", "$10"};
    if (depth <= 0) return Pick(3) == 0 ? Variable(0) : From(constants);
    switch (Pick(9)) {
      case 0:
      case 1: return "(" + Expression(depth - 1) + " " + From(binary) + " " + Expression(depth - 1) + ")";
      case 2: return From(unary) + Expression(depth - 1);
      case 3: return Variable(depth);
      case 4: {
        static const char* const one[] = {"twice(", "string(", "abs(", "real(", "fail(", "string_length(",
                                          "is_real(", "instance_exists(", "instance_number(", "random(", "round(",
                                          "variable_local_get(", "chr(", "sign(", "string_upper(", "floor("};
        return From(one) + Expression(depth - 1) + ")";
      }
      case 5: {
        static const char* const two[] = {"down(", "max(", "each(", "run(", "string_repeat(", "string_char_at(",
                                          "args(", "string_pos(", "min(", "point_distance(0, 0, ",
                                          "variable_local_set(", "instance_create(0, "};
        return From(two) + Expression(depth - 1) + ", " + Expression(depth - 1) + ")";
      }
      case 6: return "args(" + Expression(depth - 1) + ", " + Expression(depth - 1) + ", " + Expression(0) + ")";
      default: return From(constants);
    }
  }

  std::string Statement(int depth) {
    static const char* const assignments[] = {"=", "+=", "-=", "*=", "/=", "|=", "&=", "^=", ":="};
    switch (Pick(depth <= 0 ? 4 : 20)) {
      case 0:
      case 1: return Variable(1) + " " + From(assignments) + " " + Expression(2);
      case 2: {
        static const char* const simple[] = {"break", "continue", "exit", "globalvar g", "twice(1)", "return a",
                                             "instance_destroy()", "show_debug_message(string(a))", "var l",
                                             "return", "randomize()", "a = random(10)"};
        return Pick(3) == 0 ? From(simple) : "a += 1";
      }
      case 3: return Variable(1) + " = " + Expression(2);
      case 4: return "if (" + Expression(2) + ") " + Statement(depth - 1) + " else " + Statement(depth - 1);
      case 5: return "if " + Expression(2) + " then " + Statement(depth - 1);
      case 6: return "while (" + Expression(2) + ") " + Statement(depth - 1);
      case 7: return "do " + Statement(depth - 1) + " until (" + Expression(2) + ")";
      case 8:
        return "for (" + std::string(From({"i", "l", "x", "other.i"})) + " = " + Expression(0) + "; i < " +
               Expression(1) + "; i += 1) " + Statement(depth - 1);
      case 9: return "repeat (" + Expression(1) + ") " + Statement(depth - 1);
      case 10: {
        static const char* const targets[] = {"all", "self", "other", "100002", "0", "1", "noone", "local",
                                              "'x'", "100003", "global", "100009", "-1.4", "(a)"};
        return "with (" + std::string(From(targets)) + ") " + Statement(depth - 1);
      }
      case 11: {
        std::string s = "switch (" + Expression(1) + ") {";
        const int n = 1 + Pick(5);
        for (int i = 0; i < n; ++i) {
          s += Pick(5) == 0 ? " default:" : " case " + Expression(0) + ":";
          s += " " + Statement(depth - 1) + ";";
        }
        return s + " }";
      }
      case 12: {
        std::string s = "{";
        const int n = Pick(4);
        for (int i = 0; i < n; ++i) s += " " + Statement(depth - 1) + ";";
        return s + " }";
      }
      case 13: return "execute_string('" + Simple() + "', " + Expression(1) + ")";
      case 14: return From({"twice(", "fail(", "string(", "show_debug_message("}) + Expression(2) + ")";
      case 15: return "each(" + Expression(1) + ", " + Expression(1) + ")";
      default: return Variable(1) + " " + From(assignments) + " " + Expression(2);
    }
  }

  // A statement for execute_string, with no quotes of its own.
  std::string Simple() {
    static const char* const texts[] = {"a = argument0 + 1", "return argument0", "x += 1; exit; x = 9", "b = 1 / 0",
                                        "with (all) n += 1", "while (1) a += 1", "c = argument1", "{", "z = q"};
    return From(texts);
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  // The input as text, as a program and as an expression, then the program its bytes make.
  const std::string texts[] = {std::string(reinterpret_cast<const char*>(data), size),
                               ProgramFromBytes(data, size).Program()};
  for (int kind = 0; kind < 3; ++kind) {
    const std::string& text = texts[kind / 2];
    const bool expression = kind == 1;
    const std::string tree = RunOn(CodeEngine::TreeWalker, text, expression);
    const std::string compiled = RunOn(CodeEngine::Instructions, text, expression);
    // HEARTH_FUZZ_SHOW=1: each text and its outcome, to see what the inputs become.
    static const bool show = std::getenv("HEARTH_FUZZ_SHOW") != nullptr;
    if (show) std::fprintf(stderr, "--- %s\n%s\n=> %s\n", expression ? "expression" : "program", text.c_str(), compiled.c_str());
    if (tree == "too deep" || compiled == "too deep") continue;
    if (tree == compiled) continue;
    // Code that reads the clock or a fresh seed may differ between two runs on one
    // engine: that is no difference between the engines.
    if (RunOn(CodeEngine::TreeWalker, text, expression) != tree) continue;
    std::fprintf(stderr, "engines differ on (%s):\n%s\ntree walker: %s\ninstructions: %s\n",
                 expression ? "expression" : "program", text.c_str(), tree.c_str(), compiled.c_str());
    std::abort();
  }
  return 0;
}
