// What programs do, held against their recorded outcomes: the result, the error text with
// its line and column, what was reported, the instances and globals afterwards. The
// programs are hand-picked ones that reach every statement's corner, generated ones and
// the code kept in the repository. The record (tests/code/data/program_outcomes.txt) was
// first written by an independent tree-walking engine, which the compiled form agreed with
// on all of these and under long differential fuzzing; it stands as the oracle now.
//
// After a deliberate change of behaviour, or after changing a code file of the repository
// or the program grammar, write the record again and review its diff:
//   HEARTH_RECORD_OUTCOMES=1 build-test/tests/test_code --gtest_filter='ProgramOutcomes.*'
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/game_runtime.h"
#include "code_fixture.h"
#include "program_grammar.h"
#include "test_support.h"
#include "code/instance_access.h"
#include "code/random_generator.h"

namespace hearth::test {
namespace {

// Everything a program can leave behind, written out for comparison.
std::string Outcome(bool ok, const RValue& result, const std::vector<CInstance*>& instances,
                    const std::vector<std::string>& reports) {
  std::ostringstream out;
  out.precision(17);
  auto value = [&out](const RValue& v) {
    if (v.IsReal()) {
      out << v.real;
    } else {
      out << '"' << v.string.view() << '"';
    }
  };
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
  out << (ok ? "ok " : "error ") << (ok ? std::string() : ErrorText()) << " result=";
  value(result);
  for (const std::string& r : reports) out << "\nreported: " << r;
  for (CInstance* inst : instances) {
    out << "\ninstance " << Instances().id(inst) << (Instances().live(inst) ? ":" : " (destroyed):");
    list(Instances().variables(inst));
    // The built-in variables code changes most.
    for (const char* name : {"x", "y", "hspeed", "vspeed", "speed", "direction", "depth", "visible"}) {
      RValue v;
      BuiltinVariables()[static_cast<size_t>(FindBuiltinVariable(name))].get(inst, 0, v);
      out << ' ' << name << '=';
      value(v);
    }
  }
  out << "\nglobal:";
  list(GlobalVariables());
  return out.str();
}

uint64_t Fingerprint(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t v) {
  std::ostringstream out;
  out << std::hex << v;
  return out.str();
}

// One record a line: key, tab, outcome, with backslash, tab and line breaks escaped.
class OutcomeRecord {
 public:
  static OutcomeRecord& Get() {
    static OutcomeRecord record;
    return record;
  }
  bool recording() const { return recording_; }

  // The recorded outcome of the key, or "(none)"; when recording, records it instead.
  std::string Check(const std::string& key, const std::string& outcome) {
    if (recording_) {
      entries_[key] = outcome;
      return outcome;
    }
    auto it = entries_.find(key);
    return it == entries_.end() ? "(none)" : it->second;
  }

  void Save() const {
    if (!recording_) return;
    std::ofstream out(Path(), std::ios::binary);
    for (const auto& [key, outcome] : entries_) out << Escape(key) << '\t' << Escape(outcome) << '\n';
  }

 private:
  OutcomeRecord() : recording_(std::getenv("HEARTH_RECORD_OUTCOMES") != nullptr) {
    std::ifstream in(Path(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) entries_[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
    }
  }
  static std::filesystem::path Path() {
    return std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/code/data/program_outcomes.txt";
  }
  static std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\\') {
        out += "\\\\";
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (c == '\t') {
        out += "\\t";
      } else {
        out += c;
      }
    }
    return out;
  }
  static std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\\' || i + 1 == text.size()) {
        out += text[i];
        continue;
      }
      const char c = text[++i];
      out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
  }

  bool recording_;
  std::map<std::string, std::string> entries_;
};

