#pragma once
// How an event names its number in a project file: a key, mouse or other event by
// name ("key": "left", "mouse": "left_pressed", "other": "no_more_lives",
// "step": "begin") or by "number", checked against the numbers the event type has.

#include <string>

#include "project_json.h"

namespace hearth::pack {

// The event's number; a collision event's number is the object it names in "with".
int32_t ReadEventNumber(const Fields& e, int type, const ProjectNames& names);
// Writes the number the way ReadEventNumber reads it, by name where one exists.
void WriteEventNumber(Json& e, int type, int32_t number, const ProjectNames& names);

// The names a project may use, for the manual and for messages.
std::string KeyEventName(int32_t key);     // "" when the key has no name
std::string MouseEventName(int32_t number);  // "" when the number is not a mouse event
std::string OtherEventName(int32_t number);  // "" when the number is not an other event

}  // namespace hearth::pack
