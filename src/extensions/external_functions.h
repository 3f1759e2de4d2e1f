#pragma once
// The "external" family: defining, calling and freeing functions of native libraries.

namespace hearth {

void RegisterExternalFunctions();

}  // namespace hearth