class ProgramOutcomes : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    // Programs taken from the games write files (saves, texts) where they run.
    home = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    // The generated programs' scripts, and more for the hand-picked ones.
    auto scripts = ProgramGrammarScripts();
    scripts.push_back(ScriptSource{"last", "a = argument0; b = 2"});
    scripts.push_back(ScriptSource{"spare", "argument5 += 1; argument[3] = 'q'; "
                                            "return string(argument5) + argument3 + string(argument1) + "
                                            "string(argument[7])"});
    scripts.push_back(ScriptSource{"bad", "a = 1; return argument0 + 'x'"});
    scripts.push_back(
        ScriptSource{"count", "var n; n = argument0; if (n > 0) return count(n - 1) + n; return m"});
    scripts.push_back(ScriptSource{"pick", "if (argument0 < 2) return argument0 - argument1; return argument2 + argument0"});
    SetScriptsFromSources(scripts);
    ASSERT_TRUE(CompileScripts());
  }
  static void TearDownTestSuite() { OutcomeRecord::Get().Save(); }
  void TearDown() override {
    std::filesystem::current_path(home);
    SetExecutionStepLimit(-1);
    Runner().options.hasSeed = false;
    CodeTest::TearDown();
  }

  test::TempDir work;
  std::filesystem::path home;

  // Runs the text from a fresh room of three instances of two objects.
  std::string RunOn(const std::string& text, bool expression) {
    RenewGameStartParts();
    // As with --seed: randomize() seeds the same way on every run.
    Runner().options.hasSeed = true;
    Runner().options.seed = 12345;
    SetRandomSeed(12345);
    RoomInstances().Clear();
    reports.clear();
    for (auto& a : ScriptArguments()) a = RValue();
    std::vector<CInstance*> instances{AddInstance(100001, 0), AddInstance(100002, 1), AddInstance(100003, 1)};
    CCode code(text, expression);
    if (!code.Compile()) return "compile: " + ErrorText();
    SetExecutionStepLimit(3000);
    RValue result;
    const bool ok = ExecuteCode(instances[0], instances[1], &code, result);
    SetExecutionStepLimit(-1);
    return WithoutPlaces(Outcome(ok, result, instances, reports));
  }

  // The outcome with the folders of this checkout (code may read the program's path and
  // the working directory) named instead of spelled out, so that the record holds anywhere.
  std::string WithoutPlaces(std::string text) const {
    const std::pair<std::string, const char*> places[] = {
        {HEARTH_BINARY_DIR, "<build>"}, {HEARTH_SOURCE_DIR, "<source>"}, {work.path().string(), "<work>"}};
    for (const auto& [place, name] : places) {
      for (size_t at = text.find(place); !place.empty() && at != std::string::npos; at = text.find(place, at)) {
        text.replace(at, place.size(), name);
      }
    }
    return text;
  }

  void ExpectRecorded(const std::string& text, bool expression = false) {
    const std::string outcome = RunOn(text, expression);
    const std::string key = (expression ? "expression " : "program ") + text;
    EXPECT_EQ(OutcomeRecord::Get().Check(key, outcome), outcome) << "program: " << text;
  }
};

