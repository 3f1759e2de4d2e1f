#pragma once
// The builder's table of action functions: what an action that names only its
// function, arguments and flags is completed with (kind, exec, question, argument
// kinds, may be relative, applies to allowed, library and action ids).
//
// Ids are stable: library 1, action id 1000 + 100 × group + place in the group, groups
// 1 motion, 2 instances, 3 sprite settings, 4 sounds, rooms and time, 5 game and
// messages, 6 questions and scripts, 7 score, lives and health, 8 particles, 9 CD
// audio, 10 drawing, 11 rows kept for older games. docs/actions.md lists them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "world/object.h"

namespace hearth::pack {

// Argument kinds as stored in action records.
inline constexpr int32_t kArgExpression = 0;
inline constexpr int32_t kArgText = 1;            // taken as it is
inline constexpr int32_t kArgTextOrExpression = 2;  // an expression when it starts with a quote
inline constexpr int32_t kArgFont = 15;             // a font description, taken as it is

struct ActionTemplate {
  std::string_view function;
  int32_t actionId;
  bool question;
  bool mayBeRelative;
  bool appliesAllowed;
  std::string_view kinds;  // one letter per argument: e expression, t text, s text or expression, f font
};

const std::vector<ActionTemplate>& ActionTable();
// The row of a function, or nullptr.
const ActionTemplate* FindActionTemplate(std::string_view function);
int32_t ArgumentKindOf(char letter);

// The full action for a row with these arguments and flags.
CAction CompleteAction(const ActionTemplate& row, const std::vector<std::string>& arguments, bool relative,
                       int32_t appliesTo, bool negate);

}  // namespace hearth::pack
