#include "code/constants.h"

#include <array>
#include <string>
#include <vector>

namespace hearth {

namespace {

struct ConstantTable {
  std::vector<std::string> names;
  std::vector<RValue> values;
  std::array<ResourceNameLookup, static_cast<int>(ResourceKind::Count)> lookups{};
};

ConstantTable& Table() {
  static ConstantTable table;
  return table;
}

}  // namespace

void SetResourceNameLookup(ResourceKind kind, ResourceNameLookup lookup) {
  Table().lookups[static_cast<int>(kind)] = lookup;
}

void DefineConstant(std::string_view name, RValue value) {
  Table().names.emplace_back(name);
  Table().values.push_back(std::move(value));
}

bool FindConstant(std::string_view name, RValue& out) {
  const ConstantTable& t = Table();
  for (ResourceNameLookup lookup : t.lookups) {
    if (!lookup) continue;
    const int index = lookup(name);
    if (index >= 0) {
      out.SetReal(index);
      return true;
    }
  }
  for (size_t i = t.names.size(); i-- > 0;) {
    if (t.names[i] == name) {
      out = t.values[i];
      return true;
    }
  }
  return false;
}

void DefineBuiltinConstants() {
  static bool done = false;
  if (done) return;
  done = true;
  DefineConstant("self", -1);
  DefineConstant("other", -2);
  DefineConstant("all", -3);
  DefineConstant("noone", -4);
  DefineConstant("global", -5);
  DefineConstant("local", -7);
  DefineConstant("true", 1);
  DefineConstant("false", 0);
  DefineConstant("pi", 3.14159265358979323846);
}

bool DefineGameConstants() { return true; }

bool DefineUserConstant(std::string_view, std::string_view) { return false; }

}  // namespace hearth
