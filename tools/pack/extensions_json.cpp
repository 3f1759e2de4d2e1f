/*
 * Builds the packed extension-package section from a project manifest, and writes the loaded
 * packages back as manifest JSON with data files beside it. PackExtensions reads each package and
 * its files through ReadFile, ReadFunction and ReadKind, and writes them with
 * WriteExtensionPackages. It then reads that section back in CollectFunctionCode, which hands the
 * code of code-file functions, with their source paths, to CollectedCode. UnpackExtensions goes
 * the other way from ExtensionPackages(): it saves each file's data under extensions/ and points
 * "data" at it.
 */
#include "extensions_json.h"

#include <array>

#include "extensions/extension_packages.h"

namespace hearth::pack {

namespace {

// Kind k from 1 to 4 is kKindNames[k - 1]; ReadKind and KindJson both rely on this order.
constexpr std::array<const char*, 4> kKindNames = {"library", "code", "none", "other"};

// A missing kind reads as kExtensionOtherFile, and a known name gives its position plus one, e.g.
// "code" gives 2. A whole number is taken as it is, with no range check.
int32_t ReadKind(const Fields& f) {
  if (!f.Has("kind")) return kExtensionOtherFile;
  const Json& kind = f.At("kind");
  if (kind.is_string()) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
      if (kind.get<std::string>() == kKindNames[i]) return static_cast<int32_t>(i + 1);
  }
  if (kind.is_number_integer()) return f.Int("kind", kExtensionOtherFile);
  f.Fail("\"kind\" must be \"library\", \"code\", \"none\" or \"other\"");
}

Json KindJson(int32_t kind) {
  // Numbers outside 1 to 4 stay numbers, so reading them back gives the same value.
  if (kind >= 1 && kind <= 4) return kKindNames[static_cast<size_t>(kind - 1)];
  return kind;
}

// Code files break lines with carriage returns; files edited here may use plain line
// feeds, which become CR LF.
std::string ToCodeFileBytes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone LF gets a CR before it, and an existing CR LF is left alone, so converting twice
    // changes nothing; e.g. "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

CExtensionFunction ReadFunction(const Fields& f) {
  CExtensionFunction fn;
  fn.storedName = f.String("name", "");
  if (fn.storedName.empty()) f.Fail("missing field \"name\"");
  fn.storedExternalName = f.String("external_name", "");
  fn.callType = f.Int("call_type", kExtensionCallCdecl);
  if (!f.Has("id")) f.Fail("missing field \"id\"");
  fn.id = f.Int("id", 0);
  // "arguments" is the count, set apart from how many argument types are listed.
  fn.argumentCount = f.Int("arguments", 0);
  if (f.Has("argument_types")) {
    const Json& types = f.At("argument_types");
    // The limit is the size of storedArgumentTypes; listed types fill slots from 0.
    if (!types.is_array() || types.size() > fn.storedArgumentTypes.size()) {
      f.Fail("\"argument_types\" must be a list of at most 17 whole numbers");
    }
    for (size_t i = 0; i < types.size(); ++i) {
      if (!types[i].is_number_integer()) f.Fail("\"argument_types\" must be a list of at most 17 whole numbers");
      fn.storedArgumentTypes[i] = types[i].get<int32_t>();
    }
  }
  // The result type defaults to kExtensionTypeReal, as call_type defaults to kExtensionCallCdecl.
  fn.storedResultType = f.Int("result", kExtensionTypeReal);
  return fn;
}

Json FunctionJson(const CExtensionFunction& fn) {
  Json j{{"name", fn.storedName}};
  if (!fn.storedExternalName.empty()) j["external_name"] = fn.storedExternalName;
  j["call_type"] = fn.callType;
  j["id"] = fn.id;
  j["arguments"] = fn.argumentCount;
  // Trailing zero types are dropped, e.g. [1, 2, 0, ...] is written as [1, 2]. ReadFunction fills
  // from slot 0, so the listed types land back in place.
  size_t used = fn.storedArgumentTypes.size();
  while (used > 0 && fn.storedArgumentTypes[used - 1] == 0) --used;
  if (used > 0) {
    Json types = Json::array();
    for (size_t i = 0; i < used; ++i) types.push_back(fn.storedArgumentTypes[i]);
    j["argument_types"] = types;
  }
  j["result"] = fn.storedResultType;
  return j;
}

CExtensionFile ReadFile(const Fields& f, const fs::path& dir) {
  CExtensionFile file;
  file.fileName = f.String("name", "");
  file.kind = ReadKind(f);
  // Only library and other files must have a plain name; code and no-data kinds may carry any
  // text.
  const bool written = file.kind == kExtensionLibrary || file.kind == kExtensionOtherFile;
  if (written && !IsPlainFileName(file.fileName)) f.Fail("\"name\" must be a plain file name (no folders)");
  file.initFunction = f.String("init", "");
  file.finalFunction = f.String("final", "");
  // Every kind except kExtensionNoData needs "data", a path relative to dir whose bytes become
  // file.data. Code files have their line feeds turned into CR LF first.
  if (file.kind != kExtensionNoData) {
    if (!f.Has("data")) f.Fail("missing field \"data\" (the file holding the contents)");
    std::string bytes = ReadTextFile(dir / f.String("data", ""));
    if (file.kind == kExtensionCodeFile) bytes = ToCodeFileBytes(bytes);
    file.data.assign(bytes.begin(), bytes.end());
  }
  if (f.Has("functions")) {
    const Json& list = f.At("functions");
    if (!list.is_array()) f.Fail("\"functions\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      file.functions.push_back(ReadFunction(Fields(list[i], f.file(), "function " + std::to_string(i))));
    }
  }
  if (f.Has("constants")) {
    const Json& list = f.At("constants");
    if (!list.is_array()) f.Fail("\"constants\" must be a list of [name, value text] pairs");
    for (const Json& pair : list) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        f.Fail("\"constants\" must be a list of [name, value text] pairs");
      }
      // Constants keep their value as text, in list order.
      file.constants.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
    }
  }
  return file;
}

