/*
 * Keeps the running game's script list: numbered slots, filled from a game file's scripts section
 * or from source texts, each holding a scrambled text block that is later compiled in place. Every
 * change to the slots or their code ends with Reindex, which rebuilds the name lookup and the
 * per-number code table that ScriptCode reads without touching the list. A call runs a script's
 * compiled code under an ArgumentScope that points the global argument view at the caller's array.
 * When a run fails, the script's name is put in front of the error message. Until CompileScripts
 * has run, RunScript returns false for every script.
 */
#include "code/scripts.h"

#include <unordered_map>

#include "base/game_runtime.h"
#include "code/error_report.h"
#include "code/interpreter.h"
#include "base/scramble.h"

namespace hearth {

namespace {

// LoadScripts checks both values: a section or record with another value ends the load with
// failure.
constexpr int32_t kScriptRecordVersion = 400;
constexpr int32_t kScriptsVersion = 400;

struct ScriptList;
// The list detail::scriptCodes was copied from.
const ScriptList* codesSource = nullptr;

struct ScriptList {
  std::vector<ScriptSlot> slots;
  // Maps each name to the lowest-numbered non-empty slot that has it. try_emplace in Reindex keeps
  // the first slot when names repeat, so FindScript returns the lowest number.
  std::unordered_map<std::string, int32_t> firstByName;

  ScriptList() { Reindex(); }
  // Only the list that last filled detail::scriptCodes empties it, so the table never keeps
  // pointers into code this list owned. A table filled by another list is left alone.
  ~ScriptList() {
    if (codesSource != this) return;
    detail::scriptCodes.clear();
    codesSource = nullptr;
  }
  ScriptList(const ScriptList&) = delete;
  ScriptList& operator=(const ScriptList&) = delete;

  // After every change of the slots or of their code.
  void Reindex() {
    firstByName.clear();
    codesSource = this;
    // Empty slots and slots not yet compiled keep nullptr, which ScriptCode reports as not
    // runnable. For example, three slots with only slot 1 compiled give {nullptr, code, nullptr}.
    detail::scriptCodes.assign(slots.size(), nullptr);
    for (size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i].script) continue;
      firstByName.try_emplace(slots[i].name, static_cast<int32_t>(i));
      detail::scriptCodes[i] = slots[i].script->code.get();
    }
  }
};

ScriptList& Scripts() {
  return RuntimePart<ScriptList>();
}

// Writes the text as a stream string, then scrambles the whole buffer with the script seed.
// ScriptText undoes the two steps in reverse order.
CStream ScrambledText(std::string_view text) {
  CStream data;
  data.WriteString(text);
  ScrambleBytes(data, ScriptTextSeed, 0, 0);
  return data;
}

}  // namespace

namespace {
// Each script call runs with a frame of its own; restoring the caller's values is
// going back to the caller's frame.
std::array<RValue, 16> baseArguments;

// Puts real 0 in the values from the view's count up to n, so that all up to n are in place.
void PlaceArguments(detail::ArgumentView& view, int n) {
  // A view that already has n values in place needs nothing, so a view with count 16 costs one
  // compare.
  if (n <= view.count) return;
  // A view with a spill has room for only count values. All of them move into the spill array, the
  // view points there from then on, and the spill pointer is dropped so the move happens once.
  if (view.spill) {
    ArgumentValues& all = view.spill->emplace();
    for (int i = 0; i < view.count; ++i) {
      all[static_cast<size_t>(i)] = std::move((*view.values)[static_cast<size_t>(i)]);
    }
    view.values = &all;
    view.spill = nullptr;
  }
  // For example, count 2 and n 5: values 2, 3 and 4 become real 0 and count becomes 5.
  for (int i = view.count; i < n; ++i) (*view.values)[static_cast<size_t>(i)] = RValue();
  view.count = n;
}
}  // namespace

namespace detail {
// Outside any script call the view shows all 16 base values in place.
ArgumentView currentArguments{&baseArguments, 16, nullptr};
std::vector<const CCode*> scriptCodes;
}  // namespace detail

std::array<RValue, 16>& ScriptArguments() {
  PlaceArguments(detail::currentArguments, 16);
  return *detail::currentArguments.values;
}

// Values up to n are placed first, so count can grow to n + 1 with no gap of stale values below
// it.
RValue& WritableScriptArgument(int n) {
  PlaceArguments(detail::currentArguments, n + 1);
  return (*detail::currentArguments.values)[static_cast<size_t>(n)];
}

bool LoadScripts(CStream& s) {
  ScriptList& list = Scripts();
  // The old list is dropped and reindexed before the version check, so a failed load leaves no old
  // scripts and no old code pointers behind.
  list.slots.clear();
  list.Reindex();
  if (s.ReadInteger() != kScriptsVersion) return false;
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    ScriptSlot slot;
    if (s.ReadBoolean()) {
      slot.name = s.ReadString();
      // A record of another version ends the load. Slots read before it stay and are reindexed,
      // and the function returns false.
      if (s.ReadInteger() != kScriptRecordVersion) {
        list.Reindex();
        return false;
      }
      slot.script = std::make_unique<CScript>();
      // Only the scrambled block is kept; CompileScripts recovers the text and compiles it later.
      slot.script->data = s.ReadCompressedBlock();
    }
    // Empty slots are pushed too, so a script's number stays its position in the section.
    list.slots.push_back(std::move(slot));
  }
  list.Reindex();
  return true;
}

