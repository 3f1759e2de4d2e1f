#include "code/code_origins.h"

#include "base/game_runtime.h"

#include <unordered_map>
#include <vector>

#include "code/event_context.h"

namespace hearth {

namespace {

// Keyed by the stored text: that is what a compiled piece of code keeps.
struct CodeOriginsState {
  std::unordered_map<std::string, std::vector<CodeOrigin>> origins;
};
std::unordered_map<std::string, std::vector<CodeOrigin>>& Origins() { return RuntimePart<CodeOriginsState>().origins; }

// The same text may sit in several files (two objects with one step event); the file
// in the folder of the object whose event runs is the likeliest, else the first.
const CodeOrigin& Likeliest(const std::vector<CodeOrigin>& candidates) {
  const EventNameHooks& names = EventNames();
  if (candidates.size() > 1 && names.objectName) {
    const EventContext& c = CurrentEventContext();
    const std::string folder = "objects/" + names.objectName(c.objectIndex) + "/";
    for (const CodeOrigin& o : candidates) {
      if (o.file.compare(0, folder.size(), folder) == 0) return o;
    }
  }
  return candidates.front();
}

}  // namespace

void AddCodeOrigin(const std::string& storedText, CodeOrigin origin) {
  Origins()[storedText].push_back(std::move(origin));
}

void ClearCodeOrigins() { Origins().clear(); }

std::string CodeOriginText(std::string_view storedText, int line) {
  if (Origins().empty()) return {};
  const auto it = Origins().find(std::string(storedText));
  if (it == Origins().end() || it->second.empty()) return {};
  const CodeOrigin& o = Likeliest(it->second);
  if (o.where.empty()) return o.file + ":" + std::to_string(line);
  return o.file + " (" + o.where + "), line " + std::to_string(line);
}

}  // namespace hearth
