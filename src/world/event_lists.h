#pragma once
// Which objects take part in which event: per event type and number, the objects
// (in index order) that have the event themselves or through a parent, and the
// object pairs that have collision events.

#include <cstdint>
#include <utility>
#include <vector>

namespace hearth {

inline constexpr int kEventNumbersPerType = 256;

void BuildEventLists();
// Objects listed for the event; empty for numbers outside 0..255.
const std::vector<int32_t>& EventObjects(int32_t type, int32_t number);
const std::vector<std::pair<int32_t, int32_t>>& CollisionPairs();

}  // namespace hearth
