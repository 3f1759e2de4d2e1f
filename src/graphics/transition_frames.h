#pragma once
// The frames of the built-in room transitions: each combines the picture of the room
// being left with the new room's first picture.

namespace hearth {

inline constexpr int kBuiltInTransitionCount = 21;

// Draws frame t (0 at the start, 1 at the end) of kind 1..21 over the region w × h
// from two surfaces; `steps` is the number of steps of the whole transition (the
// interlaced kinds count their stripes by it). Any other kind draws nothing.
void DrawBuiltInTransition(int kind, double t, int oldPicture, int newPicture, int w, int h, int steps);

}  // namespace hearth
