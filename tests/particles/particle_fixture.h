#pragma once
// Particle tables emptied around every test, a fixed seed, and short ways to make a
// type and a system and to look at the particles of a system.

#include <gtest/gtest.h>

#include "base/game_runtime.h"
#include "code/random_generator.h"
#include "particles/particle_state.h"
#include "particles/particle_systems.h"
#include "particles/particle_types.h"
#include "runner/assemble.h"

namespace hearth::test {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGameRuntime();
    AssembleRunner();
    SetRandomSeed(20261213);
    system_ = NewParticleSystem();
  }
  void TearDown() override { ResetParticles(); }

  // A type that lives long and does nothing unless a test says so.
  static int32_t QuietType(int32_t life = 100) {
    const int32_t t = NewParticleType();
    SetTypeLife(t, life, life);
    return t;
  }
  ParticleArrays& Parts() { return FindParticleSystem(system_)->particles; }
  ParticleSystem& System() { return *FindParticleSystem(system_); }
  void Update(int times = 1) {
    for (int i = 0; i < times; ++i) UpdateParticleSystem(system_);
  }

  int32_t system_ = -1;
};

}  // namespace hearth::test
