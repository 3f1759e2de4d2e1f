#pragma once
// The game's scripts: the scripts section, compiling, and calls with the global
// argument values.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code/code.h"
#include "base/stream.h"

namespace hearth {

class CInstance;

struct CScript {
  CStream data;  // the block as read from the game file, still scrambled
  std::unique_ptr<CCode> code;
};

struct ScriptSlot {
  std::string name;
  std::unique_ptr<CScript> script;  // null: empty slot
};

using ArgumentValues = std::array<RValue, 16>;

namespace detail {
// The argument values of the code running now: only the first count are in place, the
// others read as real 0 until one of them is written. When values has room for count
// values only, spill is where all of them move once more are needed.
struct ArgumentView {
  ArgumentValues* values;
  int count;
  std::optional<ArgumentValues>* spill = nullptr;
};
extern ArgumentView currentArguments;
}  // namespace detail

// The values behind "argument0".."argument15" and "argument" for the code running now,
// all in place.
std::array<RValue, 16>& ScriptArguments();

// Argument n (0-15) of the code running now.
inline void ReadScriptArgument(int n, RValue& out) {
  const detail::ArgumentView& view = detail::currentArguments;
  if (n < view.count) {
    out = (*view.values)[static_cast<size_t>(n)];
  } else {
    out = RValue();
  }
}

// Argument n (0-15) of the code running now, to be written.
RValue& WritableScriptArgument(int n);

// The arguments of the code run while the scope lives are those the view shows; the
// previous ones come back when it ends.
class ArgumentScope {
 public:
  explicit ArgumentScope(const detail::ArgumentView& view) : previous_(detail::currentArguments) {
    detail::currentArguments = view;
  }
  ~ArgumentScope() { detail::currentArguments = previous_; }
  ArgumentScope(const ArgumentScope&) = delete;
  ArgumentScope& operator=(const ArgumentScope&) = delete;

 private:
  detail::ArgumentView previous_;
};

// Fresh argument values (all real 0) for the code run while the frame lives; the
// previous values come back when it ends.
class ArgumentFrame {
 public:
  ArgumentFrame() : scope_({&values_, 16, nullptr}) {}
  ArgumentFrame(const ArgumentFrame&) = delete;
  ArgumentFrame& operator=(const ArgumentFrame&) = delete;
  std::array<RValue, 16>& Values() { return values_; }

 private:
  std::array<RValue, 16> values_;
  ArgumentScope scope_;
};

bool LoadScripts(CStream& s);
// The section as a game file holds it; an empty optional is an empty slot.
struct ScriptSource {
  std::string name;
  std::string text;
};
void WriteScripts(CStream& s, const std::vector<std::optional<ScriptSource>>& scripts);

// Replaces the script list with scripts made from texts (no game file involved).
void SetScriptsFromSources(const std::vector<std::optional<ScriptSource>>& scripts);
void ClearScripts();

bool CompileScripts();
// The code text of a script (unscrambled), or nothing for an empty slot.
std::optional<std::string> ScriptText(int32_t number);

namespace detail {
// The code of each script by number (null: empty slot, not yet compiled), copied
// from the running game's script list whenever it changes: calls look scripts up far
// more often than the list changes, and this lookup is a bounds check and a load.
extern std::vector<const CCode*> scriptCodes;
}  // namespace detail

// The code of a script ready to run, or nullptr (empty slot, not compiled).
inline const CCode* ScriptCode(int32_t number) {
  const std::vector<const CCode*>& codes = detail::scriptCodes;
  return static_cast<uint32_t>(number) < codes.size() ? codes[static_cast<size_t>(number)] : nullptr;
}
// Puts the name of the script before the message of an error met while running it.
void NameScriptInError(int32_t number);
// The same for scripts that failed in turn, innermost first, built in one pass however
// deep the calls went.
void NameScriptsInError(const std::vector<int32_t>& innermostFirst);

int32_t FindScript(std::string_view name);
std::string ScriptName(int32_t number);
bool ScriptExists(int32_t number);
int32_t ScriptCount();

bool CallScript(int32_t number, CInstance* self, CInstance* other, RValue& result, const RValue* arguments,
                int count);
// The same with the argument values already in place (unused ones real 0).
bool RunScript(int32_t number, CInstance* self, CInstance* other, RValue& result, std::array<RValue, 16>& arguments);
// The same with only the first count values in place; the others are made real 0 when
// the script writes them.
bool RunScript(int32_t number, CInstance* self, CInstance* other, RValue& result, std::array<RValue, 16>& arguments,
               int count);

}  // namespace hearth
