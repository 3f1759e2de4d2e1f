/*
 * Keeps every built-in function in one vector whose positions are the function indices, plus an
 * open-addressing table of those positions for lookup by name. RegisterFunction appends a function
 * and indexes its name; FindBuiltinFunction probes the table. FindFunction resolves a name across
 * three index ranges in turn: scripts offset by kFirstScriptIndex, extension functions offset by
 * kFirstExtensionIndex, then plain registry positions. FunctionArgumentCount maps an index back by
 * testing those offsets from the highest down.
 */
#include "code/function_registry.h"

#include <functional>

#include "code/builtin.h"
#include "code/scripts.h"

namespace hearth {

namespace {

// Names are found through an open-addressing table of positions in `functions`, so that
// filling it at every start makes no allocation per function. The registry lives until
// the process ends and is never torn down: freeing it would only cost the exit time.
class Registry {
 public:
  static constexpr size_t kExpected = 2048;
  Registry() {
    functions.reserve(kExpected);
    // The slot count is a power of two (4096 here, doubled by Grow), so Mask() reduces a hash to a
    // slot with one AND.
    slots_.assign(2 * kExpected, kEmpty);
  }

  std::vector<RegisteredFunction> functions;

  int Find(std::string_view name) const {
    // Linear probing: Index keeps at most half the slots filled, so an empty slot always ends the
    // search for a name that is absent.
    for (size_t i = Hash(name) & Mask();; i = (i + 1) & Mask()) {
      const int32_t at = slots_[i];
      if (at == kEmpty) return -1;
      if (functions[static_cast<size_t>(at)].name == name) return at;
    }
  }

  // The new function's position takes its name unless an earlier one has it.
  void Index(int32_t position) {
    // Grows before the table passes half full: with 4096 slots the 2048th name still fits (2 ×
    // 2048 = 4096), and the 2049th doubles the table to 8192.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    // A duplicate name is still appended to `functions` and callable by index, but the earlier
    // position keeps the slot, so Find returns the first registration.
    if (Insert(position)) ++used_;
  }

 private:
  static constexpr int32_t kEmpty = -1;
  size_t Mask() const { return slots_.size() - 1; }
  static size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

  bool Insert(int32_t position) {
    const std::string_view name = functions[static_cast<size_t>(position)].name;
    for (size_t i = Hash(name) & Mask();; i = (i + 1) & Mask()) {
      const int32_t at = slots_[i];
      if (at == kEmpty) {
        slots_[i] = position;
        return true;
      }
      if (functions[static_cast<size_t>(at)].name == name) return false;
    }
  }

  void Grow() {
    // Rehashes every stored position into the doubled table; the stored names are distinct, so
    // each Insert succeeds and used_ stays correct.
    std::vector<int32_t> old = std::move(slots_);
    slots_.assign(2 * old.size(), kEmpty);
    for (int32_t at : old)
      if (at != kEmpty) Insert(at);
  }

  std::vector<int32_t> slots_;
  size_t used_ = 0;
};

Registry& TheRegistry() {
  // Allocated once and never deleted, so no destructor runs at exit and the registry stays usable
  // during other statics' teardown.
  static Registry& registry = *new Registry;
  return registry;
}

}  // namespace

void RegisterFunction(std::string_view name, BuiltinFunction handler, int argumentCount, std::string_view family) {
  Registry& r = TheRegistry();
  // Names are cut to 64 characters, so a longer name passed to Find never matches any stored name.
  r.functions.push_back({std::string(name.substr(0, 64)), handler, argumentCount, std::string(family)});
  r.Index(static_cast<int32_t>(r.functions.size()) - 1);
}

void RegisterFunctions(std::string_view family, std::initializer_list<BuiltinDefinition> table) {
  for (const BuiltinDefinition& f : table) RegisterFunction(f.name, f.handler, f.argumentCount, family);
}

int FindBuiltinFunction(std::string_view name) { return TheRegistry().Find(name); }

const std::vector<RegisteredFunction>& RegisteredFunctions() { return TheRegistry().functions; }

ExtensionFunctionHooks& ExtensionFunctions() {
  static ExtensionFunctionHooks hooks;
  return hooks;
}

bool FindFunction(std::string_view name, int32_t& index) {
  // Scripts come first, so a script hides an extension or built-in function of the same name.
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
  // Tested from the highest range down: 500003 is extension function 3, 100007 is a script (-1),
  // and 12 is registry position 12; without an argumentCount hook an extension index gives -100.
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
