#pragma once
// Action lists in project files. An event or moment that is one plain code action is
// written as {"code": "FILE.hsc"}; anything else as a list of actions whose code
// texts live in files beside the JSON.

#include "project_json.h"
#include "world/object.h"

namespace hearth::pack {

// The code action the project format writes for a code file.
CAction MakeCodeAction(const std::string& storedText);

// Reads "code" or "actions" of an event or moment; code files are relative to dir.
CEvent ReadActionList(const Fields& f, const fs::path& dir, const ProjectNames& names);
// Writes the list into json ("code" or "actions"), code files as dir / (stem + ...).
void WriteActionList(Json& json, const CEvent& event, const fs::path& dir, const std::string& stem,
                     const ProjectNames& names);

// Event type names used in object files.
const char* EventTypeName(int type);
int EventTypeFromName(const std::string& name);  // -1 when unknown

}  // namespace hearth::pack
