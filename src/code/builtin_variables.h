#pragma once
// Registration of the built-in variables in their fixed order (their ids are their
// positions). Families of variables sit with their subsystems and are called from
// RegisterBuiltinVariables in table order.

namespace hearth {

// Runs once; later calls do nothing.
void RegisterBuiltinVariables();

// The language's own variables: the script arguments and the error state.
void RegisterArgumentVariables();
void RegisterErrorVariables();

}  // namespace hearth
