// The compiled instructions must do exactly what the tree walker does: the same result,
// the same error text with its line and column, the same variables afterwards. Both
// run hand-picked programs that reach every statement's corner, and generated ones.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/game_runtime.h"
#include "code_fixture.h"
#include "test_support.h"
#include "code/instance_access.h"

namespace hearth::test {
namespace {

// Everything a program can leave behind, written out for comparison.
std::string Outcome(bool ok, const RValue& result, const std::vector<CInstance*>& instances,
                    const std::vector<std::string>& reports) {
  // Seventeen significant digits print any two different doubles differently, so a difference in
  // the last bit between engines still shows.
  std::ostringstream out;
  out.precision(17);
  auto value = [&out](const RValue& v) {
    if (v.IsReal()) {
      out << v.real;
    } else {
      out << '"' << v.string.view() << '"';
    }
  };
  // Writes each variable's plain value and then every cell of its two-dimensional array, row by
  // row.
  auto list = [&](const CVariableList& vars) {
    for (const RVariable& e : vars.Entries()) {
      out << ' ' << VariableName(e.id) << '=';
      value(e.value);
      for (size_t r = 0; r < e.array.size(); ++r) {
        for (size_t c = 0; c < e.array[r].size(); ++c) {
          out << ' ' << VariableName(e.id) << '[' << r << ',' << c << "]=";
          value(e.array[r][c]);
        }
      }
    }
  };
  // The error text is included only on failure, so it carries both engines' line and column into
  // the comparison.
  out << (ok ? "ok " : "error ") << (ok ? std::string() : ErrorText()) << " result=";
  value(result);
  for (const std::string& r : reports) out << "\nreported: " << r;
  for (CInstance* inst : instances) {
    // Instances destroyed during the run stay in the list and are marked, so a difference in
    // destruction shows.
    out << "\ninstance " << Instances().id(inst) << (Instances().live(inst) ? ":" : " (destroyed):");
    list(Instances().variables(inst));
    // The built-in variables code changes most.
    for (const char* name : {"x", "y", "hspeed", "vspeed", "speed", "direction", "depth", "visible"}) {
      RValue v;
      // Built-in variables live outside the variable list and are read through the built-in table
      // at index 0.
      BuiltinVariables()[static_cast<size_t>(FindBuiltinVariable(name))].get(inst, 0, v);
      out << ' ' << name << '=';
      value(v);
    }
  }
  out << "\nglobal:";
  list(GlobalVariables());
  return out.str();
}

class EngineAgreement : public CodeTest {
 protected:
  // Changes the working directory to a temporary one for the test and installs scripts that
  // recurse, change arguments, fail halfway or loop over instances.
  void SetUp() override {
    CodeTest::SetUp();
    // Programs taken from the games write files (saves, texts) where they run.
    home = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    SetScriptsFromSources({ScriptSource{"twice", "return argument0 + argument0"},
                           ScriptSource{"down", "if (argument0 > 0 && argument0 < 40) return down(argument0 - 1, argument1); x = argument1"},
                           ScriptSource{"last", "a = argument0; b = 2"},
                           ScriptSource{"spare", "argument5 += 1; argument[3] = 'q'; "
                                                 "return string(argument5) + argument3 + string(argument1) + "
                                                 "string(argument[7])"},
                           // The scripts the engine fuzzer's seeds call.
                           ScriptSource{"args", "argument0 = 'in'; argument[2] += 1; return string(argument1) + string(argument[2])"},
                           ScriptSource{"fail", "a = argument0; b = argument0 + 'x'; return b"},
                           ScriptSource{"each", "with (argument0) { n += 1; if (n > argument1) exit; other.m = n }"},
                           ScriptSource{"run", "return execute_string(argument0, argument1)"},
                           ScriptSource{"bad", "a = 1; return argument0 + 'x'"},
                           ScriptSource{"count", "var n; n = argument0; if (n > 0) return count(n - 1) + n; return m"}});
    // Every program below calls these scripts, so they must compile before anything is compared.
    ASSERT_TRUE(CompileScripts());
  }
  // Puts back the working directory, the default engine and an unlimited step limit (-1), even
  // when a test stopped halfway.
  void TearDown() override {
    std::filesystem::current_path(home);
    SetCodeEngine(CodeEngine::Instructions);
    SetExecutionStepLimit(-1);
    CodeTest::TearDown();
  }

