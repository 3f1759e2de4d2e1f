/*
 * Keeps an INI file as a vector of its raw lines and answers each query by scanning them, so
 * comments, blank lines and unparsed lines survive edits as they were. Each reading or changing
 * method first calls Refresh, which reloads only when the file's inode, size or modification time
 * differ from those recorded at the last load or save. FindSection gives the line range of a
 * section, which FindKey then searches. Each change is saved at once by rewriting all lines with
 * the line ending the file was seen to use. ParseIniReal and FormatIniReal convert numbers to and
 * from value text.
 */
#include "system/ini_file.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "system/atomic_file.h"
#include "system/game_path.h"

namespace hearth {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The section name of a "[name]" line, or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const size_t close = line.find(']');
  // A header without "]" still names a section: "[Audio" and "[Audio]x" both give "Audio".
  if (close != std::string_view::npos) line = line.substr(0, close);
  return Trim(line);
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == ';';
}

// Splits a "key=value" line; comments and lines without "=" hold no key.
bool SplitKey(std::string_view line, std::string_view& key, std::string_view& value) {
  if (IsComment(line)) return false;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) { Load(); }

void IniFile::Load() {
  lines_.clear();
  known_ = false;
  struct stat st;
  // A missing file leaves no lines and known_ false, so the first Write creates the file from
  // scratch.
  if (stat(path_.c_str(), &st) != 0) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  size_t start = 0;
  bool sawLineEnd = false;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    // "\r" is cut from each line so that CRLF files give the same keys and values as LF files.
    if (stop > start && text[stop - 1] == '\r') --stop;
    // The line ending is taken from the first line that ends in "\n"; a file with none keeps the
    // one held before, initially "\r\n".
    if (!sawLineEnd && end < text.size()) {
      lineEnd_ = stop < end ? "\r\n" : "\n";
      sawLineEnd = true;
    }
    // A final "\n" adds no empty line, because the loop stops when start reaches the end; Save
    // puts a line end after every line, so a saved file always ends with one.
    lines_.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  known_ = true;
  inode_ = st.st_ino;
  size_ = st.st_size;
  modifiedSeconds_ = st.st_mtim.tv_sec;
  modifiedNanoseconds_ = st.st_mtim.tv_nsec;
}

void IniFile::Refresh() {
  struct stat st;
  const bool exists = stat(path_.c_str(), &st) == 0;
  // The file is neither on disk now nor known from before, so the lines in memory stay, including
  // changes whose save failed.
  if (!exists && !known_) return;
  if (exists && known_ && st.st_ino == inode_ && st.st_size == size_ && st.st_mtim.tv_sec == modifiedSeconds_ &&
      st.st_mtim.tv_nsec == modifiedNanoseconds_) {
    return;
  }
  // A file that vanished leaves Load with no lines.
  Load();
}

bool IniFile::Save() {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += lineEnd_;
  }
  // Games write INI files key by key, often dozens at a time: waiting for the disk
  // on each would stall the game, and the file is replaced whole in any case.
  if (!WriteFileAtomically(path_, text, false)) return false;
  // Recording the file as written keeps the next Refresh from reloading this same content.
  struct stat st;
  if (stat(path_.c_str(), &st) == 0) {
    known_ = true;
    inode_ = st.st_ino;
    size_ = st.st_size;
    modifiedSeconds_ = st.st_mtim.tv_sec;
    modifiedNanoseconds_ = st.st_mtim.tv_nsec;
  }
  return true;
}

