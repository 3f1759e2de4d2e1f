// The manual in docs/ lists every built-in function, constant and built-in variable a
// game can use. These tests hold it to the runner: a function registered but not
// documented, documented but not registered, or documented with another number of
// arguments is reported by name, and so is a documented constant or variable that
// does not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "code/constants.h"
#include "code/function_registry.h"
#include "code/variables.h"
#include "runner/assemble.h"
#include "world/event_names.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// Root of the manual, built from the source directory given by a macro at compile time.
const fs::path kDocs = fs::path(HEARTH_SOURCE_DIR) / "docs";

// Reads a file as lines without their line ends; a trailing carriage return is dropped so files
// with Windows line ends give the same lines. A file that cannot be opened gives no lines.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// One manual entry; the function name is the key of the map that holds it.
struct Documented {
  int argumentCount;  // -1: any number
  std::string family;
  std::string where;  // file:line, for messages
};

// "- `name(a, b)` → result: text." gives name and 2; "name(value, ...)" gives -1.
bool ParseFunctionLine(const std::string& line, std::string& name, int& count) {
  // Matches a dash, a backticked name with its argument list, an arrow, a result without a colon,
  // a colon and a space, and description text starting with a non-space, so a line ending right
  // after the colon fails.
  static const std::regex form(R"(^- `([A-Za-z_][A-Za-z0-9_]*)\(([^)]*)\)` → [^:]+: \S.*$)");
  std::smatch m;
  if (!std::regex_match(line, m, form)) return false;
  name = m[1];
  const std::string args = m[2];
  if (args.empty()) {
    count = 0;
    return true;
  }
  // Arguments are separated by ", " exactly.
  std::vector<std::string> parts;
  // Splits at each ", ": "a, b" gives "a" and "b", while "a,b" stays one part and then fails the
  // identifier check.
  for (size_t from = 0;;) {
    const size_t comma = args.find(", ", from);
    parts.push_back(args.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 2;
  }
  static const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // "..." counts only as the last part, giving -1; in "..., a" it comes first, fails the
    // identifier check and rejects the line.
    if (parts[i] == "..." && last) {
      count = -1;
      return true;
    }
    if (!std::regex_match(parts[i], identifier)) return false;
  }
  count = static_cast<int>(parts.size());
  return true;
}

// Every function line of docs/functions/*.md; problems with the files themselves go
// to `faults`.
std::map<std::string, Documented> ReadFunctionManual(std::vector<std::string>& faults) {
  std::map<std::string, Documented> documented;
  std::vector<fs::path> files;
  // Directory order is unspecified, so the files are sorted below; that fixes the order of
  // messages and which of two duplicates is reported.
  for (const auto& entry : fs::directory_iterator(kDocs / "functions")) {
    if (entry.path().extension() == ".md") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::vector<std::string> lines = Lines(file);
    const std::string shown = "docs/functions/" + file.filename().string();
    // rfind at position 0 tests for a prefix without scanning the rest of the line.
    if (lines.empty() || lines[0].rfind("# ", 0) != 0) {
      faults.push_back(shown + ": the first line is not \"# <family>\"");
      continue;
    }
    const std::string family = lines[0].substr(2);
    std::string expectedName = family;
    // The file name must be the family with spaces turned into underscores, so the family "data
    // structures" belongs in data_structures.md.
    std::replace(expectedName.begin(), expectedName.end(), ' ', '_');
    if (file.stem().string() != expectedName) {
      faults.push_back(shown + ": family \"" + family + "\" belongs in " + expectedName + ".md");
    }
    for (size_t i = 1; i < lines.size(); ++i) {
      // Only lines starting with "- `" are entries; any other line is prose and is skipped.
      if (lines[i].rfind("- `", 0) != 0) continue;
      // Line numbers are one-based, as an editor shows them.
      const std::string where = shown + ":" + std::to_string(i + 1);
      std::string name;
      int count = 0;
      if (!ParseFunctionLine(lines[i], name, count)) {
        faults.push_back(where + ": not of the form \"- `name(arg, ...)` → result: description\"");
        continue;
      }
      // emplace keeps the first entry of a name, so a second one is reported at its own line.
      if (!documented.emplace(name, Documented{count, family, where}).second) {
        faults.push_back(where + ": " + name + " is documented twice");
      }
    }
  }
  return documented;
}

