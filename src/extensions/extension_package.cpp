/*
 * Reads and writes extension packages in the game file's record layout and cuts code files into
 * pieces for their functions. Each package, file, function and constant record starts with
 * kExtensionRecordVersion, and any other value makes reading return false. After the file records
 * comes one data block. Its first integer is the seed, and after it come compressed contents for
 * each file that has data, in file order, which is the order WriteExtensionPackage writes them in.
 */
#include "extensions/extension_package.h"

#include "base/scramble.h"

namespace hearth {

namespace {

// Strips all bytes up to and including space, control bytes too, from both ends. For example "\t
// foo \r" gives "foo", and text made only of such bytes gives an empty string.
std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

bool ReadFunction(CStream& s, CExtensionFunction& f) {
  if (s.ReadInteger() != kExtensionRecordVersion) return false;
  f.storedName = s.ReadString();
  f.storedExternalName = s.ReadString();
  f.callType = s.ReadInteger();
  f.id = s.ReadInteger();
  f.argumentCount = s.ReadInteger();
  // All seventeen stored types are read, but only the first sixteen feed argumentTypes below. The
  // last is kept only for writing back.
  for (int32_t& type : f.storedArgumentTypes) type = s.ReadInteger();
  f.storedResultType = s.ReadInteger();

  f.name = Trimmed(f.storedName);
  f.externalName = Trimmed(f.storedExternalName);
  if (f.externalName.empty()) f.externalName = f.name;
  for (size_t i = 0; i < f.argumentTypes.size(); ++i) {
    // With more than four arguments every type becomes real, whatever was stored. A count of 5
    // with a stored string at position 0 still gives real there.
    f.argumentTypes[i] = f.argumentCount > 4 ? kExtensionTypeReal : f.storedArgumentTypes[i];
  }
  // Any stored result type other than string, unknown values included, becomes real.
  f.resultType = f.storedResultType == kExtensionTypeString ? kExtensionTypeString : kExtensionTypeReal;
  return true;
}

void WriteFunction(CStream& s, const CExtensionFunction& f) {
  s.WriteInteger(kExtensionRecordVersion);
  s.WriteString(f.storedName);
  s.WriteString(f.storedExternalName);
  s.WriteInteger(f.callType);
  s.WriteInteger(f.id);
  s.WriteInteger(f.argumentCount);
  for (int32_t type : f.storedArgumentTypes) s.WriteInteger(type);
  s.WriteInteger(f.storedResultType);
}

bool ReadFile(CStream& s, CExtensionFile& file) {
  if (s.ReadInteger() != kExtensionRecordVersion) return false;
  file.fileName = s.ReadString();
  file.kind = s.ReadInteger();
  file.initFunction = s.ReadString();
  file.finalFunction = s.ReadString();
  const int32_t functions = s.ReadInteger();
  for (int32_t i = 0; i < functions; ++i) {
    CExtensionFunction f;
    if (!ReadFunction(s, f)) return false;
    file.functions.push_back(std::move(f));
  }
  const int32_t constants = s.ReadInteger();
  for (int32_t i = 0; i < constants; ++i) {
    // Each constant also carries its own version integer, which WriteFile writes back.
    if (s.ReadInteger() != kExtensionRecordVersion) return false;
    CExtensionConstant c;
    c.name = s.ReadString();
    c.value = s.ReadString();
    file.constants.push_back(std::move(c));
  }
  return true;
}

void WriteFile(CStream& s, const CExtensionFile& file) {
  s.WriteInteger(kExtensionRecordVersion);
  s.WriteString(file.fileName);
  s.WriteInteger(file.kind);
  s.WriteString(file.initFunction);
  s.WriteString(file.finalFunction);
  s.WriteInteger(static_cast<int32_t>(file.functions.size()));
  for (const CExtensionFunction& f : file.functions) WriteFunction(s, f);
  s.WriteInteger(static_cast<int32_t>(file.constants.size()));
  for (const CExtensionConstant& c : file.constants) {
    s.WriteInteger(kExtensionRecordVersion);
    s.WriteString(c.name);
    s.WriteString(c.value);
  }
}

// The lines of a code file: split at carriage returns, line feeds dropped; the last
// line counts without a carriage return after it.
std::vector<std::string> CodeLines(const std::vector<uint8_t>& data) {
  // Starting with one empty line means data without any carriage return still yields one line.
  // "a\r\nb\r\n" gives "a", "b" and an empty last line, which is dropped. Empty data yields no
  // lines.
  std::vector<std::string> lines(1);
  for (uint8_t byte : data) {
    if (byte == '\r') {
      lines.emplace_back();
    } else if (byte != '\n') {
      lines.back().push_back(static_cast<char>(byte));
    }
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool ReadExtensionPackage(CStream& s, CExtensionPackage& package) {
  if (s.ReadInteger() != kExtensionRecordVersion) return false;
  package.name = s.ReadString();
  package.folderName = s.ReadString();
  const int32_t files = s.ReadInteger();
  for (int32_t i = 0; i < files; ++i) {
    CExtensionFile file;
    if (!ReadFile(s, file)) return false;
    package.files.push_back(std::move(file));
  }
  CStream block = s.ReadBlock();
  if (block.Size() == 0) {
    // Only a package without contents may leave its block empty.
    for (const CExtensionFile& file : package.files)
      if (file.kind != kExtensionNoData) return false;
    return true;
  }
  // The seed is read before unscrambling, and the contents are then read from just past its four
  // bytes.
  block.Seek(0);
  package.dataSeed = block.ReadInteger();
  UnscrambleBytes(block, package.dataSeed, 5, 0);
  block.Seek(4);
  for (CExtensionFile& file : package.files) {
    if (file.kind == kExtensionNoData) continue;
    CStream contents = block.ReadCompressedBlock();
    file.data.assign(contents.Data(), contents.Data() + contents.Size());
    if (file.kind == kExtensionCodeFile) SplitCodeFile(file);
  }
  return true;
}

void WriteExtensionPackage(CStream& s, const CExtensionPackage& package) {
  s.WriteInteger(kExtensionRecordVersion);
  // The stored, untrimmed names are written, so a package that is read and written again keeps its
  // records unchanged.
  s.WriteString(package.name);
  s.WriteString(package.folderName);
  s.WriteInteger(static_cast<int32_t>(package.files.size()));
  for (const CExtensionFile& file : package.files) WriteFile(s, file);
  CStream block;
  block.WriteInteger(package.dataSeed);
  for (const CExtensionFile& file : package.files) {
    if (file.kind != kExtensionNoData) block.WriteCompressedBytes(file.data.data(), file.data.size());
  }
  ScrambleBytes(block, package.dataSeed, 5, 0);
  s.WriteBlock(block);
}

void SplitCodeFile(CExtensionFile& file) {
  // Every function is cleared first, so a function that no piece matches ends with no code.
  for (CExtensionFunction& f : file.functions) f.code.clear();
  const std::vector<std::string> lines = CodeLines(file.data);
  size_t i = 0;
  auto isDefine = [](const std::string& line) { return line.rfind("#define", 0) == 0; };
  while (i < lines.size() && !isDefine(lines[i])) ++i;
  while (i < lines.size()) {
    // The name is whatever follows the seven characters of "#define", trimmed, so "#define  foo "
    // gives "foo".
    const std::string name = Trimmed(lines[i].substr(7));
    std::string code;
    bool started = false;
    for (++i; i < lines.size() && !isDefine(lines[i]); ++i) {
      // Blank lines before a piece's first line are skipped, while later ones are kept and joined
      // with CR LF. The lines "#define f", "", "a", "b" give f the code "a\r\nb".
      if (!started && lines[i].empty()) continue;
      if (started) code += "\r\n";
      code += lines[i];
      started = true;
    }
    // Every function with that external name gets the piece. A later piece with the same name
    // replaces an earlier one.
    for (CExtensionFunction& f : file.functions)
      if (f.externalName == name) f.code = code;
  }
}

}  // namespace hearth