TEST_F(ProgramOutcomes, StatementsAndTheirCorners) {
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
      // Built-ins read, tested and changed in place: against reals, locals set and unset, text.
      "x = 3; if (x > 2) a = 1; if (x < 2) b = 1; if (x == 3) c = 1; var l; if (x > l) d = 1",
      "var l; l = 2; x = 1; if (x < l) a = 1; x += l; hspeed = 2; x += hspeed; if (image_index >= 0) b = x; y -= 'q'",
      "x = 3; if (x >= 'q') d = 1",
      "x = 7; y = x; if (y != x) a = 1 else a = 2; image_speed = 0.5; image_index += image_speed; "
      "if (image_index < 1) b = image_index; with (other) { if (x < 1) x += 5 } c = other.x; depth += 'z'",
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
      // A loop's change of a local and its test, run as one: the step each pass costs,
      // where the limit stops it, and every way the pair falls back to running apart.
      "var i, n; n = 0; for (i = 0; i < 100000; i += 1) n += 1",
      "var i; i = 0; while (i < 100000) i += 1",
      "var i; i = 0; do i += 1 until (i > 100000)",
      "var n; n = 0; repeat (100000) n += 1",
      "var i; a = 0; for (i = 0; i < 5; i += 1) { if (i == 1) continue; a += i } b = i",
      "var i; a = 0; for (i = 5; i > 0; i -= 1) a += i; b = i; for (i = 0; i != 4; i += 1) c = i",
      "var i; n = 0; for (i = 0; i < 1; i += 0.1) n += 1; a = i",
      "var i, j; j = 3; for (i = 0; i < j; i += 1) j -= 0.5; a = i; b = j",
      "var i; i = 0; do i += 2 until (i >= 7); a = i; i = 10; while (i >= 0) i -= 3; b = i",
      "var i; for (i = 0; i < 3; i += 1) {}",
      "var i; for (i = 'x'; i < 3; i += 1) b = 1",
      "var i, j; for (i = 0; i < j; i += 1) a = 1",
      "var i, s; s = 5; for (i = 0; i < s; i += 1) { if (i == 2) s = 'x' }",
      "var i, s; s = 0; for (i = 0; i < 3; i += 1) { s += i; if (i == 1) i = 'x' }",
      "var i, n; n = 2.5; s = 0; for (i = 0; i < n; i += 0.5) { s += i; if (i >= 1) n = -1 } a = i",
      "var i; for (i = 0; i < 3; i /= 0) a = 1",
      "var i; i = 0; a = 'x'; for (i = 0; i < 2; i += 1) a += 'y'",
      // A switch's real constant cases tested in one go: the first equal one wins, text
      // matches none, and a case that is text or computed ends the run.
      "a = 0; b = 0; c = 0; d = 0; var i; for (i = 0; i < 6; i += 1) switch (i mod 4) { case 1: a += 1; break; "
      "case 2: case 1: b += 1; break; case 3: c += 1; default: d += 1 }",
      "switch ('1') { case 0: a = 1; break; case 1: a = 2; break; default: a = 3 }",
      "k = 2; switch (2) { case 1: a = 1; break; case 'x': a = 2; break; case 3: case k: a = 3; break; case 2: a = 4 }",
      "switch (0.5 + 0.5) { case 0: a = 0; break; case 1: a = 1 } switch (-0) { case 0: b = 1; case 5: b += 1 }",
      // Runs of whole-number cases: gaps, negatives, repeats (the first wins), values
      // between, near or outside them, -0, text, and cases far apart.
      "var i; s = ''; for (i = -3; i < 9; i += 0.5) switch (i) { case 4: s += 'a'; break; case -2: s += 'b'; "
      "break; case 0: s += 'c'; break; case 4: s += 'x'; break; case 1: case 7: s += 'd'; break; "
      "default: s += '.' }",
      "a = 0; switch (-0) { case 3: a = 3; break; case 0: a = 1; break; case -1: a = 2 } "
      "switch (0.00000000000000000001) { case -3: c = 1; break; case 0: c = 2; break; default: c = 3 } "
      "switch ('0') { case 0: b = 1; break; case 1: b = 2; break; default: b = 3 }",
      "var i; s = 0; for (i = 0; i < 6; i += 1) switch (i * 1000000) { case 0: s += 1; break; "
      "case 2000000: s += 10; break; case 5000000: s += 100 }",
      // A script's argument read for arithmetic or a test in the same step, and each way it
      // falls back to the read on its own: text, an argument not passed, a failing operation.
      "a = pick(1, 5); b = pick(7, 0, 3); c = pick(3); d = pick(0.5, 0.25, 'q')",
      "a = pick('x', 1)",
      "a = pick(1, 'y')",
      "a = pick(); b = down(3, 2) + twice(4)",
      // Array elements read at indices held in locals: rounded, and each bad index (unset,
      // negative, too large, only the second one) reported where it is.
      "var i, j; a[2] = 4; a[1, 3] = 5; i = 1; j = 3; b = a[i, j] + a[i + 1] + a[j - 1]; i = 1.6; c = a[i]",
      "var i; a[1] = 1; b = a[i]",
      "var i, j; i = 1; j = 40000; a[1, 5] = 1; b = a[i, j]",
      "var i, j; i = -1; j = 2; a[1, 2] = 1; b = a[j, i]",
      "var i, j; i = 0; j = 2; a[0, 2] = 7; b = a[i, j]; c = a[j]",
      "var i; i = 2; g[2] = 3; global.h[2] = 4; other.k[2] = 5; b = g[i] + global.h[i] + other.k[i]",
      "var i, j; i = 1; j = 2; a[1, 1] = 1; b = a[i, j]",
      "var i, j; i = 1; a[1, 1] = 1; b = a[i, j]",
      "var i, j; i = 1; j = 'x'; a[1, 1] = 1; b = a[i, j]",
      "var i, j; i = 0.5; j = 31999.5; a[0, 31999] = 2; b = a[i, j]",
      // Indices that round the general way: not a number (0), a small negative fraction, a
      // half, and values beyond every integer range.
      "var i, s; a[0] = 3; a[2] = 5; s = 0; i = power(2, 1023) * 4; i -= i; s += a[i]; i = -0.4; s += a[i]; "
      "i = 2.5; s += a[i]; b = s",
      "var i; i = power(2, 63); a[i] = 1",
      "var i; i = -power(2, 1023) * 4; b = a[i]",
      "var i, j; i = -0.6; j = 0; b[j, i] = 1",
      "var i, j; i = power(2, 1023) * 4; i -= i; j = 4294967296.5; b[i, j] = 1",
      "var i, j; i = power(2, 1023) * 4; j = 1; b = a[j, i]",
      "var i, j; i = 2; j = 1; global.g[2, 1] = 3; other.k[2, 1] = 4; b = global.g[i, j] + other.k[i, j]",
      "var i, j, l; i = 1; j = 2; l[1, 2] = 6; l[0] = 1; b = l[i, j] + l[j - i - 1]; c = l[j, i]",
      "var i, j; i = 1; j = 1; k[1, 1] = 'text'; b = k[i, j] + k[j, i]; c = (100002).k[i, j]",
      // Elements given values at two local indices, for each owner, and each index that
      // fails, first or second, with the value's own failure after them.
      "var i, j; for (i = 0; i < 2; i += 1) for (j = 0; j < 2; j += 1) { g[i, j] = i * 2 + j; "
      "global.k[j, i] = i; other.h[i, j] = j; alarm[j] = 3; l[i, j] = 'a' + string(j) } "
      "b = g[1, 1] + global.k[1, 1] + other.h[1, 0] + alarm[1]; c = l[1, 0] + l[0, 1]",
      "var i, j; i = 1.5; j = 2.5; b[i, j] = 7; c = b[2, 2]; i = 31999.4; b[j, i] = 3; d = b[2, 31999]; "
      "i = 31999.5; b[j, i] = 1",
      "var i, j; i = 1; j = -1; b[i, j] = 5",
      "var i, j; i = 'x'; j = 2; b[i, j] = 5",
      "var i, j; i = 2; j = 'q'; s = 'x'; b[i, j] = 5 + s",
      "var i, j; i = 2; j = 3; s = 'x'; b[i, j] = 5 + s",
      "var i, j; i = 1; b[i, j] = 5",
      "var i; i = 2; a[i] = 'x'; a[i] += 'y'; a[i] = a[i] + 'z'; i = 0; a[i] = 'p'; a[i] = 'qq'; b = a[i] + a[2]",
      // An element read at local indices straight into a compound assignment of a local,
      // and each way it goes the long way: text on either side, a failing operator, an
      // unset total, every operator.
      "var i, j, s, t; s = 0; t = 10; for (i = 0; i < 3; i += 1) { a[i] = i * 2; g[1, i] = i + 1 } "
      "for (i = 0; i < 3; i += 1) { s += a[i]; t -= g[1, i]; j = 1; t *= g[j, i] } b = s; c = t",
      "var i, s; s = 'x'; a[1] = 2; i = 1; s += a[i]; b = s",
      "var i, s; s = 1; a[1] = 'y'; i = 1; s += a[i]; b = s",
      "var i, s; s = 'p'; a[1] = 'q'; i = 1; s += a[i]; b = s",
      "var i, s; s = 7; a[1] = 0; i = 1; s /= a[i]; b = s",
      "var i, s; a[1] = 2; i = 1; s += a[i]",
      "var i, s; s = 12; a[0] = 5; i = 0; s |= a[i]; b = s; s &= a[i]; c = s; s ^= a[i]; d = s",
      "var i, s; s = 3; a[2] = 3; i = 2; s -= a[i]; c = s; s /= a[i]; d = s; s *= a[i]; e = s",
      "var i, s; s = 3; i = 1; s += a[i]",
      // A local added to a local, and each way the value's local can be unset or text.
      "var i, s; s = 0; for (i = 0; i < 5; i += 1) s += i; b = s; s -= i; c = s; s *= s; d = s",
      "var i, s; s = 1; s += i",
      "var i, s; i = 1; s += i",
      "var i, s; s = 'a'; i = 'b'; s += i; b = s; s += s; c = s",
      "var i, s; s = 2; i = 'b'; s += i",
      "var i, s; s = 2; i = 0; s /= i",
  };
  for (const char* p : programs) ExpectRecorded(p);
}

