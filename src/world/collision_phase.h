#pragma once
// The collision phase of a step: for every object pair with collision events, the
// instances that touch get their events, and solid ones are held apart.

namespace hearth {

void CollisionEvents();

}  // namespace hearth
