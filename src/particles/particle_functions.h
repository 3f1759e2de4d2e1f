#pragma once
// The "part_*" and "effect_*" functions, and the hooks through which the main loop and
// the room reach the particle systems.

namespace hearth {

void RegisterParticleFunctions();
// Fills the world's particle and effect hooks and the room's particle layers.
void InstallParticleHooks();

}  // namespace hearth