// With unset variables reading as 0, a `var` local never given a value reads as a fresh
// 0 too, whatever text the register held before.
TEST_F(ProgramOutcomes, UnsetLocalsReadAsZero) {
  Runner().GameSettings.UninitializedIsZero = true;
  for (const char* p : {"var v; b = string_length('abc'); a = string_length(v)",
                        "var v, w; a = v + w; b = 'q' + string(v); c = string_length(w)"}) {
    ExpectRecorded(p);
  }
  // So does an array element that does not exist, at indices held in locals.
  ExpectRecorded("var i, j; i = 1; j = 2; a[1, 1] = 1; b = a[i, j] + 1; c = a[j]");
  // And as the value or the total of a compound assignment.
  ExpectRecorded("var i, j, s, k; s = 1; s += i; b = s; k += s; c = k; a[1] = 4; i = 1; j = 2; k += a[i]; "
                 "d = k; k += a[j]; e = k");
  Runner().GameSettings.UninitializedIsZero = false;
}

TEST_F(ProgramOutcomes, Expressions) {
  const char* expressions[] = {"1 + 2 * 3", "'a' + 'b'", "x + 1", "u", "twice(3) + abs(-2)", "1 / 0", "-'x'",
                               "(100003).k", "other.id", "id"};
  for (const char* e : expressions) ExpectRecorded(e, true);
}

