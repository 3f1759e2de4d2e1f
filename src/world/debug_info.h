#pragma once
// The texts the debug window shows: values as the watch list and the information
// windows write them, and the global, local and instance listings of the running room.

#include <cstdint>
#include <string>
#include <string_view>

#include "code/rvalue.h"

namespace hearth {

class CInstance;

// A string unchanged; a real as an integer when it is one, otherwise with the fewest of
// 2, 4, 6 or 8 decimals that show it exactly, else with 10.
std::string DebugValueText(const RValue& value);
// "name:" padded to 20 characters, the value, CR LF; characters 0 dropped.
std::string DebugVariableLine(std::string_view name, std::string_view value);

// The listings of the information windows.
std::string GlobalVariablesText();
// The first live instance of the room with this id or of an object of exactly this name.
CInstance* FindDebugInstance(int32_t id, std::string_view objectName);
std::string LocalVariablesText(int32_t id, std::string_view objectName);
std::string InstancesText();
// "mouse id: " and the last live instance in room order under the point (or nothing).
std::string MouseInstanceText(double x, double y);

}  // namespace hearth