// The functions of code files as the runner will see them (read back from the packed
// section), so that the pack step compiles them and names their file.
void CollectFunctionCode(const CStream& packed, const std::vector<std::vector<fs::path>>& codeFiles) {
  // Reads from its own stream over a copy of the bytes, so packed itself is not moved.
  CStream s{std::vector<uint8_t>(packed.Bytes())};
  s.Seek(8);  // version and count
  for (size_t p = 0; p < codeFiles.size(); ++p) {
    CExtensionPackage package;
    // Packages are read in the order they were written, one per entry of codeFiles, and reading
    // stops at the first failure.
    if (!ReadExtensionPackage(s, package)) return;
    // codeFiles[p][f] is file f's source path, empty for files that are not code; the bound keeps
    // that index inside.
    for (size_t f = 0; f < package.files.size() && f < codeFiles[p].size(); ++f) {
      if (package.files[f].kind != kExtensionCodeFile) continue;
      // Only functions whose code is non-empty after packing are collected.
      for (const CExtensionFunction& fn : package.files[f].functions)
        if (!fn.code.empty()) CollectedCode().push_back({fn.code, codeFiles[p][f], {}});
    }
  }
}

}  // namespace

CStream PackExtensions(const Fields& m, const fs::path& dir) {
  std::vector<CExtensionPackage> packages;
  std::vector<std::vector<fs::path>> codeFiles;  // per package and file: where its code came from
  if (m.Has("extension_packages")) {
    const Json& list = m.At("extension_packages");
    if (!list.is_array()) m.Fail("\"extension_packages\" must be a list");
    for (size_t p = 0; p < list.size(); ++p) {
      const Fields f(list[p], m.file(), "extension package " + std::to_string(p));
      CExtensionPackage package;
      package.name = f.String("name", "");
      if (package.name.empty()) f.Fail("missing field \"name\"");
      package.folderName = f.String("folder", package.name);
      // The folder defaults to the package name and must be a plain name unless it is empty.
      if (!package.folderName.empty() && !IsPlainFileName(package.folderName)) {
        f.Fail("\"folder\" must be a plain folder name");
      }
      package.dataSeed = f.Int("seed", 0);
      if (f.Has("files")) {
        const Json& files = f.At("files");
        if (!files.is_array()) f.Fail("\"files\" must be a list");
        for (size_t i = 0; i < files.size(); ++i) {
          const Fields file(files[i], m.file(),
                            "extension package " + std::to_string(p) + ", file " + std::to_string(i));
          package.files.push_back(ReadFile(file, dir));
          const bool code = package.files.back().kind == kExtensionCodeFile;
          // codeFiles grows to cover package p only when p has a file, which keeps codeFiles[p][i]
          // beside package.files[i].
          codeFiles.resize(p + 1);
          // The path repeats ReadFile's "data" lookup and stays empty for kinds that are not code.
          codeFiles[p].push_back(code ? dir / file.String("data", "") : fs::path());
        }
      }
      packages.push_back(std::move(package));
    }
  }
  CStream section;
  // Writing first and then reading back means the collected code is what the runner will read, not
  // the raw JSON.
  WriteExtensionPackages(section, packages);
  CollectFunctionCode(section, codeFiles);
  return section;
}

void UnpackExtensions(Json& manifest, const fs::path& dir) {
  Json list = Json::array();
  // Works from the packages already loaded, not from a stream.
  const auto& packages = ExtensionPackages();
  for (size_t p = 0; p < packages.size(); ++p) {
    const CExtensionPackage& package = packages[p];
    Json files = Json::array();
    for (size_t i = 0; i < package.files.size(); ++i) {
      const CExtensionFile& file = package.files[i];
      Json j{{"name", file.fileName}, {"kind", KindJson(file.kind)}};
      if (!file.initFunction.empty()) j["init"] = file.initFunction;
      if (!file.finalFunction.empty()) j["final"] = file.finalFunction;
      if (file.kind != kExtensionNoData) {
        // Numbered so that any stored name, and two files of one name, stay apart.
        const std::string plain = IsPlainFileName(file.fileName) ? file.fileName : "data";
        // E.g. file 2 of package 0 named lib.dll goes to extensions/0/2_lib.dll, and a name with
        // folders becomes extensions/0/2_data.
        const std::string path = "extensions/" + std::to_string(p) + "/" + std::to_string(i) + "_" + plain;
        // Bytes are written as they are, so code files keep their CR LF, which ToCodeFileBytes
        // leaves alone on the next pack.
        WriteTextFile(dir / path, std::string(file.data.begin(), file.data.end()));
        j["data"] = path;
      }
      Json functions = Json::array();
      for (const CExtensionFunction& fn : file.functions) functions.push_back(FunctionJson(fn));
      // Empty function and constant lists are left out; ReadFile treats a missing list as empty.
      if (!functions.empty()) j["functions"] = functions;
      Json constants = Json::array();
      for (const CExtensionConstant& c : file.constants) constants.push_back(Json::array({c.name, c.value}));
      if (!constants.empty()) j["constants"] = constants;
      files.push_back(j);
    }
    list.push_back(Json{{"name", package.name}, {"folder", package.folderName}, {"seed", package.dataSeed},
                        {"files", files}});
  }
  // With no packages the field is left out, and PackExtensions then reads no packages.
  if (!list.empty()) manifest["extension_packages"] = list;
}

}  // namespace hearth::pack
