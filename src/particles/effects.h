#pragma once
// Ready-made effects: twelve kinds in three sizes, each a fixed recipe of one or two
// particle types created in one of two particle systems kept for the purpose, one
// drawn below the instances (depth 100000) and one above (depth -100000).

#include <cstdint>

namespace hearth {

inline constexpr int32_t kEffectKinds = 12;

void CreateEffect(bool below, int32_t kind, int32_t size, double x, double y, int32_t color);
// Removes the particles of both effect systems; the systems stay.
void ClearEffects();
// The factor that keeps effects looking the same when the game steps faster than 30
// times a second.
double EffectSpeedFactor();

}  // namespace hearth
