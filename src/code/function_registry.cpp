#include "code/function_registry.h"

#include <unordered_map>

#include "code/builtin.h"
#include "code/scripts.h"

namespace hearth {

namespace {

struct Registry {
  // Room for every built-in function from the start: the table is filled once at every
  // start, and growing it (moving its names, rehashing) cost about as much as filling it.
  static constexpr size_t kExpected = 2048;
  Registry() {
    functions.reserve(kExpected);
    firstByName.reserve(kExpected);
  }
  std::vector<RegisteredFunction> functions;
  // First position of each name; lookups stay exact and case-sensitive.
  std::unordered_map<std::string, int> firstByName;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterFunction(std::string_view name, BuiltinFunction handler, int argumentCount, std::string_view family) {
  Registry& r = TheRegistry();
  std::string cut(name.substr(0, 64));
  r.firstByName.try_emplace(cut, static_cast<int>(r.functions.size()));
  r.functions.push_back({std::move(cut), handler, argumentCount, std::string(family)});
}

void RegisterFunctions(std::string_view family, std::initializer_list<BuiltinDefinition> table) {
  for (const BuiltinDefinition& f : table) RegisterFunction(f.name, f.handler, f.argumentCount, family);
}

int FindBuiltinFunction(std::string_view name) {
  const Registry& r = TheRegistry();
  auto it = r.firstByName.find(std::string(name));
  return it == r.firstByName.end() ? -1 : it->second;
}

const std::vector<RegisteredFunction>& RegisteredFunctions() { return TheRegistry().functions; }

ExtensionFunctionHooks& ExtensionFunctions() {
  static ExtensionFunctionHooks hooks;
  return hooks;
}

bool FindFunction(std::string_view name, int32_t& index) {
  const int32_t script = FindScript(name);
  if (script >= 0) {
    index = kFirstScriptIndex + script;
    return true;
  }
  if (ExtensionFunctions().find) {
    const int32_t ext = ExtensionFunctions().find(name);
    if (ext >= 0) {
      index = kFirstExtensionIndex + ext;
      return true;
    }
  }
  const int builtin = FindBuiltinFunction(name);
  if (builtin < 0) return false;
  index = builtin;
  return true;
}

int FunctionArgumentCount(int32_t index) {
  if (index >= kFirstExtensionIndex) {
    return ExtensionFunctions().argumentCount ? ExtensionFunctions().argumentCount(index - kFirstExtensionIndex)
                                              : -100;
  }
  if (index >= kFirstScriptIndex) return -1;
  const auto& f = TheRegistry().functions;
  if (index >= 0 && static_cast<size_t>(index) < f.size()) return f[static_cast<size_t>(index)].argumentCount;
  return -100;
}

}  // namespace hearth