TEST_F(ProgramOutcomes, TheResultOfAProgramIsItsLastValue) {
  for (const char* p : {"a = 4", "a = 4; a += 1", "twice(3)", "last(3)", "with (all) a = 1",
                        "a = 1; repeat (3) a += 1"}) {
    ExpectRecorded(p);
  }
}

// Every piece of code kept in the repository's games, fuzzing corpus and benchmarks,
// run here for one instance of a room without those games' objects. Code whose outcome
// also depends on state outside the language (resource ids handed out, the clock) differs
// between two runs and is left out. The record holds a fingerprint of each file's text
// and of its outcome; a file added or changed since it was written has nothing to be held
// against (its own game's expected output still checks it) until the record is written
// again, which is due when too few files are left to compare.
TEST_F(ProgramOutcomes, CodeFilesOfTheRepository) {
  namespace fs = std::filesystem;
  int files = 0;
  int compared = 0;
  for (const char* dir : {"tests/games", "fuzz/corpus/code", "bench/script/programs"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(HEARTH_SOURCE_DIR) / dir)) {
      if (entry.path().extension() != ".hsc") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      ++files;
      const std::string first = RunOn(text.str(), false);
      const std::string outcome = RunOn(text.str(), false);
      if (first != outcome) continue;
      const std::string textPrint = Hex(Fingerprint(text.str()));
      const std::string fingerprints = textPrint + " " + Hex(Fingerprint(outcome));
      const std::string key = "file " + fs::relative(entry.path(), HEARTH_SOURCE_DIR).generic_string();
      const std::string recorded = OutcomeRecord::Get().Check(key, fingerprints);
      if (recorded.rfind(textPrint + " ", 0) != 0) continue;
      EXPECT_EQ(recorded, fingerprints) << "file: " << entry.path() << "\noutcome: " << outcome;
      ++compared;
    }
  }
  EXPECT_GT(files, 30);
  EXPECT_GT(compared, files * 3 / 4) << "most code files are new or changed since the record was written: record again";
}

TEST_F(ProgramOutcomes, GeneratedPrograms) {
  SeededChoices choices(20261213);
  ProgramGrammar grammar(choices);
  int compiled = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = grammar.Program();
    CCode probe(text, false);
    if (probe.Compile()) ++compiled;
    // Programs that read the clock differ from run to run.
    const std::string outcome = RunOn(text, false);
    if (RunOn(text, false) != outcome) continue;
    const std::string fingerprints = Hex(Fingerprint(text)) + " " + Hex(Fingerprint(outcome));
    EXPECT_EQ(OutcomeRecord::Get().Check("generated " + std::to_string(i), fingerprints), fingerprints)
        << "program: " << text << "\noutcome: " << outcome;
    if (HasFailure()) break;
  }
  // Constant parts that fail (such as 's' << 1) are compile errors; the generator must
  // still make many programs that run, or it tests little.
  EXPECT_GT(compiled, 1200);
}

}  // namespace
}  // namespace hearth::test