void WriteScripts(CStream& s, const std::vector<std::optional<ScriptSource>>& scripts) {
  s.WriteInteger(kScriptsVersion);
  s.WriteInteger(static_cast<int32_t>(scripts.size()));
  for (const auto& script : scripts) {
    s.WriteBoolean(script.has_value());
    if (!script) continue;
    s.WriteString(script->name);
    s.WriteInteger(kScriptRecordVersion);
    // Uses the same layout LoadScripts reads: presence flag, name, record version, then the
    // compressed scrambled text.
    s.WriteCompressedBlock(ScrambledText(script->text));
  }
}

void SetScriptsFromSources(const std::vector<std::optional<ScriptSource>>& scripts) {
  ScriptList& list = Scripts();
  list.slots.clear();
  for (const auto& source : scripts) {
    ScriptSlot slot;
    if (source) {
      slot.name = source->name;
      slot.script = std::make_unique<CScript>();
      // Produces the same bytes a loaded slot would hold, so ScriptText and CompileScripts treat
      // both kinds of slot alike.
      slot.script->data = ScrambledText(source->text);
    }
    list.slots.push_back(std::move(slot));
  }
  list.Reindex();
}

void ClearScripts() {
  Scripts().slots.clear();
  Scripts().Reindex();
}

std::optional<std::string> ScriptText(int32_t number) {
  if (!ScriptExists(number)) return std::nullopt;
  // Reads from a copy, so the stored block stays scrambled. CompileScripts catches a StreamError
  // thrown from here as a damaged text.
  CStream copy(Scripts().slots[static_cast<size_t>(number)].script->data.Bytes());
  UnscrambleBytes(copy, ScriptTextSeed, 0, 0);
  copy.Seek(0);
  return copy.ReadString();
}

bool CompileScripts() {
  ScriptList& list = Scripts();
  // A script compiled so far can be called even when a later one fails.
  struct Reindexed {
    ScriptList& list;
    ~Reindexed() { list.Reindex(); }
  } reindexed{list};
  for (size_t i = 0; i < list.slots.size(); ++i) {
    ScriptSlot& slot = list.slots[i];
    if (!slot.script) continue;
    std::string text;
    try {
      // The slot was checked to have a script, so ScriptText returns a value here.
      text = *ScriptText(static_cast<int32_t>(i));
    } catch (const StreamError&) {
      ReportError("COMPILATION ERROR in Script: " + slot.name + "\rThe script's text is damaged.", true);
      return false;
    }
    slot.script->code = std::make_unique<CCode>(std::move(text), false);
    if (!slot.script->code->Compile()) {
      ReportError("COMPILATION ERROR in Script: " + slot.name + "\r" + ErrorText(), true);
      return false;
    }
  }
  return true;
}

int32_t FindScript(std::string_view name) {
  const auto& m = Scripts().firstByName;
  auto it = m.find(std::string(name));
  return it == m.end() ? -1 : it->second;
}

bool ScriptExists(int32_t number) {
  const auto& slots = Scripts().slots;
  // Negative numbers, numbers past the end and empty slots all give false.
  return number >= 0 && static_cast<size_t>(number) < slots.size() && slots[static_cast<size_t>(number)].script;
}

std::string ScriptName(int32_t number) {
  return ScriptExists(number) ? Scripts().slots[static_cast<size_t>(number)].name : std::string("<undefined>");
}

int32_t ScriptCount() { return static_cast<int32_t>(Scripts().slots.size()); }

bool CallScript(int32_t number, CInstance* self, CInstance* other, RValue& result, const RValue* arguments,
                int count) {
  std::array<RValue, 16> values;
  // Arguments beyond the sixteenth are dropped and unfilled ones keep default values. The script
  // works on this copy, so its writes to arguments never reach the caller's array.
  for (int i = 0; i < count && i < 16; ++i) values[static_cast<size_t>(i)] = arguments[i];
  return RunScript(number, self, other, result, values);
}

bool RunScript(int32_t number, CInstance* self, CInstance* other, RValue& result, std::array<RValue, 16>& arguments) {
  return RunScript(number, self, other, result, arguments, 16);
}

bool RunScript(int32_t number, CInstance* self, CInstance* other, RValue& result, std::array<RValue, 16>& arguments,
               int count) {
  // The result is real 0 whenever the script does not set it, including for empty or uncompiled
  // slots.
  result.SetReal(0);
  if (!ScriptExists(number)) return false;
  const ScriptSlot& slot = Scripts().slots[static_cast<size_t>(number)];
  const CCode* code = slot.script->code.get();
  if (!code) return false;
  bool ok = false;
  {
    // The braces end the scope right after execution, so the caller's argument view is back before
    // the error is named.
    const ArgumentScope scope({&arguments, count, nullptr});
    ok = ExecuteCodeValue(self, other, code, result);
  }
  // Each failing level adds its own heading in front, so for nested calls the outermost script's
  // heading ends up first.
  if (!ok) NameScriptInError(number);
  return ok;
}

namespace {
std::string ScriptHeading(int32_t number) { return "In script " + ScriptName(number) + ":\r"; }
}  // namespace

void NameScriptInError(int32_t number) { ErrorText() = ScriptHeading(number) + ErrorText(); }

void NameScriptsInError(const std::vector<int32_t>& innermostFirst) {
  std::string named;
  // Walking from the outermost script to the innermost gives the same order that repeated
  // NameScriptInError calls would build, outermost heading first.
  for (auto it = innermostFirst.rbegin(); it != innermostFirst.rend(); ++it) named += ScriptHeading(*it);
  ErrorText() = named + ErrorText();
}

}  // namespace hearth
