#pragma once
// The "ds_" family of built-in functions.

namespace hearth {

void RegisterDataStructureFunctions();

}  // namespace hearth
