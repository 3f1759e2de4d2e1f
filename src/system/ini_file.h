#pragma once
// INI files as games know them from Windows: sections and keys compared without
// regard to case, values trimmed and stripped of one pair of surrounding quotes, the
// first of duplicate sections or keys wins, every change written to disk at once,
// and comments and unknown lines kept as they were.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& path() const { return path_; }
  std::optional<std::string> Read(std::string_view section, std::string_view key);
  // False when the file could not be written (the change is kept in memory).
  bool Write(std::string_view section, std::string_view key, std::string_view value);
  bool KeyExists(std::string_view section, std::string_view key);
  // A section exists when it holds at least one key.
  bool SectionExists(std::string_view section);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  struct Range {
    size_t header;  // index of the "[section]" line
    size_t end;     // one past the section's last line
  };
  void Refresh();
  void Load();
  bool Save();
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(const Range& range, std::string_view key) const;

  std::string path_;
  std::vector<std::string> lines_;
  std::string lineEnd_ = "\r\n";
  // What the file looked like when last read or written; another change reloads it.
  bool known_ = false;
  ino_t inode_ = 0;
  off_t size_ = 0;
  int64_t modifiedSeconds_ = 0;
  int64_t modifiedNanoseconds_ = 0;
};

// The number reader of INI values: digits, one "." or "," separator, an "E" exponent,
// and "-" signs that negate the number (or, after the "E", the exponent); any other
// character ends the number. Never fails: an empty text is 0.
double ParseIniReal(std::string_view text);

// Decimal text of a real as INI files hold it: up to 15 significant digits, plain
// notation from 0.00001 up to 15 integer digits, otherwise "1.5E-7" style.
std::string FormatIniReal(double value);

}  // namespace hearth