  test::TempDir work;
  std::filesystem::path home;

  // Runs the text on one engine from a fresh room of two instances of two objects.
  std::string RunOn(CodeEngine engine, const std::string& text, bool expression) {
    // Each run starts from a fresh room, cleared reports and empty script arguments, so the second
    // engine does not see what the first left behind.
    RenewGameStartParts();
    RoomInstances().Clear();
    reports.clear();
    for (auto& a : ScriptArguments()) a = RValue();
    // Three instances: 100001 of object 0, and 100002 and 100003 both of object 1. Programs use
    // "with (1)" and "with (0)" to reach them by object.
    std::vector<CInstance*> instances{AddInstance(100001, 0), AddInstance(100002, 1), AddInstance(100003, 1)};
    CCode code(text, expression);
    if (!code.Compile()) return "compile: " + ErrorText();
    SetCodeEngine(engine);
    // A limit of 3000 steps ends programs that would never finish, at the same point on both
    // engines.
    SetExecutionStepLimit(3000);
    RValue result;
    // ExecuteCode gets the first and the second instance, while the fixture's Run passes self for
    // both.
    const bool ok = ExecuteCode(instances[0], instances[1], &code, result);
    // The limit and the engine are reset before Outcome reads the state, so reading it does not
    // count against the limit.
    SetExecutionStepLimit(-1);
    SetCodeEngine(CodeEngine::Instructions);
    return Outcome(ok, result, instances, reports);
  }

