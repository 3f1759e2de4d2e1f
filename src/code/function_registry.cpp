#include "code/function_registry.h"

#include <unordered_map>

namespace hearth {

namespace {

struct Registry {
  std::vector<RegisteredFunction> functions;
  // First position of each name; lookups stay exact and case-sensitive.
  std::unordered_map<std::string, int> firstByName;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterFunction(std::string_view name, BuiltinFunction handler, int argumentCount) {
  Registry& r = TheRegistry();
  std::string cut(name.substr(0, 64));
  r.firstByName.try_emplace(cut, static_cast<int>(r.functions.size()));
  r.functions.push_back({std::move(cut), handler, argumentCount});
}

int FindBuiltinFunction(std::string_view name) {
  const Registry& r = TheRegistry();
  auto it = r.firstByName.find(std::string(name));
  return it == r.firstByName.end() ? -1 : it->second;
}

const std::vector<RegisteredFunction>& RegisteredFunctions() { return TheRegistry().functions; }

}  // namespace hearth
