#pragma once
// The language's own built-in variable families. Each family of built-in variables sits
// with its subsystem; the runner calls them in table order (ids are positions).

namespace hearth {

// The language's own variables: the script arguments and the error state.
void RegisterArgumentVariables();
void RegisterErrorVariables();

}  // namespace hearth