  // The tree walker runs first and the instruction engine second, and their whole Outcome texts
  // must match character for character.
  void ExpectAgreement(const std::string& text, bool expression = false) {
    const std::string tree = RunOn(CodeEngine::TreeWalker, text, expression);
    const std::string compiled = RunOn(CodeEngine::Instructions, text, expression);
    EXPECT_EQ(tree, compiled) << "program: " << text;
  }
};

TEST_F(EngineAgreement, StatementsAndTheirCorners) {
  // Programs are grouped by the feature they reach, and many end in an error on purpose, since the
  // error text and the state left behind must match too.
  const char* programs[] = {
      // Values, operators and their messages.
      "a = 1 + 2 * 3 - 4 / 8; b = 7 div 2 + 7 mod 3; c = 'x' + 'y'; d = 3 * 'ab'",
      "a = 1 and 0 or 1 xor 1; b = !a; c = ~5 | 2 & 3 ^ 1 << 2 >> 1; d = -a + +b",
      "a = 'a' < 'b'; b = 'b' >= 'b'; c = 2 <> 3; d = 2 = 2",
      "a = 1; b = a / 0",
      "a = 1; b = a mod 0",
      "a = 'x' - 1",
      "a = -'x'",
      "a = 1 < 'x'",
      "a = 1;\n  b = 2 +\n 'x'",
      // Variables: owners, arrays, built-ins, locals, globals.
      "a[3] = 1; a[2, 5] = 'q'; b = a[3] + a[0]; c = a[2, 5]",
      "var l; l = 4; l[2] = 5; a = l + l[2]; l += 1; b = l",
      "var l; a = l",
      "a = local.q",
      "global.g = 2; globalvar h; h = 3; g2 = global.g + h; global.h += 1",
      "other.a = 5; a = other.a + 1; (100003).a = 9; b = (100003).a; c = (1).a",
      "all.z = 3; a = all.z; noone.z = 1",
      "a = noone.z",
      "a = (100009).z",
      "(100009).z = 1; a = 1",
      "x = 5; y += 2; a = x + y; speed = 'fast'",
      "a = 'q'.b",
      // Locals never given a value, read as operands, compared and changed in place.
      "var l, m; a = 1 + l",
      "var l, m; l = 1; a = l - m",
      "var l; if (l < 3) a = 1",
      "var l, m; l = 1; if (l < m) a = 1; while (m > l) a = 2",
      "var l; if (l < 'x' + u) a = 1",
      "var l; l += 1",
      "var l, m; l = 'a'; l += 'b'; m = l; m += 3",
      "var l; l = 2; o = -7; a = o.l; o.l = 3; b = l",
      "var l; l = 5; local.l += 1; a = l + local.l",
      "a = 1; var a; b = a; a = 2; c = a + self.a",
      "var l; for (l = 0; l < 3; l += 1) a += l; b = l; repeat (l) c += l",
      "var i; a[i] = 1",
      "var i; i = 'x'; b = a[i]",
      "var i; i = -1; a[i] = 1",
      "var i, j; i = 1; j = 40000; a[i, j] = 1",
      "var i, j; i = 2.4; j = 3; a[i, j] = 5; a[j] = a[i, j] + 1; b = a[j] + a[2, 3]; a[j] += 1; c = a[3]",
      "a[-1] = 1",
      "a['1'] = 1",
      "a[40000] = 1",
      "a[1, 40000] = 1",
      "a = b[1]",
      "a = 1; a[1] = 2; c = a[5]",
      "u += 1",
      "a = 'x'; a += 'y'; a += 2",
      "a = 3; a -= 1; a *= 4; a /= 2; a |= 1; a &= 7; a ^= 2; b = a",
      "a = 1; a /= 0",
      "other.k = 1; other.k += 2; (100003).k = 1; (100003).k += 1; global.m = 1; global.m *= 5",
      "(100003).k += 1",
      // Control flow.
      "a = 0; if (0.5) a = 1 else a = 2; if (0.51) b = 1; if ('x') c = 1",
      "a = 0; while (a < 5) { a += 1; if (a == 2) continue; b += a }",
      "b = 0; a = 0; while (a < 5) { a += 1; if (a == 2) continue; b += a; if (a == 4) break }",
      "a = 0; do { a += 1; if (a == 2) continue; if (a == 4) break } until (a > 6); b = 1",
      "a = 0; do a += 1 until 'x'",
      "a = 0; for (i = 0; i < 5; i += 1) { if (i == 1) continue; if (i == 3) break; a += i }",
      "a = 0; for (i = 0; 'x'; i += 1) a = 1",
      "a = 0; for (i = 0; i < 3; break) a += 1; b = 1",
      "a = 0; while (a < 3) for (i = 0; i < 3; break) a += 1; b = 1",
      "a = 0; repeat (3.5) a += 1; repeat (-2) a += 10; repeat (2) { a += 100; break }",
      "repeat ('2') a = 1",
      "a = 0; repeat (5) { a += 1; if (a > 2) continue; b = a }",
      "a = 1; exit; a = 2",
      "a = 1; break; a = 2",
      "a = 1; continue; a = 2",
      "while (1) a += 1",
      "a = 0; do a += 1 until 0",
      "return 5",
      "a = 1; return a + 'x'",
      // Comparisons as conditions: their messages, strings, and the edge at 0.5.
      "a = 0; if (1 < 'x') a = 1",
      "a = 0; while ('a' < 'b') { a += 1; if (a > 3) break }",
      "a = 0; do a += 1 until (a >= 'x')",
      "a = 0; for (i = 0; i <= u; i += 1) a = 1",
      "a = 0; if ('b' == 'b') a = 1 else a = 2; if (1 != 1) b = 1 else b = 2",
      "a = 0; while ((a < 3) == 1) a += 1; do a += 1 until (a > 5 = 1)",
      "n = 0; for (i = 0.25; i < 0.75; i += 0.25) n += 1; while (n > 0.5) n -= 0.5",
      // A condition that is not a number: if does not run, loops go on.
      "z = 1000000000000000000000000000000; z = z * z * z * z * z * z * z * z * z * z * z; n = z - z;"
      "a = 0; do { a += 1; if (a > 3) break } until (n); b = 0; while (n) { b += 1; if (b > 3) break }"
      "c = 0; for (i = 0; n; i += 1) { c += 1; if (c > 3) break } if (n) d = 1 else d = 2",
      // switch.
      "switch (2) { case 1: a = 1; case 2: a = 2; case 3: b = 3; break; case 4: c = 4 }",
      "a = 0; switch (5) { default: a += 9; case 5: a += 5 }",
      "switch ('ab') { case 'ab': a = 1; break; default: a = 2 }",
      "switch ('1') { case 1: a = 1; break; default: a = 2 }",
      "a = 0; switch (1) { case u: a = 2 }",
      "a = 0; switch (3) { case 1: a = 1; default: a = 2; case u: a = 3 }",
      "a = 0; for (i = 0; i < 4; i += 1) switch (i) { case 1: continue; case 2: break; default: a += 1 }",
      "a = 0; switch (1) { case 1: continue; a = 5 } a = 6",
      "a = 0; switch (1) { case 1: { case 2: a = 1 } }",
      "case 1: a = 1",
      "default: a = 1",
      // with.
      "with (other) a = 5; with (self) b = 6; with (noone) c = 1",
      "with (1) { a = other.k; k = 2 } with (0) b = 3",
      "k = 4; with (all) { a += 1; other.n += 1 }",
      "n = 0; with (all) n += 1",
      "n = 0; with (1) { n = 1; break; n = 2 } b = 1",
      "n = 0; while (n < 3) { n += 1; with (self) break; m = 1 }",
      "n = 0; while (n < 3) { n += 1; with (100002) { other.p += 1; continue } m = 1 }",
      "p = 0; while (p < 3) { p += 1; with (all) { if (id == 100002) continue; other.q += 1 } }",
      "with (1) with (other) with (all) z += 1",
      "with (local) a = 1",
      "with (global) a = 1",
      "with ('x') a = 1",
      "with (100002) exit; a = 1",
      "with (all) { a = 1; if (id == 100002) exit } b = 1",
      "with (100002) return 3",
      "with (all) x = 'x' + 1",
      "with (all) while (1) z += 1",
      "with (1) instance_destroy(); with (1) a = 1; b = 1",
      // Calls.
      "a = twice(4); b = twice('x'); c = string(12) + string_length('abc')",
      "a = down(5, 7)",
      "last(3)",
      "a = twice(2, 3); b = argument0",
      "a = twice(u)",
      "b = bad(1)",
      "c = twice(bad(2))",
      "a = count(5)",
      "m = 2; a = count(3)",
      "a = spare(1); b = down(5, 'left'); c = spare(2) + spare('x', 'y', 3, 4, 5, 6, 7, 8)",
      "a = abs(-3) + max(1, 5, 2) + min(4, 2); b = real('3')",
      "globalvar p; p = 1; p += p; a = p",
      "for (i = 0; i < 3; i += 1) { q += 1; r[i] = q; if (i == 1) globalvar q, r; } a = q; b = global.q + r[2]",
      "x = -1; a = x div 3; b = string(x div 3) + string(x mod 3); y = 2147483649.5; c = y div 1; d = -y div 1",
      // A number read from a built-in variable, or a script that sets no result, into a
      // temporary has no text part, whatever was computed there before.
      "b = string_length('abc'); a = string_length(x); c = string_length(alarm[1])",
      "b = string_length('abc'); a = string_length(each(noone, 0))",
      "b = string_length('abc'); if (is_real(y)) a = string_length(y)",
  };
  // Each program is compared on its own, so one disagreement does not hide the others.
  for (const char* p : programs) ExpectAgreement(p);
}

// With unset variables reading as 0, a `var` local never given a value reads as a fresh
// 0 too, whatever text the register held before.
TEST_F(EngineAgreement, UnsetLocalsReadAsZero) {
  // The setting is reset after the loop so it does not leak into other tests.
  Runner().GameSettings.UninitializedIsZero = true;
  for (const char* p : {"var v; b = string_length('abc'); a = string_length(v)",
                        "var v, w; a = v + w; b = 'q' + string(v); c = string_length(w)"}) {
    ExpectAgreement(p);
  }
  Runner().GameSettings.UninitializedIsZero = false;
}

// Compiled as expressions, with the same three instances; the result value carries most of the
// comparison.
TEST_F(EngineAgreement, Expressions) {
  const char* expressions[] = {"1 + 2 * 3", "'a' + 'b'", "x + 1", "u", "twice(3) + abs(-2)", "1 / 0", "-'x'",
                               "(100003).k", "other.id", "id"};
  for (const char* e : expressions) ExpectAgreement(e, true);
}

TEST_F(EngineAgreement, TheResultOfAProgramIsItsLastValue) {
  // With no return, a program's result is its last value; these check it after an assignment, a
  // call, a with and a loop.
  for (const char* p : {"a = 4", "a = 4; a += 1", "twice(3)", "last(3)", "with (all) a = 1",
                        "a = 1; repeat (3) a += 1"}) {
    ExpectAgreement(p);
  }
}

// Every piece of code kept in the repository's games, fuzzing corpus and benchmarks,
// run here for one instance of a room without those games' objects. Code whose outcome
// also depends on state outside the language (resource ids handed out, the clock, the
// random generator) differs between two runs on one engine and is left out.
TEST_F(EngineAgreement, CodeFilesOfTheRepository) {
  namespace fs = std::filesystem;
  // "files" counts every .hsc file, while "compared" counts only those that give the same outcome
  // twice on the tree walker. Files that depend on the clock or random numbers are skipped rather
  // than failed.
  int files = 0;
  int compared = 0;
  for (const char* dir : {"tests/games", "fuzz/corpus/code", "bench/script/programs"}) {
    // Files are found under the source tree named by HEARTH_SOURCE_DIR, not under the working
    // directory, which SetUp changed.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(HEARTH_SOURCE_DIR) / dir)) {
      if (entry.path().extension() != ".hsc") continue;
      // Binary mode keeps CR LF line ends as they are, and they affect the line and column in
      // error text.
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      ++files;
      const std::string first = RunOn(CodeEngine::TreeWalker, text.str(), false);
      const std::string tree = RunOn(CodeEngine::TreeWalker, text.str(), false);
      if (first != tree) continue;
      EXPECT_EQ(tree, RunOn(CodeEngine::Instructions, text.str(), false)) << "file: " << entry.path();
      ++compared;
    }
  }
  EXPECT_GT(files, 30);
  // Most files must be comparable: with 40 files, more than 30 must agree on two runs.
  EXPECT_GT(compared, files * 3 / 4);
}

// Random programs from a small grammar over every statement and operator; a step
// limit ends those that would run on.
class ProgramGenerator {
 public:
  // A fixed seed for mt19937 makes the same program sequence on every run and every platform.
  explicit ProgramGenerator(uint32_t seed) : rng_(seed) {}