std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const {
  section = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i]);
    if (!name || !SameNameIgnoringCase(*name, section)) continue;
    // The range runs to the next header line or the end of the file; lines before the first header
    // belong to no section.
    size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const Range& range, std::string_view key) const {
  key = Trim(key);
  std::string_view k, v;
  // Starting at header + 1 skips the section line itself; the first matching key wins over later
  // duplicates.
  for (size_t i = range.header + 1; i < range.end; ++i) {
    if (SplitKey(lines_[i], k, v) && SameNameIgnoringCase(k, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) {
  Refresh();
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  std::string_view k, v;
  SplitKey(lines_[*line], k, v);
  // E.g. the line 'name = "Bob" ' gives Bob: SplitKey trims the blanks and Unquote drops one pair
  // of quotes.
  return std::string(Unquote(v));
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  Refresh();
  section = Trim(section);
  key = Trim(key);
  const auto range = FindSection(section);
  if (!range) {
    // A new section is appended at the end, after a blank line unless the file already ends with
    // one.
    if (!lines_.empty() && !IsBlank(lines_.back())) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + std::string(value));
    return Save();
  }
  if (const auto line = FindKey(*range, key)) {
    std::string_view k, v;
    SplitKey(lines_[*line], k, v);
    // The key keeps the spelling already in the file; the value is stored as given, without added
    // quotes.
    lines_[*line] = std::string(k) + "=" + std::string(value);
    return Save();
  }
  // New keys go after the section's last non-blank line.
  size_t at = range->end;
  while (at > range->header + 1 && IsBlank(lines_[at - 1])) --at;
  // E.g. with "[a]" at 0, "x=1" at 1, a blank line at 2 and "[b]" at 3, the range ends at 3, the
  // blank is stepped over, and the new key goes in at 2.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::string(key) + "=" + std::string(value));
  return Save();
}

bool IniFile::KeyExists(std::string_view section, std::string_view key) {
  Refresh();
  const auto range = FindSection(section);
  return range && FindKey(*range, key).has_value();
}

bool IniFile::SectionExists(std::string_view section) {
  Refresh();
  const auto range = FindSection(section);
  if (!range) return false;
  std::string_view k, v;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    // Only key lines count, so a section holding just comments or blanks reads as missing.
    if (SplitKey(lines_[i], k, v)) return true;
  }
  return false;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  Refresh();
  const auto range = FindSection(section);
  // Deleting what is not there succeeds without touching the file.
  if (!range) return true;
  const auto line = FindKey(*range, key);
  if (!line) return true;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
  return Save();
}

bool IniFile::DeleteSection(std::string_view section) {
  Refresh();
  const auto range = FindSection(section);
  if (!range) return true;
  // Everything from the header up to the next header goes, comments and blank lines included.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  return Save();
}

double ParseIniReal(std::string_view text) {
  // The digits are gathered into a normalised text so that the conversion rounds
  // once, exactly as a literal of the same digits would.
  std::string integer, fraction, exponent;
  bool negative = false, negativeExponent = false, inFraction = false, inExponent = false;
  // E.g. "-1,5e-3" gathers integer "1", fraction "5" and exponent "3" with both signs set, and is
  // normalised to "-01.50e-3", which is -0.0015.
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      (inExponent ? exponent : inFraction ? fraction : integer).push_back(c);
    } else if (c == '.' || c == ',') {
      if (inFraction || inExponent) break;
      inFraction = true;
    } else if (c == 'E' || c == 'e') {
      if (inExponent) break;
      inExponent = true;
    } else if (c == '-') {
      // Each "-" flips its sign, so "--2" reads as 2.
      if (inExponent) {
        negativeExponent = !negativeExponent;
      } else {
        negative = !negative;
      }
    } else {
      break;
    }
  }
  // Very long exponents saturate instead of overflowing the conversion.
  exponent.erase(0, exponent.find_first_not_of('0') == std::string::npos ? exponent.size()
                                                                          : exponent.find_first_not_of('0'));
  // Leading zeros of the exponent are dropped first, so "0005" counts as 5; more than six digits
  // become 999999, far beyond any double's exponent.
  if (exponent.size() > 6) exponent = "999999";
  // The fixed "0" before the integer and after the fraction keep each part non-empty: an empty
  // text becomes "0.0e0", which is 0.
  std::string normal = (negative ? "-0" : "0") + integer + "." + fraction + "0e" + (negativeExponent ? "-" : "") +
                       (exponent.empty() ? "0" : exponent);
  return std::strtod(normal.c_str(), nullptr);
}

std::string FormatIniReal(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  char buffer[64];
  // E.g. 1234.5 prints as "1.23450000000000e+03", which gives the digits "12345" once trailing
  // zeros go, and the exponent 3.
  std::snprintf(buffer, sizeof buffer, "%.14e", value);  // d.dddddddddddddde±XX
  std::string text = buffer;
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // E.g. 1.5e-7 gives "1.5E-7" and 1e15 gives "1E15"; the exponent is written without "+" or
  // padding.
  if (exponent >= 15 || exponent < -5) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent >= 0) {
    // E.g. 1234.5 has whole 4, giving "1234.5"; 100 has digits "1", padded with zeros to "100".
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    // E.g. 0.00012 has exponent -4, so three zeros follow "0." before "12".
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

}  // namespace hearth
