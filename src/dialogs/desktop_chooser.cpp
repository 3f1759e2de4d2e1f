/*
 * Builds the command line of a desktop file chooser and returns what that program prints. zenity
 * is used when it is on the path, and kdialog otherwise. The game's filter text is first split
 * into (description, patterns) pairs and then written in the chosen program's own filter syntax.
 * When neither program is found, the result is nullopt so the caller can fall back to another
 * chooser.
 */
#include "dialogs/desktop_chooser.h"

#include <vector>

#include "base/executable_search.h"
#include "system/program_execution.h"

namespace hearth {

namespace {

// Empty pieces are kept, also after a trailing separator, because the loop runs while start is at
// most the size: "a||b" gives "a", "", "b", and "" gives a single empty string.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// "Pictures|*.png;*.bmp|All|*.*" as (description, space-separated patterns) pairs.
std::vector<std::pair<std::string, std::string>> FilterPairs(std::string_view filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (filter.empty()) return pairs;
  const auto parts = Split(filter, '|');
  // Parts are taken two at a time, so a last description without a pattern part is dropped:
  // "A|*.a|B" gives only ("A", "*.a").
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    for (const std::string& p : Split(parts[i + 1], ';')) {
      if (p.empty()) continue;
      if (!patterns.empty()) patterns += ' ';
      // Patterns are joined by spaces and empty ones skipped, with "*.*" written as "*":
      // "*.png;;*.*" gives "*.png *".
      patterns += p == "*.*" ? "*" : p;
    }
    pairs.emplace_back(parts[i], patterns);
  }
  return pairs;
}

}  // namespace

std::optional<std::string> RunDesktopChooser(ChooserKind kind, std::string_view title, std::string_view filter,
                                             std::string_view initial) {
  std::vector<std::string> argv;
  const auto pairs = FilterPairs(filter);
  // When both programs are installed, zenity is the one used.
  if (!FindOnPath("zenity").empty()) {
    argv = {"zenity", "--file-selection", "--title=" + std::string(title)};
    if (kind == ChooserKind::Save) argv.emplace_back("--save");
    if (kind == ChooserKind::Directory) argv.emplace_back("--directory");
    if (!initial.empty()) argv.push_back("--filename=" + std::string(initial));
    // zenity takes one "--file-filter=name | patterns" argument per pair.
    for (const auto& [name, patterns] : pairs) argv.push_back("--file-filter=" + name + " | " + patterns);
  } else if (!FindOnPath("kdialog").empty()) {
    const char* verb = kind == ChooserKind::Open   ? "--getopenfilename"
                       : kind == ChooserKind::Save ? "--getsavefilename"
                                                   : "--getexistingdirectory";
    // kdialog takes the start path as a positional argument after the verb, so "." stands in when
    // no initial path is given.
    argv = {"kdialog", "--title", std::string(title), verb, initial.empty() ? "." : std::string(initial)};
    if (kind != ChooserKind::Directory && !pairs.empty()) {
      std::string f;
      // kdialog's filter is one argument with a "patterns|description" line per pair: "*.png
      // *.bmp|Pictures\n*|All". Directory choosers get no filter.
      for (const auto& [name, patterns] : pairs) f += (f.empty() ? "" : "\n") + patterns + "|" + name;
      argv.push_back(f);
    }
  } else {
    return std::nullopt;
  }
  return CaptureProgramOutput(std::move(argv));
}

}  // namespace hearth