  // One program in three starts by declaring the locals l and m, and every program has one to six
  // statements of depth up to 3, one per line.
  std::string Program() {
    std::string text = Pick(3) == 0 ? "var l, m; " : "";
    const int n = 1 + Pick(6);
    for (int i = 0; i < n; ++i) text += Statement(3) + "\n";
    return text;
  }

 private:
  // Gives a number from 0 to n-1; n must be positive.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  // Half the picks are one of the 16 plain names, and the others are a one-index array, a
  // two-index array, or a variable on an instance given by an expression. Index expressions get
  // depth-1, so depth 0 still ends in leaves.
  std::string Variable(int depth) {
    static const char* plain[] = {"a", "b", "c", "l", "m", "x", "id", "other.a", "global.g", "(100003).b",
                                  "all.c", "noone.a", "self.b", "local.l", "argument0", "argument1"};
    switch (Pick(6)) {
      case 0: return "arr[" + Expression(depth - 1) + "]";
      case 1: return "arr[" + Expression(depth - 1) + ", " + Expression(depth - 1) + "]";
      case 2: return "(" + Expression(depth - 1) + ").a";
      default: return plain[Pick(16)];
    }
  }

  // At depth 0 or below, one pick in three is a variable and the others are a constant. Above
  // that, there is a 2/8 chance of a binary operator, 1/8 each of a unary operator, a variable or
  // a call, and 3/8 of a constant.
  std::string Expression(int depth) {
    static const char* binary[] = {"+", "-", "*", "/", "div", "mod", "&&", "||", "^^", "|", "&", "^", "<<", ">>",
                                   "<", "<=", "==", "!=", ">=", ">"};
    static const char* unary[] = {"!", "-", "~", "+"};
    static const char* constants[] = {"0", "1", "2", "0.5", "-1", "3", "'s'", "''", "'ab'", "100002", "all",
                                      "noone", "other", "self", "1.5", "7"};
    if (depth <= 0) return Pick(3) == 0 ? Variable(0) : constants[Pick(16)];
    switch (Pick(8)) {
      case 0:
      case 1: return "(" + Expression(depth - 1) + " " + binary[Pick(20)] + " " + Expression(depth - 1) + ")";
      case 2: return std::string(unary[Pick(4)]) + Expression(depth - 1);
      // Variable keeps the depth, but it lowers the depth for every expression inside it, so
      // recursion still ends.
      case 3: return Variable(depth);
      case 4: {
        static const char* calls[] = {"twice(", "string(", "abs(", "down(", "real(", "max("};
        const int which = Pick(6);
        std::string call = calls[which] + Expression(depth - 1);
        // down and max get two arguments, and the other calls get one, to match the scripts and
        // built-ins they name.
        if (which == 3 || which == 5) call += ", " + Expression(depth - 1);
        return call + ")";
      }
      default: return constants[Pick(16)];
    }
  }

