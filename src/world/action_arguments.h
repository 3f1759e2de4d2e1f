#pragma once
// What the action functions share: the relative flag's offset and the text a value
// stands for when an action draws it.

#include <string>

#include "code/rvalue.h"

namespace hearth {

class CInstance;

// Self's position while a relative action runs, else (0, 0): added to every x and y
// argument of the rows that honour the flag.
struct RelativeOffset {
  double x = 0, y = 0;
};
RelativeOffset OffsetFor(CInstance* self);

// A string unchanged; a whole real as an integer; any other real with two decimals.
std::string ActionText(const RValue& value);

}  // namespace hearth
