/*
 * Splits file names into parts by searching from the end for the last separator, where backslash,
 * slash and the drive colon all count. Also matches Windows-style wildcard patterns without regard
 * to case. The functions work on the text alone and do not touch the file system.
 */
#include "system/file_names.h"

#include <cctype>

namespace hearth {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index of the last character of name that is in set, or npos.
size_t LastOf(std::string_view name, std::string_view set) { return name.find_last_of(set); }

}  // namespace

std::string FileNameName(std::string_view name) {
  const size_t i = LastOf(name, "\\/:");
  // With no separator the whole name is the file name, and "c:b.txt" gives "b.txt".
  return std::string(i == std::string_view::npos ? name : name.substr(i + 1));
}

std::string FileNamePath(std::string_view name) {
  const size_t i = LastOf(name, "\\/:");
  return std::string(i == std::string_view::npos ? std::string_view() : name.substr(0, i + 1));
}

std::string FileNameDir(std::string_view name) {
  size_t i = LastOf(name, "\\/:");
  if (i == std::string_view::npos) return "";
  // The final separator goes, unless it is the root ("\", "c:\").
  if (i > 0 && IsSeparator(name[i]) && !IsSeparator(name[i - 1]) && name[i - 1] != ':') return std::string(name.substr(0, i));
  // A separator that ends a root is kept, and so is a colon, e.g. "c:\a" gives "c:\" and "c:b"
  // gives "c:".
  return std::string(name.substr(0, i + 1));
}

std::string FileNameDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') return std::string(name.substr(0, 2));
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
    // "\\server\share": up to the separator after the share name.
    size_t separators = 0, i = 2;
    // Counting starts after the leading pair. For "\\server\share\x" the first separator is after
    // server and the second after share, which gives "\\server\share". Without a second separator
    // the whole name is returned.
    for (; i < name.size(); ++i) {
      if (IsSeparator(name[i]) && ++separators == 2) break;
    }
    return std::string(name.substr(0, i));
  }
  return "";
}

std::string FileNameExt(std::string_view name) {
  const size_t i = LastOf(name, ".\\/:");
  // The last dot counts only if no separator follows it, so "a.b\c" has no extension.
  if (i == std::string_view::npos || name[i] != '.') return "";
  return std::string(name.substr(i));
}

std::string FileNameChangeExt(std::string_view name, std::string_view extension) {
  size_t i = LastOf(name, ".\\/:");
  // With no extension the new one is simply appended, e.g. ("a", ".txt") gives "a.txt".
  if (i == std::string_view::npos || name[i] != '.') i = name.size();
  return std::string(name.substr(0, i)) + std::string(extension);
}

bool MatchFilePattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";
  // Iterative match with one remembered star: linear in practice.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    // '?' takes any one character; every other character must match, ignoring case.
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first matches nothing; its pattern index and the name index where it started are
      // remembered.
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch after a star, the star swallows one more character and matching resumes
      // after it. For "a*c" against "abc", the star grows from "" to "b".
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "name." also matches a name without any extension.
  if (p + 1 == pattern.size() && pattern[p] == '.' && name.find('.') == std::string_view::npos) return true;
  return p == pattern.size();
}

}  // namespace hearth
