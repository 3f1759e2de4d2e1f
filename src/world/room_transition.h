#pragma once
// Room transitions: the picture of the room being left and the new room's first
// picture are kept in two surfaces and combined over a number of frames, by a
// built-in kind or by a script (or extension function) the game names for a kind.

#include <cstdint>
#include <string_view>

namespace hearth {

// At room end, before anything else: captures the old room and makes the new
// picture's surface the target for the new room's first frame.
void PrepareTransition(int32_t kind);
// After the new room's first frame is drawn: plays the prepared transition, or just
// presents the frame when there is none.
void PlayTransition(int32_t kind);

bool DefineTransition(int32_t kind, std::string_view name);
bool TransitionExists(int32_t kind);

void RegisterTransitionFunctions();

}  // namespace hearth
