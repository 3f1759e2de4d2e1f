#pragma once
// The action that opens a web page with the desktop's opener.

namespace hearth {

void RegisterActionWebpageFunction();

}  // namespace hearth
