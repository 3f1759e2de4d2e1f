#pragma once
// Particle systems and what acts in them: creating and destroying systems, their
// settings, adding particles, the emitters, attractors, destroyers, deflectors and
// changers, and the update of one step. Every id that names nothing is ignored.

#include <cstdint>
#include <optional>

#include "particles/particle_state.h"

namespace hearth {

int32_t NewParticleSystem();
void DestroyParticleSystem(int32_t id);
bool ParticleSystemExists(int32_t id);
// Empties every array and restores the defaults.
void ClearParticleSystem(int32_t id);
ParticleSystem* FindParticleSystem(int32_t id);

// Number particles of the type at (x, y); each takes the colour when one is given.
void CreateParticles(int32_t system, double x, double y, int32_t type, int64_t number,
                     std::optional<int32_t> color = std::nullopt);
void ClearParticles(int32_t system);
int32_t ParticleCount(int32_t system);

// One step of the system: ageing and spawning, motion, deflectors, changers,
// destroyers, size colour and alpha, then the streams of the emitters.
void UpdateParticleSystem(int32_t id);
// Every existing system that updates automatically, in id order.
void UpdateAutomaticSystems();

// The emitter's burst: number particles of the type in its region.
void EmitterBurst(ParticleSystem& system, const ParticleEmitter& emitter, int32_t type, int64_t number);

// Sub-objects of a system: a kind's list by the member pointer.
template <class T>
using SubList = std::vector<T> ParticleSystem::*;

// The new id, or -1 when the system does not exist.
template <class T>
int32_t NewSubObject(int32_t system, SubList<T> list);
template <class T>
T* FindSubObject(int32_t system, SubList<T> list, int32_t id);
template <class T>
void DestroySubObject(int32_t system, SubList<T> list, int32_t id) {
  if (T* o = FindSubObject(system, list, id)) o->Used = false;
}
template <class T>
void DestroyAllSubObjects(int32_t system, SubList<T> list) {
  if (ParticleSystem* s = FindParticleSystem(system)) (s->*list).clear();
}
template <class T>
void ClearSubObject(int32_t system, SubList<T> list, int32_t id) {
  if (T* o = FindSubObject(system, list, id)) {
    *o = T{};
    o->Used = true;
  }
}

template <class T>
int32_t NewSubObject(int32_t system, SubList<T> list) {
  ParticleSystem* s = FindParticleSystem(system);
  if (!s) return -1;
  std::vector<T>& v = s->*list;
  size_t i = 0;
  while (i < v.size() && v[i].Used) ++i;
  if (i == v.size()) v.emplace_back();
  v[i] = T{};
  v[i].Used = true;
  return static_cast<int32_t>(i);
}

template <class T>
T* FindSubObject(int32_t system, SubList<T> list, int32_t id) {
  ParticleSystem* s = FindParticleSystem(system);
  if (!s || id < 0) return nullptr;
  std::vector<T>& v = s->*list;
  if (static_cast<size_t>(id) >= v.size() || !v[static_cast<size_t>(id)].Used) return nullptr;
  return &v[static_cast<size_t>(id)];
}

}  // namespace hearth