TEST(Manual, ListsEveryRegisteredFunctionWithItsArgumentCount) {
  // The registry is filled by assembling the runner, so this must come before RegisteredFunctions
  // is read.
  AssembleRunner();
  std::vector<std::string> faults;
  std::map<std::string, Documented> documented = ReadFunctionManual(faults);
  EXPECT_GT(documented.size(), 0u) << "no function lines found under " << (kDocs / "functions");

  std::vector<std::string> undocumented, mismatched, wrongFamily;
  std::set<std::string> registered;
  for (const RegisteredFunction& f : RegisteredFunctions()) {
    if (!registered.insert(f.name).second) continue;  // a later entry of the same name is never called
    auto it = documented.find(f.name);
    if (it == documented.end()) {
      // Each message carries the registered argument count and family.
      undocumented.push_back(f.name + " (" + std::to_string(f.argumentCount) + " arguments, family \"" + f.family +
                             "\")");
      continue;
    }
    if (it->second.argumentCount != f.argumentCount) {
      mismatched.push_back(f.name + ": registered " + std::to_string(f.argumentCount) + ", documented " +
                           std::to_string(it->second.argumentCount) + " at " + it->second.where);
    }
    if (it->second.family != f.family) {
      wrongFamily.push_back(f.name + ": registered in \"" + f.family + "\", documented in \"" + it->second.family +
                            "\" at " + it->second.where);
    }
  }
  // The reverse direction: names in the manual that no registered function has.
  std::vector<std::string> unknown;
  for (const auto& [name, doc] : documented) {
    if (!registered.count(name)) unknown.push_back(name + " at " + doc.where);
  }
  // Comparing with an empty vector makes gtest print every collected entry at once rather than
  // stopping at the first.
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_EQ(undocumented, std::vector<std::string>{}) << "registered functions missing from docs/functions/";
  EXPECT_EQ(unknown, std::vector<std::string>{}) << "documented functions the registry does not have";
  EXPECT_EQ(mismatched, std::vector<std::string>{}) << "argument counts that differ (-1: any number)";
  EXPECT_EQ(wrongFamily, std::vector<std::string>{});
}

