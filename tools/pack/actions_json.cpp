/*
 * Converts action lists between the in-memory CEvent and CAction records and the project JSON.
 * Reading goes from ReadActionList to ReadAction. ReadAction hands an entry that has "function"
 * but no "exec" to ReadShortAction, which completes it from the builder's action table; any other
 * entry has every record field read one by one. Writing mirrors this: WriteActionList first tries
 * the single-code-file form, then WriteAction tries WriteShortAction, which emits the short form
 * only when completing it again gives a record SameAction accepts. Code texts go to .hsc files
 * named from the stem, and line ends are converted between stored and file form at each crossing.
 */
#include "actions_json.h"

#include "action_table.h"

namespace hearth::pack {

namespace {

// The position of a name is the event type number, because EventTypeName indexes by type and
// EventTypeFromName returns the position.
const char* const kEventTypes[] = {"create",  "destroy", "alarm", "step", "collision", "keyboard",
                                   "mouse",   "other",   "draw",  "keypress", "keyrelease"};
// The position is the stored kind value; ReadAction's count of 8 and WriteAction's bounds check
// both depend on these eight entries.
const char* const kActionKinds[] = {"normal", "begin", "end", "else", "exit", "repeat", "variable", "code"};
// The position is the stored exec type; ReadAction and WriteAction both use the count 3.
const char* const kExecTypes[] = {"none", "function", "code"};

// Linear search that returns the first exact match's position, or -1, which the callers turn into
// a Fail.
int IndexOf(const char* const* names, int count, const std::string& name) {
  for (int i = 0; i < count; ++i) {
    if (name == names[i]) return i;
  }
  return -1;
}

// Compares every record field that ReadAction can set; WriteShortAction and WriteActionList use it
// to prove that a compact form reads back to the identical record.
bool SameAction(const CAction& a, const CAction& b) {
  return a.libraryId == b.libraryId && a.actionId == b.actionId && a.kind == b.kind &&
         a.mayBeRelative == b.mayBeRelative && a.isQuestion == b.isQuestion && a.canApplyTo == b.canApplyTo &&
         a.execType == b.execType && a.functionName == b.functionName && a.codeText == b.codeText &&
         a.argumentCount == b.argumentCount && a.argumentKindCount == b.argumentKindCount &&
         a.argumentKinds == b.argumentKinds && a.appliesTo == b.appliesTo && a.relative == b.relative &&
         a.argumentTextCount == b.argumentTextCount && a.argumentTexts == b.argumentTexts && a.negate == b.negate;
}

// Returns -1 for self and -2 for other; a missing field also gives self, so leaving it out and
// writing "self" read the same. Any other value is resolved as an object name.
int32_t ReadAppliesTo(const Fields& f, const ProjectNames& names) {
  if (!f.Has("applies_to")) return -1;
  const Json& v = f.At("applies_to");
  if (v.is_string() && v.get<std::string>() == "self") return -1;
  if (v.is_string() && v.get<std::string>() == "other") return -2;
  return ResolveName(f, "applies_to", names.objects, "object");
}

// The inverse of ReadAppliesTo; any number other than -1 and -2 goes through NameOrNull as an
// object index.
Json WriteAppliesTo(int32_t appliesTo, const ProjectNames& names) {
  if (appliesTo == -1) return "self";
  if (appliesTo == -2) return "other";
  return NameOrNull(names.objects, appliesTo);
}

// The "arguments" texts; an argument is a text, or {"file": "NAME.hsc"} for code kept
// in a file (the first argument of a code action is checked with the compiler).
std::vector<std::string> ReadArguments(const Fields& f, const fs::path& dir, bool codeAction) {
  std::vector<std::string> out;
  if (!f.Has("arguments")) return out;
  const Json& texts = f.At("arguments");
  // The limit of 8 matches the fixed argument slots of a CAction, which ReadAction fills by index.
  if (!texts.is_array() || texts.size() > kMaxActionArguments) f.Fail("\"arguments\" must be a list of at most 8");
  for (const Json& t : texts) {
    std::string text;
    if (t.is_string()) {
      text = t.get<std::string>();
    } else if (t.is_object()) {
      // The context names the argument by its position, out.size(), for error messages.
      const Fields argument(t, f.file(), "argument " + std::to_string(out.size()));
      const fs::path file = argument.ExistingFile("file", dir);
      argument.RejectUnknown();
      // Only the first argument of a code action goes through ReadCodeFile; every later one, and
      // every argument of any other action, is read as plain text.
      text = codeAction && out.empty() ? ReadCodeFile(file) : ReadTextFile(file);
    } else {
      f.Fail("each argument must be a text or {\"file\": ...}");
    }
    // Texts are kept with stored line ends; the writers convert them back with ToFileLineEnds.
    out.push_back(ToStoredLineEnds(text));
  }
  return out;
}

// An action written as its function, arguments and flags only: the builder's table
// gives the rest. The flags must be ones the function takes.
CAction ReadShortAction(const Fields& f, const fs::path& dir, const ProjectNames& names) {
  const std::string function = f.String("function", "");
  const ActionTemplate* row = FindActionTemplate(function);
  if (!row) {
    f.Fail("field \"function\": unknown action function \"" + function +
           "\" (give \"exec\" to call any other function)");
  }
  // Short actions pass false, so no file argument is compiled as code on this path.
  const std::vector<std::string> arguments = ReadArguments(f, dir, false);
  // The kinds string has one letter per argument, so its length is the exact count; e.g. a row
  // with kinds "ee" needs exactly two texts.
  const size_t wanted = row->kinds.size();
  if (arguments.size() != wanted) {
    f.Fail("field \"arguments\": " + function + " takes " + std::to_string(wanted) +
           (wanted == 1 ? " argument" : " arguments") + ", not " + std::to_string(arguments.size()));
  }
  const bool relative = f.Bool("relative", false);
  if (relative && !row->mayBeRelative) f.Fail("field \"relative\": " + function + " cannot be relative");
  const int32_t appliesTo = ReadAppliesTo(f, names);
  // Anything other than self (-1) is refused for self-only functions; "other" (-2) counts as a
  // target too.
  if (appliesTo != -1 && !row->appliesAllowed) f.Fail("field \"applies_to\": " + function + " always applies to self");
  const bool negate = f.Bool("negate", false);
  if (negate && !row->question) f.Fail("field \"negate\": " + function + " is not a question");
  // Leftover fields are refused, so record fields such as "id" or "kind" cannot be mixed into the
  // short form.
  f.RejectUnknown();
  return CompleteAction(*row, arguments, relative, appliesTo, negate);
}

// The short form of an action when the table completes it to the same record.
bool WriteShortAction(Json& j, const CAction& a, const ProjectNames& names) {
  // Only function-exec actions can match a table row; code and none actions always take the long
  // form.
  if (a.execType != ExecFunction) return false;
  const ActionTemplate* row = FindActionTemplate(a.functionName);
  if (!row) return false;
  // Only the first argumentTextCount slots hold real arguments.
  std::vector<std::string> arguments(a.argumentTexts.begin(), a.argumentTexts.begin() + a.argumentTextCount);
  // Rebuild from the short fields and compare. Any field that differs from what the table gives,
  // say a changed actionId, forces the long form, so nothing is lost.
  if (!SameAction(a, CompleteAction(*row, arguments, a.relative, a.appliesTo, a.negate))) return false;
  // j is written only after every check has passed, so a false return leaves j untouched for
  // WriteAction.
  j["function"] = a.functionName;
  if (!arguments.empty()) {
    Json texts = Json::array();
    for (const std::string& text : arguments) texts.push_back(ToFileLineEnds(text));
    j["arguments"] = texts;
  }
  // Only non-default flags are written, matching ReadShortAction's defaults of false and self.
  if (a.relative) j["relative"] = true;
  if (a.appliesTo != -1) j["applies_to"] = WriteAppliesTo(a.appliesTo, names);
  if (a.negate) j["negate"] = true;
  return true;
}

CAction ReadAction(const Fields& f, const fs::path& dir, const ProjectNames& names) {
  // An entry with both "function" and "exec" is a full record, read field by field below.
  if (f.Has("function") && !f.Has("exec")) return ReadShortAction(f, dir, names);
  CAction a;
  const std::string kind = f.String("kind", "normal");
  a.kind = IndexOf(kActionKinds, 8, kind);
  if (a.kind < 0) f.Fail("unknown action kind \"" + kind + "\"");
  const std::string exec = f.String("exec", "none");
  a.execType = IndexOf(kExecTypes, 3, exec);
  if (a.execType < 0) f.Fail("unknown exec \"" + exec + "\"");
  a.libraryId = f.Int("library", 1);
  a.actionId = f.Int("id", 0);
  a.mayBeRelative = f.Bool("may_be_relative", false);
  a.isQuestion = f.Bool("question", false);
  a.canApplyTo = f.Bool("applies_allowed", false);
  a.functionName = f.String("function", "");
  a.codeText = ToStoredLineEnds(f.String("code_text", ""));
  a.appliesTo = ReadAppliesTo(f, names);
  a.relative = f.Bool("relative", false);
  a.negate = f.Bool("negate", false);
  if (f.Has("argument_kinds")) {
    const Json& kinds = f.At("argument_kinds");
    if (!kinds.is_array() || kinds.size() > kMaxActionArguments) f.Fail("\"argument_kinds\" must be a list of at most 8");
    for (const Json& k : kinds) {
      if (!k.is_number_integer()) f.Fail("\"argument_kinds\" must hold whole numbers");
      // The size check above keeps argumentKindCount within the slots.
      a.argumentKinds[a.argumentKindCount++] = k.get<int32_t>();
    }
  }
  // a.kind is set before this line because only a code action reads its first file argument as
  // code.
  for (const std::string& text : ReadArguments(f, dir, a.kind == ActionCode)) {
    a.argumentTexts[a.argumentTextCount++] = text;
  }
  // Defaults to the number of texts but may differ from it; e.g. two texts with "argument_count":
  // 3 keep 3.
  a.argumentCount = f.Int("argument_count", a.argumentTextCount);
  if (a.argumentCount < 0 || a.argumentCount > kMaxActionArguments) f.Fail("\"argument_count\" must be 0 to 8");
  f.RejectUnknown();
  return a;
}

Json WriteAction(const CAction& a, const fs::path& dir, const std::string& stem, const ProjectNames& names) {
  Json j;
  if (WriteShortAction(j, a, names)) return j;
  // Out-of-range numbers are written as the first name, so they read back as normal and none.
  j["kind"] = a.kind >= 0 && a.kind < 8 ? kActionKinds[a.kind] : "normal";
  j["exec"] = a.execType >= 0 && a.execType < 3 ? kExecTypes[a.execType] : "none";
  j["library"] = a.libraryId;
  j["id"] = a.actionId;
  if (a.mayBeRelative) j["may_be_relative"] = true;
  if (a.isQuestion) j["question"] = true;
  if (a.canApplyTo) j["applies_allowed"] = true;
  if (!a.functionName.empty()) j["function"] = a.functionName;
  if (!a.codeText.empty()) j["code_text"] = ToFileLineEnds(a.codeText);
  if (a.appliesTo != -1) j["applies_to"] = WriteAppliesTo(a.appliesTo, names);
  if (a.relative) j["relative"] = true;
  if (a.negate) j["negate"] = true;
  // The count and the kinds are always written, even when zero or empty.
  j["argument_count"] = a.argumentCount;
  Json kinds = Json::array();
  for (int i = 0; i < a.argumentKindCount; ++i) kinds.push_back(a.argumentKinds[i]);
  j["argument_kinds"] = kinds;
  Json texts = Json::array();
  for (int i = 0; i < a.argumentTextCount; ++i) {
    // Code goes to its own file so that it can be edited as code.
    if (a.kind == ActionCode && i == 0) {
      // The stem carries the action's index (stem_i from WriteActionList), so the code files of
      // one event do not overwrite each other.
      const std::string file = stem + ".hsc";
      WriteTextFile(dir / file, ToFileLineEnds(a.argumentTexts[i]));
      texts.push_back(Json{{"file", file}});
    } else {
      texts.push_back(ToFileLineEnds(a.argumentTexts[i]));
    }
  }
  j["arguments"] = texts;
  return j;
}

}  // namespace

CAction MakeCodeAction(const std::string& storedText) { return StandardCodeAction(storedText); }

CEvent ReadActionList(const Fields& f, const fs::path& dir, const ProjectNames& names) {
  CEvent event;
  // "code" stands for an event of exactly one standard code action, so "actions" must not be
  // present too.
  if (f.Has("code")) {
    if (f.Has("actions")) f.Fail("give either \"code\" or \"actions\", not both");
    event.actions.push_back(MakeCodeAction(ReadCodeField(f, "code", dir)));
    return event;
  }
  const Json& list = f.At("actions");
  if (!list.is_array()) f.Fail("\"actions\" must be a list");
  for (size_t i = 0; i < list.size(); ++i) {
    // Each entry gets its index in the error context.
    event.actions.push_back(ReadAction(Fields(list[i], f.file(), "action " + std::to_string(i)), dir, names));
  }
  return event;
}

void WriteActionList(Json& json, const CEvent& event, const fs::path& dir, const std::string& stem,
                     const ProjectNames& names) {
  // The compact form is used only when the single action equals the standard code action built
  // from its own first text, so reading "code" back rebuilds the same record. Any other flag or id
  // falls through to the list.
  if (event.Count() == 1 && SameAction(event.actions[0], MakeCodeAction(event.actions[0].argumentTexts[0]))) {
    const std::string file = stem + ".hsc";
    WriteTextFile(dir / file, ToFileLineEnds(event.actions[0].argumentTexts[0]));
    json["code"] = file;
    return;
  }
  Json list = Json::array();
  for (int i = 0; i < event.Count(); ++i) {
    // E.g. stem "obj_step" gives action 0 the stem obj_step_0, and its code file becomes
    // obj_step_0.hsc.
    list.push_back(WriteAction(event.actions[i], dir, stem + "_" + std::to_string(i), names));
  }
  json["actions"] = list;
}

// A type outside the table gives "?" instead of indexing past the end.
const char* EventTypeName(int type) { return type >= 0 && type < kEventTypeCount ? kEventTypes[type] : "?"; }

int EventTypeFromName(const std::string& name) { return IndexOf(kEventTypes, kEventTypeCount, name); }

}  // namespace hearth::pack
