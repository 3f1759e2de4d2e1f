// Feeds arbitrary bytes to the game file loader: it must end with one of its
// messages, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runner/game_loader.h"
#include "base/messages.h"
#include "base/runner_state.h"

namespace {

bool KnownMessage(std::string_view m) {
  static const char* const kMessages[] = {
      "Error: Cannot read the game file.",
      "Error: Not a valid game file.",
      "Error: Wrong version number.",
      "Error: Error in resource data.",
      "Failed to load the game data. File seems corrupted.",
      "Error in loading extension packages.",
  };
  for (const char* known : kMessages) {
    if (m == known) return true;
  }
  // Shown while loading goes on, for actions naming a function nothing defines.
  return m.rfind("Failed to locate action function ", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hearth::Runner().options.headless = true;
  std::string last;
  hearth::SetMessageSink([&](std::string_view m) {
    if (!KnownMessage(m)) std::abort();
    if (m.rfind("Failed to locate", 0) != 0) last = std::string(m);
  });
  hearth::CStream file(std::vector<uint8_t>(data, data + size));
  const bool ok = hearth::LoadGameFromStream(file);
  if (!ok && last.empty()) std::abort();  // a failure always says why
  hearth::SetMessageSink(nullptr);
  return 0;
}
