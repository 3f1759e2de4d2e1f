// Compiles arbitrary text, and the program its bytes choose from the language's grammar, as
// a program and as an expression, and runs each twice from the same fresh state with a step
// budget. Nothing may crash, hang, leak or touch memory it should not (the sanitizers), and
// the two runs must agree on success, error text with its position, result, what was
// printed or reported, the instances and their variables (built-in ones too), the globals,
// the arguments and the random seed: a difference means state that survives a run or a
// read of something never written.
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
#include "program_grammar.h"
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
  SetScriptsFromSources(ProgramGrammarScripts());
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

std::string Run(const std::string& text, bool expression) {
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
  SetExecutionStepLimit(20000);
  RValue result;
  const bool ok = ExecuteCode(self, other, &code, result);
  SetExecutionStepLimit(-1);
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


std::string ProgramFromBytes(const uint8_t* data, size_t size) {
  ByteChoices choices(data, size);
  return ProgramGrammar(choices).Program();
}

// Code whose outcome may rightly change from one run to the next.
bool ReadsTheClock(const std::string& text) {
  for (const char* name : {"randomize", "current_", "date_", "get_timer", "execute_file"}) {
    if (text.find(name) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  // The input as text, as a program and as an expression, then the program its bytes make.
  const std::string texts[] = {std::string(reinterpret_cast<const char*>(data), size),
                               ProgramFromBytes(data, size)};
  for (int kind = 0; kind < 3; ++kind) {
    const std::string& text = texts[kind / 2];
    const bool expression = kind == 1;
    const std::string first = Run(text, expression);
    // HEARTH_FUZZ_SHOW=1: each text and its outcome, to see what the inputs become.
    static const bool show = std::getenv("HEARTH_FUZZ_SHOW") != nullptr;
    if (show) std::fprintf(stderr, "--- %s\n%s\n=> %s\n", expression ? "expression" : "program", text.c_str(), first.c_str());
    const std::string second = Run(text, expression);
    if (first == second || ReadsTheClock(text)) continue;
    std::fprintf(stderr, "two runs differ on (%s):\n%s\nfirst: %s\nsecond: %s\n",
                 expression ? "expression" : "program", text.c_str(), first.c_str(), second.c_str());
    std::abort();
  }
  return 0;
}
