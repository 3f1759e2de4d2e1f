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

// The values behind "argument0".."argument15" and "argument" for the code running now.
std::array<RValue, 16>& ScriptArguments();

// Fresh argument values (all real 0) for the code run while the frame lives; the
// previous values come back when it ends.
class ArgumentFrame {
 public:
  ArgumentFrame();
  ~ArgumentFrame();
  ArgumentFrame(const ArgumentFrame&) = delete;
  ArgumentFrame& operator=(const ArgumentFrame&) = delete;
  std::array<RValue, 16>& Values() { return values_; }

 private:
  std::array<RValue, 16> values_;
  std::array<RValue, 16>* previous_;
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

int32_t FindScript(std::string_view name);
std::string ScriptName(int32_t number);
bool ScriptExists(int32_t number);
int32_t ScriptCount();

bool CallScript(int32_t number, CInstance* self, CInstance* other, RValue& result, const RValue* arguments,
                int count);
// The same with the argument values already in place (unused ones real 0).
bool RunScript(int32_t number, CInstance* self, CInstance* other, RValue& result, std::array<RValue, 16>& arguments);

}  // namespace hearth
