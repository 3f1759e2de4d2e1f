#pragma once
// Where each piece of code came from when the game was built from a project folder
// just before it runs, so that an error can name the file and line an author edits.
// Games loaded from game files carry no such record and their errors read as before.

#include <string>
#include <string_view>

namespace hearth {

struct CodeOrigin {
  std::string file;   // relative to the project folder, e.g. "objects/obj_paddle/step.hsc"
  std::string where;  // for code written inside a JSON file: which piece it is
};

void AddCodeOrigin(const std::string& storedText, CodeOrigin origin);
void ClearCodeOrigins();
// "objects/obj_paddle/step.hsc:3", or "rooms/rm_one.json (code of instance 100001), line 3";
// empty when the code's origin is not known.
std::string CodeOriginText(std::string_view storedText, int line);

}  // namespace hearth