// What a user sees: every function `hearth --list-functions` prints is in the manual
// with the same argument count.
TEST(Manual, MatchesTheListingOfTheRunner) {
  AssembleRunner();
  std::vector<std::string> faults;
  const std::map<std::string, Documented> documented = ReadFunctionManual(faults);
  // Runs the built executable, so this checks the listing a user gets rather than the registry in
  // this process.
  const test::RunResult run = test::RunProgramCapture(test::HearthExecutable(), {"--list-functions"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::string> differences;
  size_t listed = 0;
  for (std::string line; std::getline(lines, line);) {
    // index, name, argument count, family, separated by tabs
    std::istringstream fields(line);
    std::string index, name, count;
    // Only the first three fields are read; the family after them is not compared here.
    if (!std::getline(fields, index, '\t') || !std::getline(fields, name, '\t') || !std::getline(fields, count, '\t')) {
      differences.push_back("unreadable line: " + line);
      continue;
    }
    ++listed;
    auto it = documented.find(name);
    if (it == documented.end()) {
      differences.push_back(name + " is not documented");
    } else if (std::to_string(it->second.argumentCount) != count) {
      differences.push_back(name + ": listed " + count + ", documented " + std::to_string(it->second.argumentCount));
    }
  }
  // Every readable line counts, duplicates included, and the total must match the number of
  // registry entries.
  EXPECT_EQ(listed, RegisteredFunctions().size());
  EXPECT_EQ(differences, std::vector<std::string>{});
}

TEST(Manual, FunctionLineFormat) {
  struct Case {
    const char* line;
    bool parses;
    const char* name;
    int count;
  };
  // Each case gives the line, whether it parses, and the expected name and count when it does.
  const Case cases[] = {
      {"- `abs(x)` → real: x without its sign.", true, "abs", 1},
      {"- `randomize()` → nothing: a new seed.", true, "randomize", 0},
      {"- `point_distance(x1, y1, x2, y2)` → real: a distance.", true, "point_distance", 4},
      {"- `max(value, ...)` → value: the largest.", true, "max", -1},
      {"- `execute_string(str, ...)` → value: runs it.", true, "execute_string", -1},
      {"- `abs(x)`: no result given.", false, "", 0},
      {"- `abs(x)` → real:", false, "", 0},
      {"- `f(a,b)` → real: no space after the comma.", false, "", 0},
      {"- `f(..., a)` → real: the dots come last.", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string name;
    int count = 0;
    EXPECT_EQ(ParseFunctionLine(c.line, name, count), c.parses) << c.line;
    if (c.parses) {
      EXPECT_EQ(name, c.name) << c.line;
      EXPECT_EQ(count, c.count) << c.line;
    }
  }
}

// The names in backticks in the first column of the tables of a manual page.
std::vector<std::pair<std::string, std::string>> TableNames(const std::string& page) {
  std::vector<std::pair<std::string, std::string>> names;
  const std::vector<std::string> lines = Lines(kDocs / page);
  static const std::regex quoted("`([A-Za-z_][A-Za-z0-9_]*)`");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("| `", 0) != 0) continue;
    // The first column runs to the second '|', found by searching from position 1, past the
    // leading one.
    const std::string first = lines[i].substr(0, lines[i].find('|', 1));
    // Every backticked identifier in that cell is taken, so a cell naming two entries yields both.
    for (std::sregex_iterator it(first.begin(), first.end(), quoted), end; it != end; ++it) {
      names.emplace_back((*it)[1], page + ":" + std::to_string(i + 1));
    }
  }
  return names;
}

TEST(Manual, EveryDocumentedConstantExists) {
  AssembleRunner();
  const auto names = TableNames("constants.md");
  // More than a hundred names guards against a table layout change that would match nothing and
  // pass.
  EXPECT_GT(names.size(), 100u);
  std::vector<std::string> unknown;
  for (const auto& [name, where] : names) {
    RValue value;
    // The value found is not checked, only that the name resolves.
    if (!FindConstant(name, value)) unknown.push_back(name + " at " + where);
  }
  EXPECT_EQ(unknown, std::vector<std::string>{});
}

TEST(Manual, EveryDocumentedVariableExists) {
  AssembleRunner();
  const auto names = TableNames("variables.md");
  EXPECT_GT(names.size(), 100u);
  std::vector<std::string> unknown;
  for (const auto& [name, where] : names) {
    // A negative index means the name is not a built-in variable.
    if (FindBuiltinVariable(name) < 0) unknown.push_back(name + " at " + where);
  }
  EXPECT_EQ(unknown, std::vector<std::string>{});
}

// The mouse and other events with a number of their own: the name the manual gives is
// the one error messages use.
TEST(Manual, EventNamesAreTheRunnersOwn) {
  AssembleRunner();
  const std::vector<std::string> lines = Lines(kDocs / "events.md");
  // A table row whose first cell is a number and whose third cell, trimmed by the lazy match, is
  // the event name.
  static const std::regex row(R"(^\| (\d+) \| [^|]* \| ([^|]+?) \| .*$)");
  int type = -1;
  size_t checked = 0;
  std::vector<std::string> differences;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each second-level heading sets the event type for the rows below it: 6 or 7 from its text,
    // otherwise -1, so rows are skipped until a matching heading appears.
    if (lines[i].rfind("## ", 0) == 0) {
      type = lines[i].find("(type 6)") != std::string::npos   ? 6
             : lines[i].find("(type 7)") != std::string::npos ? 7
                                                              : -1;
    }
    std::smatch m;
    if (type < 0 || !std::regex_match(lines[i], m, row)) continue;
    std::string name = m[2];
    // Backticks are removed so a name written as code compares as plain text.
    name.erase(std::remove(name.begin(), name.end(), '`'), name.end());
    // The heading's type chooses the prefix; for instance a type 7 row whose name cell is `x` must
    // match the runner's "Other Event: x".
    const std::string shown = (type == 6 ? "Mouse Event for " : "Other Event: ") + name;
    const std::string actual = EventName(type, std::stoi(m[1]));
    if (shown != actual) {
      differences.push_back("events.md:" + std::to_string(i + 1) + ": \"" + shown + "\", the runner says \"" + actual +
                            "\"");
    }
    ++checked;
  }
  // More than thirty rows must be checked, so a format change cannot make the test pass with none.
  EXPECT_GT(checked, 30u);
  EXPECT_EQ(differences, std::vector<std::string>{});
}

}  // namespace
}  // namespace hearth