  // At depth 0 only choices 0 to 2 remain (assignments and simple statements), so compound
  // statements stop nesting. Choices 11 to 15 all give a plain assignment.
  std::string Statement(int depth) {
    static const char* assignments[] = {"=", "+=", "-=", "*=", "/=", "|=", "&=", "^="};
    const int choices = depth <= 0 ? 3 : 16;
    switch (Pick(choices)) {
      case 0:
      case 1: return Variable(1) + " " + assignments[Pick(8)] + " " + Expression(2);
      case 2: {
        static const char* simple[] = {"break", "continue", "exit", "globalvar g", "twice(1)", "return a"};
        // One pick in four is a jump, a declaration, a call or a return; the rest increment a.
        return Pick(4) == 0 ? simple[Pick(6)] : "a += 1";
      }
      case 3: return "if (" + Expression(2) + ") " + Statement(depth - 1) + " else " + Statement(depth - 1);
      case 4: return "while (" + Expression(2) + ") " + Statement(depth - 1);
      case 5: return "do " + Statement(depth - 1) + " until (" + Expression(2) + ")";
      case 6:
        // The loop bound is a shallow expression and can be a string or an instance constant.
        return "for (i = 0; i < " + Expression(1) + "; i += 1) " + Statement(depth - 1);
      case 7: return "repeat (" + Expression(1) + ") " + Statement(depth - 1);
      case 8: {
        // The targets cover objects, instance ids, the keywords, and values that are not
        // instances, such as local and 'x'.
        static const char* targets[] = {"all", "self", "other", "100002", "0", "1", "noone", "local", "'x'"};
        return "with (" + std::string(targets[Pick(9)]) + ") " + Statement(depth - 1);
      }
      case 9: {
        std::string s = "switch (" + Expression(1) + ") {";
        const int n = 1 + Pick(4);
        for (int i = 0; i < n; ++i) {
          // One label in five is default, and case values are leaves.
          s += Pick(5) == 0 ? " default:" : " case " + Expression(0) + ":";
          s += " " + Statement(depth - 1) + ";";
        }
        return s + " }";
      }
      case 10: {
        std::string s = "{";
        const int n = Pick(4);
        for (int i = 0; i < n; ++i) s += " " + Statement(depth - 1) + ";";
        return s + " }";
      }
      default: return Variable(1) + " = " + Expression(2);
    }
  }

  std::mt19937 rng_;
};

TEST_F(EngineAgreement, GeneratedPrograms) {
  // Stops at the first disagreement so one fault does not report thousands of failures.
  ProgramGenerator generator(20261213);
  int compiled = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = generator.Program();
    // Compiles the text on its own to count how many generated programs compile, apart from the
    // comparison.
    CCode probe(text, false);
    if (probe.Compile()) ++compiled;
    ExpectAgreement(text);
    if (HasFailure()) break;
  }
  // Constant parts that fail (such as 's' << 1) are compile errors; the generator must
  // still make many programs that run, or it tests little.
  EXPECT_GT(compiled, 1200);
}

}  // namespace
}  // namespace hearth::test
